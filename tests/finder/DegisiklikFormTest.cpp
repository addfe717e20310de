/*
 * Operates the finder's change dialogs and its TFKartBul pages through widgets looked up by object
 * name, then checks button states, dialog results and row counts. The two dialog tests use no
 * database, because the card reading and today's date are handed to the constructors. The form
 * tests take their state from DegisiklikFixture and follow one order: goster opens a page, fields
 * are set, a button is clicked, and the outcome is read from the widgets.
 */
#include "finder/DegisiklikFixture.h"
#include "finder/ui/FilterGrid.h"
#include "finder/ui/TFKartBul.h"
#include "finder/ui/TFKartOkut.h"
#include "finder/ui/TFTarihDegistir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

TEST(TFKartOkutTest, TheEllipsisButtonReadsTheCardAndEscapeCancels)
{
    int okuma = 0;
    // The reader is a callback, so the test can count readings and choose the number that comes
    // back.
    TFKartOkut dialog([&okuma] {
        ++okuma;
        return u"04A1B2C3D4"_s;
    });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Yeni Kart Okut"_s);
    auto *box = dialog.findChild<QLineEdit *>(u"txtKartNo"_s);
    auto *oku = dialog.findChild<QToolButton *>(u"btnOku"_s);
    ASSERT_TRUE(box && oku);
    EXPECT_EQ(box->placeholderText(), u"Kartı Okutun"_s);
    EXPECT_EQ(oku->width(), 40);
    EXPECT_EQ(dialog.findChild<QPushButton *>(u"btnTamam"_s)->text(), u"Tamam"_s);
    EXPECT_EQ(dialog.findChild<QPushButton *>(u"btnIptal"_s)->text(), u"İptal"_s);
    oku->click();
    EXPECT_EQ(okuma, 1);
    EXPECT_EQ(dialog.kartNo(), u"04A1B2C3D4"_s);
    saveScreenshot(dialog, u"finder-card-read"_s);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Until the card reader is wired the reader yields nothing and the number is typed.
    TFKartOkut yazarak([] { return QString(); });
    yazarak.show();
    QTest::keyClicks(yazarak.findChild<QLineEdit *>(u"txtKartNo"_s), u"K-77"_s);
    yazarak.findChild<QToolButton *>(u"btnOku"_s)->click();
    // The result of a reading replaces the box's text even when it is empty: K-77 is typed first
    // and is gone after the click.
    EXPECT_EQ(yazarak.kartNo(), QString());
}

TEST(TFTarihDegistirTest, TheDateCannotGoBeforeTodayAndTheButtonGivesToday)
{
    const QDate bugun(2031, 5, 5);
    // The first argument is the date shown, the second the day that counts as today, which keeps
    // the test independent of the clock.
    TFTarihDegistir dialog(bugun.addDays(3), bugun);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Tarih Değiştir"_s);
    auto *tarih = dialog.findChild<QDateEdit *>(u"deTarih"_s);
    ASSERT_NE(tarih, nullptr);
    EXPECT_EQ(tarih->date(), bugun.addDays(3));
    saveScreenshot(dialog, u"finder-date-dialog"_s);
    // 3 May lies before the limit and has to come out as 5 May. Moving on to 14 May then gives the
    // button a date to change.
    tarih->setDate(bugun.addDays(-2));
    EXPECT_EQ(dialog.tarih(), bugun);
    tarih->setDate(bugun.addDays(9));
    dialog.findChild<QToolButton *>(u"btnBugun"_s)->click();
    EXPECT_EQ(dialog.tarih(), bugun);
}

