/*
 * Drives the reprint dialog and the invoice dialog as a user would, by finding their widgets by
 * object name, clicking and typing, and then checks texts, visibility, dialog results and the
 * shared state. The reprint tests write a stored sale first and open the dialog with the UID of
 * its guest, so what it shows comes from the database and what it prints ends in the simulator's
 * journal. The invoice tests need no sale: they check that TFatura in the state changes on a
 * complete save and stays as it was otherwise.
 */
#include "ReceiptFixture.h"

#include "fiscal/ui/TFFatura.h"
#include "fiscal/ui/TFFisBas.h"

#include <QAbstractItemModelTester>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// findChild gives null when the name is unknown or the widget has another type. The expectation
// then reports the name, which matters because callers mostly use the result at once and would
// crash without a hint.
template<class T>
T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

using Alan = FaturaBilgileri::Alan;

class ReceiptForms : public ReceiptFixture
{
};

} // namespace

TEST_F(ReceiptForms, ReprintDialogShowsTheGuestsReceiptAndAllowsItOnlyWithPermission)
{
    // The two rows add up to 10 + 1020 = 1030, and the payments match: 1025.50 in cash and 4.50 by
    // card. These are the amounts the dialog has to show further down.
    Satis izinli {{{4931, 1, 10}, {4931, 1, 1020}}, 1025.5, 4.5};
    izinli.yenidenBasimIzni = true;
    const qint64 op = satisKaydet(izinli);

    TFFisBas dialog(state(), *fis);
    EXPECT_EQ(dialog.objectName(), u"TFFisBas"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Yeniden Fiş Bas"_s);
    EXPECT_EQ(child<QLabel>(dialog, "lblKKarti")->text(), u"Kredi Kartı :"_s);
    EXPECT_EQ(child<QLabel>(dialog, "lblNakit")->text(), u"Nakit :"_s);
    EXPECT_EQ(child<QPushButton>(dialog, "btnTamam")->text(), u"Tamam"_s);
    EXPECT_EQ(child<QPushButton>(dialog, "btnIptal")->text(), u"İptal"_s);
    EXPECT_TRUE(child<QLineEdit>(dialog, "txtKKarti")->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(dialog, "txtNakit")->isReadOnly());
    auto *lblOnay = child<QLabel>(dialog, "lblOnay");
    EXPECT_EQ(lblOnay->text(), u"Lütfen yeniden fiş kesmek için onay isteyin !"_s);

    dialog.ac(misafirUid(op));
    dialog.show();
    auto *grid = child<QTableView>(dialog, "grdFis");
    // In Fatal mode the tester aborts the run as soon as the model breaks the rules of
    // QAbstractItemModel, so it also watches the later call of ac, which loads another sale.
    QAbstractItemModelTester tester(
        grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList columns;
    int fiyat = -1;
    // Hidden columns are skipped, so the header list holds what the user sees while fiyat stays a
    // real model index. If no visible column is called Fiyat it stays -1, the index is invalid and
    // the price check fails.
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        columns << grid->model()->headerData(column, Qt::Horizontal).toString();
        if (columns.last() == u"Fiyat"_s)
            fiyat = column;
    }
    EXPECT_EQ(columns, QStringList({u"PLU"_s, u"Fiyat"_s}));
    EXPECT_EQ(grid->model()->index(0, fiyat).data().toString(), u"1.030,00"_s);
    EXPECT_EQ(child<QLineEdit>(dialog, "txtNakit")->text(), u"1.025,50"_s);
    EXPECT_EQ(child<QLineEdit>(dialog, "txtKKarti")->text(), u"4,50"_s);
    EXPECT_TRUE(child<QPushButton>(dialog, "btnTamam")->isEnabled());
    // isVisible is false for any child of a hidden window, so this check means something only
    // because the dialog has been shown.
    EXPECT_FALSE(lblOnay->isVisible());
    saveScreenshot(dialog, u"TFFisBas"_s);

    // This sale leaves yenidenBasimIzni at false. Loading it into the open dialog shows that ac
    // also takes back the permission of the sale before.
    const qint64 yasak = satisKaydet({{{4931, 1, 10}}, 10});
    dialog.ac(misafirUid(yasak));
    EXPECT_FALSE(child<QPushButton>(dialog, "btnTamam")->isEnabled());
    EXPECT_TRUE(lblOnay->isVisible());
    saveScreenshot(dialog, u"TFFisBas-onaysiz"_s);
}

TEST_F(ReceiptForms, ReprintDialogClosesOnlyWhenTheReceiptWasPrinted)
{
    Satis satis {{{4931, 1, 10}}, 10};
    satis.yenidenBasimIzni = true;
    const qint64 op = satisKaydet(satis);
    TFFisBas dialog(state(), *fis);
    dialog.ac(misafirUid(op));
    dialog.show();

    // The fault stays set until it is changed, so the first click fails and the dialog has to stay
    // open for another try.
    sim.setFault(u"refuse"_s);
    child<QPushButton>(dialog, "btnTamam")->click();
    EXPECT_TRUE(dialog.isVisible());

    sim.setFault(u"none"_s);
    child<QPushButton>(dialog, "btnTamam")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(fisler().size(), 1);

    // The dialog is reused after it was accepted, so the result must change to Rejected and the
    // journal must still hold the one receipt.
    dialog.show();
    child<QPushButton>(dialog, "btnIptal")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(fisler().size(), 1);
}

TEST_F(ReceiptForms, InvoiceDialogHasItsFieldsAndPaintsTheRequiredOnesGreen)
{
    TFFatura dialog(state());
    EXPECT_EQ(dialog.objectName(), u"TFFatura"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Fatura Bilgileri"_s);
    // The expected widgets come from the same table that describes the fields: a field with the
    // name ad has a label lbl + ad and a box txt + ad. A new entry in alanlar is therefore covered
    // without a change here.
    for (const auto &tanim : FaturaBilgileri::alanlar()) {
        const QByteArray name = (u"lbl"_s + tanim.ad).toLatin1();
        auto *label = child<QLabel>(dialog, name.constData());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), tanim.baslik);
        EXPECT_EQ(label->buddy(), dialog.alanKutusu(tanim.alan));
        EXPECT_EQ(dialog.alanKutusu(tanim.alan)->maxLength(), tanim.uzunluk);
        EXPECT_EQ(dialog.alanKutusu(tanim.alan)->objectName(), u"txt"_s + tanim.ad);
    }
    EXPECT_EQ(child<QGroupBox>(dialog, "rgKisiTipi")->title(), u"Kişi Tipi"_s);
    EXPECT_EQ(child<QRadioButton>(dialog, "rbKurum")->text(), u"Kurum"_s);
    EXPECT_EQ(child<QRadioButton>(dialog, "rbSahis")->text(), u"Şahıs"_s);
    EXPECT_EQ(child<QGroupBox>(dialog, "rgFaturaTipi")->title(), u"Fatura Türü"_s);
    EXPECT_EQ(child<QRadioButton>(dialog, "rbEFatura")->text(), u"E-Fatura"_s);
    EXPECT_EQ(child<QRadioButton>(dialog, "rbEArsiv")->text(), u"E-Arşiv"_s);
    EXPECT_EQ(child<QPushButton>(dialog, "btnKaydet")->text(), u"Kaydet"_s);
    EXPECT_EQ(child<QPushButton>(dialog, "btnVazgec")->text(), u"Vazgeç"_s);
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbKurum")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbEArsiv")->isChecked());

    // Compares the background of the boxes with yesilAlanlar for the person type, 0 for Kurum and
    // 1 for Şahıs. Fields outside that set must be white, so colours left from the previous type
    // are found too.
    const auto renkler = [&](int kisiTipi) {
        for (const auto &tanim : FaturaBilgileri::alanlar()) {
            const QColor renk = dialog.alanKutusu(tanim.alan)->palette().color(QPalette::Base);
            const bool yesil = FaturaBilgileri::yesilAlanlar(kisiTipi).contains(tanim.alan);
            EXPECT_EQ(renk, yesil ? TFFatura::paraYesili() : QColor(Qt::white))
                << tanim.ad.toStdString();
        }
    };
    dialog.show();
    renkler(0);
    saveScreenshot(dialog, u"TFFatura-kurum"_s);

    // The tax number is typed before the switch to Şahıs, to show that changing the person type
    // repaints the boxes but does not empty them.
    dialog.alanKutusu(Alan::VERGINO)->setText(u"1234567890"_s);
    child<QRadioButton>(dialog, "rbSahis")->click();
    EXPECT_EQ(dialog.faturaBilgileri().kisiTipi(), 1);
    renkler(1);
    EXPECT_EQ(dialog.alanKutusu(Alan::VERGINO)->text(), u"1234567890"_s);
    saveScreenshot(dialog, u"TFFatura-sahis"_s);
}