class DegisiklikFormTest : public DegisiklikFixture
{
protected:
    template<typename T>
    T *control(TFKartBul &form, const QString &name)
    {
        T *c = form.findChild<T *>(name);
        // ASSERT_NE cannot be used in a function that returns a value, so a wrong name or type is
        // recorded here with the name that was asked for.
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
};

TEST_F(DegisiklikFormTest, RowActionsAreEnabledOnlyWithAFocusedRowOfTheShownPage)
{
    TFKartBul form(state());
    // No search is clicked before the checks, so the page has to open with a row already focused.
    form.goster(TFKartBul::KartBulSayfasi);
    const QStringList kart {u"btnKartPasif"_s, u"btnYeniKartOkut"_s, u"btnKartFisKes"_s};
    const QStringList bilet {u"btnBiletPasif"_s, u"btnTarihDegistir"_s, u"btnBiletFisKes"_s};
    for (const QString &b : kart)
        EXPECT_TRUE(control<QPushButton>(form, b)->isEnabled()) << b.toStdString();
    for (const QString &b : bilet)
        EXPECT_FALSE(control<QPushButton>(form, b)->isEnabled()) << b.toStdString();
    EXPECT_TRUE(control<QToolButton>(form, u"btnKartYenidenYazdir"_s)->isEnabled());

    // Changes the tab directly instead of calling goster, so the buttons have to follow the tab
    // change itself.
    control<QTabWidget>(form, u"pc"_s)->setCurrentIndex(TFKartBul::BiletBulSayfasi);
    for (const QString &b : bilet)
        EXPECT_TRUE(control<QPushButton>(form, b)->isEnabled()) << b.toStdString();
    for (const QString &b : kart)
        EXPECT_FALSE(control<QPushButton>(form, b)->isEnabled()) << b.toStdString();

    // An empty list leaves nothing to act on.
    control<QLineEdit>(form, u"txtBiletNo"_s)->setText(u"YOK000"_s);
    control<QPushButton>(form, u"btnPNRBiletBul"_s)->click();
    for (const QString &b : bilet)
        EXPECT_FALSE(control<QPushButton>(form, b)->isEnabled()) << b.toStdString();
    EXPECT_TRUE(control<QCheckBox>(form, u"cbKartTekYazdir"_s)->isChecked());
}

TEST_F(DegisiklikFormTest, TheBulkPageListsTheChosenSet)
{
    // 14 June 2031, a day apart from the fixture's default of 5 May, so that rows with the default
    // validity stay out of the count. Of the three guests the one with a passage is left out,
    // which gives 2.
    const QDate gecerlilik = gun().addDays(40);
    Misafir kullanilan;
    kullanilan.kullanildi = true;
    rezervasyon({Misafir {}, Misafir {u"CHILD"_s, 50}, kullanilan}, BiletUrunu, gecerlilik);
    state().FAdminLevel = 10;
    TFKartBul form(state());
    form.resize(1180, 640);
    form.goster(TFKartBul::TopluDegisiklikSayfasi);
    auto *acente = control<QComboBox>(form, u"cbAcente"_s);
    auto *urun = control<QComboBox>(form, u"cbUrun"_s);
    // findData returns -1 for an id that is not in the list. The two ASSERT_GE checks stop the
    // test there, before a search without a seller or product.
    acente->setCurrentIndex(acente->findData(Satici));
    urun->setCurrentIndex(urun->findData(BiletUrunu));
    ASSERT_GE(acente->currentIndex(), 0);
    ASSERT_GE(urun->currentIndex(), 0);
    control<QDateEdit>(form, u"deSKTarihi"_s)->setDate(gecerlilik);
    control<QPushButton>(form, u"btnBDBul"_s)->click();
    EXPECT_TRUE(prompt().messages.isEmpty()) << prompt().messages.join(u'\n').toStdString();
    EXPECT_EQ(control<FilterGrid>(form, u"gridBiletToplu"_s)->model()->rowCount(), 2);

    auto *sql = control<QCheckBox>(form, u"cbSql"_s);
    // isHidden looks at the check box's own flag, whereas isVisible would also depend on its
    // parents being shown.
    EXPECT_TRUE(sql->isHidden());
    QTest::mouseDClick(control<QGroupBox>(form, u"gbDegisiklik"_s), Qt::LeftButton);
    EXPECT_FALSE(sql->isHidden());
    saveScreenshot(form, u"finder-bulk-page"_s);
}

} // namespace