TEST_F(ReceiptForms, InvoiceDialogMarksEmptyRequiredFieldsAndSavesOnlyWhenComplete)
{
    TFFatura dialog(state());
    dialog.show();
    child<QRadioButton>(dialog, "rbSahis")->click();
    child<QRadioButton>(dialog, "rbEFatura")->click();
    // Of the fields a person has to fill in for an E-Fatura, just the name is given. TCKIMLIK must
    // then be marked, while VERGINO, also empty, must not be, as it is not required here.
    dialog.alanKutusu(Alan::ADI)->setText(u"Ayşe"_s);
    child<QPushButton>(dialog, "btnKaydet")->click();

    EXPECT_EQ(messages(), QStringList {u"Lütfen bilgileri eksiksiz girin!"_s});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.hataIsaretli(Alan::TCKIMLIK));
    EXPECT_FALSE(dialog.hataIsaretli(Alan::ADI));
    EXPECT_FALSE(dialog.hataIsaretli(Alan::VERGINO));
    // A refused save must not leave half-filled details in the state.
    EXPECT_FALSE(state().TFatura);
    saveScreenshot(dialog, u"TFFatura-eksik"_s);

    dialog.alanKutusu(Alan::TCKIMLIK)->setText(u"12345678901"_s);
    child<QPushButton>(dialog, "btnKaydet")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(state().TFatura);
    EXPECT_EQ(state().TFatura->ADI, u"Ayşe"_s);
    EXPECT_EQ(state().TFatura->TCKIMLIK, u"12345678901"_s);
    // The radio buttons arrive as numbers: Şahıs is stored as 1 and E-Fatura as 2.
    EXPECT_EQ(state().TFatura->KISITIPI, 1);
    EXPECT_EQ(state().TFatura->FATURATIPI, 2);
}

TEST_F(ReceiptForms, InvoiceDialogLeftWithVazgecKeepsTheSavedDetails)
{
    TFaturaKaydi kayit;
    kayit.FIRMAUNVANI = u"Deniz Turizm"_s;
    state().TFatura = kayit;
    TFFatura dialog(state());
    // goster returns only when the dialog is left, so the clicks are queued beforehand and run
    // once its event loop turns. Without them the test would wait there for ever.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.alanKutusu(Alan::FIRMAUNVANI)->text(), u"Deniz Turizm"_s);
        // The changed text must be dropped with the dialog; the state has to keep the name it held
        // before.
        dialog.alanKutusu(Alan::FIRMAUNVANI)->setText(u"Başka"_s);
        child<QPushButton>(dialog, "btnVazgec")->click();
    });
    EXPECT_FALSE(dialog.goster());
    EXPECT_EQ(state().TFatura->FIRMAUNVANI, u"Deniz Turizm"_s);
}
