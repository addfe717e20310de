/*
 * Drives the sale page of the main window the way a cashier does, and reads the outcome from the
 * widgets, from the booth's state and from the messages of the scripted prompt. The fixture opens
 * a window for each case, so no basket is carried from one case to the next. Clicks on a product
 * tile choose what is sold, the ticket buttons fill the basket, and the grid, the totals and the
 * tile counters are then compared with it. Changes made through the grid need settle() before they
 * are read, and an answer to a question is queued before the click that asks it.
 */
#include "SaleWindowFixture.h"
#include "app/LoginFlow.h"
#include "app/StartUp.h"
#include "app/ui/TMainForm.h"
#include "sale/SatisEkrani.h"
#include "sale/ui/TFBiletBilgi.h"
#include "sale/ui/TSepetGrid.h"
#include "sale/ui/TUrunTile.h"
#include "sale/ui/TUrunTileControl.h"
#include "support/BoothFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SatisEkraniFormTest : public SaleWindowFixture
{
protected:
    void SetUp() override { openWindow(); }

    // The grid's buttons act once their click has returned.
    void settle() { QApplication::processEvents(); }
    // Looks for the named field in the row's record as a label, then as an edit, then as a button,
    // and gives the text of the first one found. A row or field that is not there gives a marker
    // such as "<no row 1>", so the comparison fails with a readable text instead of on a null
    // pointer.
    QString recordText(int row, const QString &name)
    {
        QWidget *record = find<TSepetGrid>(u"cGrdSatis"_s)->record(row);
        if (!record)
            return u"<no row %1>"_s.arg(row);
        if (auto *label = record->findChild<QLabel *>(name))
            return label->text();
        if (auto *edit = record->findChild<QLineEdit *>(name))
            return edit->text();
        if (auto *button = record->findChild<QPushButton *>(name))
            return button->text();
        return u"<no %1>"_s.arg(name);
    }

};

TEST_F(SatisEkraniFormTest, TheSalePageHasItsControlsUnderTheirNamesAndCaptions)
{
    // Widgets are looked up by object name, so a renamed widget fails here as well as one with a
    // changed caption.
    const struct
    {
        QString name;
        QString caption;
    } buttons[] = {{u"rbKart"_s, u"Kart"_s}, {u"rbBilet"_s, u"Bilet"_s}, {u"rbDiger"_s, u"Diğer"_s},
        {u"btnYetiskin"_s, u"Yetişkin"_s}, {u"btnCocuk"_s, u"Çocuk"_s}, {u"btnBebek"_s, u"Bebek"_s},
        {u"btnEngelli"_s, u"Engelli"_s}, {u"btnTemizle"_s, u"Temizle"_s},
        {u"btnBiletle"_s, u"Biletle >"_s}, {u"btnSatis"_s, u"< Satış"_s},
        {u"btnBilet"_s, u"< Biletle"_s}, {u"btnOdemeAl"_s, u"Ödeme Al >"_s},
        {u"btnYeni"_s, u"Yeni Satış >|"_s}, {u"cxButton5"_s, u"Temizle"_s},
        {u"btnPassoLig"_s, u"PassoLig"_s}, {u"cbKomisyonlu"_s, u"Komisyonsuz Fiyat"_s},
        {u"cbPNR1"_s, u"KartPNR 1"_s}, {u"btnYerli"_s, u"Yerli"_s},
        {u"btnYabanci"_s, u"Yabancı"_s}};
    for (const auto &b : buttons) {
        auto *button = find<QAbstractButton>(b.name);
        // find() has already recorded the failure for a missing button; the check only keeps the
        // loop going to the next name.
        if (button) {
            EXPECT_EQ(button->text(), b.caption) << b.name.toStdString();
        }
    }
    EXPECT_EQ(find<QGroupBox>(u"rgUrunGrup"_s)->title(), u"Ürün Grubu"_s);
    EXPECT_TRUE(find<QRadioButton>(u"rbBilet"_s)->isChecked());
    EXPECT_EQ(find<QGroupBox>(u"gbTaksit"_s)->title(), u"Taksit"_s);
    EXPECT_EQ(find<QAction>(u"ABiletleme"_s)->text(), u"BİLETLEME"_s);
    EXPECT_EQ(find<QCheckBox>(u"cbPNR1"_s)->toolTip(), u"Her PNR Kart Adedi 1"_s);
    // The window itself is not shown, so isVisible() would be false for every widget.
    // isVisibleTo() tells whether the widget would appear once the form does.
    EXPECT_TRUE(find<QGroupBox>(u"gbNesk"_s)->isVisibleTo(form.get()));
    EXPECT_FALSE(find<QWidget>(u"btnEngelli"_s)->isVisibleTo(form.get()));
    EXPECT_FALSE(find<QWidget>(u"gbAdet"_s)->isVisibleTo(form.get()));
    EXPECT_FALSE(find<QWidget>(u"btnPassoLig"_s)->isVisibleTo(form.get()));
    EXPECT_FALSE(find<QWidget>(u"seKampanyaMaxKisi"_s)->isVisibleTo(form.get()));
    EXPECT_FALSE(find<QWidget>(u"seKampanyaMinKisi"_s)->isVisibleTo(form.get()));
    EXPECT_EQ(find<QDateEdit>(u"dtPicker"_s)->minimumDate(), QDate::currentDate());
    EXPECT_EQ(find<QDateEdit>(u"dtTarih"_s)->date(), QDate::currentDate());
    EXPECT_TRUE(find<QPushButton>(u"btnYerli"_s)->isChecked());
    EXPECT_EQ(find<QComboBox>(u"cbTaksitSayisi"_s)->count(), 12);
    EXPECT_EQ(find<QToolButton>(u"txtKKartiKalan"_s)->width(), 40);
    // The agency list: an empty first entry, then the four agencies of the booths.
    EXPECT_EQ(find<QComboBox>(u"cbAcente"_s)->count(), 5);
    // No campaign can be chosen yet and the currency is the local one; the ticketing and guide
    // actions stay off while the basket is empty and no agency is chosen.
    EXPECT_FALSE(find<QComboBox>(u"cbKampanya"_s)->isEnabled());
    EXPECT_EQ(find<QComboBox>(u"cbDovizKodu"_s)->currentText(), u"TRY"_s);
    EXPECT_FALSE(find<QAction>(u"ABiletleme"_s)->isEnabled());
    EXPECT_FALSE(find<QAction>(u"ARehber"_s)->isEnabled());

    auto *tiles = find<TUrunTileControl>(u"tcTasksState"_s);
    QStringList names;
    // Name and counter are joined, so one comparison covers the tiles, their order and that each
    // counter starts at 0.
    for (TUrunTile *tile : tiles->tiles())
        names << tile->urunAdi() + u'/' + tile->sayacText();
    EXPECT_EQ(names,
        (QStringList {
            u"Akşam Giriş Bileti/0"_s, u"Jungle Macera Bileti/0"_s, u"Günlük Giriş Bileti/0"_s}));
    EXPECT_EQ(tiles->tiles().first()->height(), 85);
}

// One sale followed through the three pages and back: basket, ticketing, payment in lira and in
// euro, then clearing. The steps build on each other, so the amounts further down depend on each
// quantity changed above.
TEST_F(SatisEkraniFormTest, TwoAdultsAndAChildFillTheGridAndTheTotals)
{
    settle();
    saveScreenshot(*form, u"sale-empty"_s);
    auto *tiles = find<TUrunTileControl>(u"tcTasksState"_s);
    // The ticket buttons sell the selected product, so the tile is clicked before them.
    QTest::mouseClick(tiles->tile(4901), Qt::LeftButton);
    EXPECT_EQ(booth.state().FSeciliUrunId, 4901);
    click(u"btnYetiskin"_s);
    click(u"btnYetiskin"_s);
    click(u"btnCocuk"_s);
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();

    // The two presses for an adult share one row with quantity 2: 2 x 450 = 900. The child has a
    // row of its own at 300, which makes the total 1.200,00.
    EXPECT_EQ(recordText(0, u"ACIKLAMA"_s), u"Günlük Giriş Bileti (Yetişkin)"_s);
    EXPECT_EQ(recordText(0, u"DOVIZ"_s), u"TRY"_s);
    // The amount is split over two fields, the whole part and the decimals with their comma.
    EXPECT_EQ(recordText(0, u"TUTARNET"_s), u"900"_s);
    EXPECT_EQ(recordText(0, u"TUTARKUSUR"_s), u",00"_s);
    EXPECT_EQ(recordText(0, u"MIKTAR"_s), u"2"_s);
    EXPECT_EQ(recordText(1, u"ACIKLAMA"_s), u"Günlük Giriş Bileti (Çocuk)"_s);
    EXPECT_EQ(recordText(1, u"TUTARNET"_s), u"300"_s);
    EXPECT_EQ(find<QPushButton>(u"lblTotal2"_s)->text(), u"1.200,00"_s);
    // The tile counts tickets, not rows: two adults and one child give 3, and the tile of another
    // product stays at 0.
    EXPECT_EQ(tiles->tile(4901)->sayacText(), u"3"_s);
    EXPECT_EQ(tiles->tile(4902)->sayacText(), u"0"_s);
    EXPECT_TRUE(find<QAction>(u"ABiletleme"_s)->isEnabled());
    EXPECT_TRUE(find<QPushButton>(u"btnBiletle"_s)->isEnabled());
    // Agency and dates are locked as long as the basket holds something; the agency is checked to
    // be free again after the clearing at the end.
    EXPECT_FALSE(find<QComboBox>(u"cbAcente"_s)->isEnabled());
    EXPECT_FALSE(find<QDateEdit>(u"dtPicker"_s)->isEnabled());
    EXPECT_FALSE(find<QDateEdit>(u"dtTarih"_s)->isEnabled());
    settle();
    saveScreenshot(*form, u"sale-basket"_s);

    // A typed quantity that is not a whole number is refused and the old one comes back.
    auto *miktar = find<TSepetGrid>(u"cGrdSatis"_s)->record(0)->findChild<QLineEdit *>(u"MIKTAR"_s);
    // setText() does not emit editingFinished, so the signal is sent by hand as if the cashier had
    // left the field.
    miktar->setText(u"2,5"_s);
    emit miktar->editingFinished();
    settle();
    EXPECT_EQ(booth.prompt.messages, QStringList {Sepet::adetMesaji()});
    EXPECT_EQ(recordText(0, u"MIKTAR"_s), u"2"_s);

    // One more child: 900 + 2 x 300 = 1.500,00. This is the total the next two pages must show.
    find<TSepetGrid>(u"cGrdSatis"_s)->record(1)->findChild<QToolButton *>(u"btnArti"_s)->click();
    settle();
    EXPECT_EQ(recordText(1, u"MIKTAR"_s), u"2"_s);
    EXPECT_EQ(find<QPushButton>(u"lblTotal2"_s)->text(), u"1.500,00"_s);

    // The pages are told apart by object name, so their position in the tab widget does not
    // matter.
    click(u"btnBiletle"_s);
    EXPECT_EQ(find<QTabWidget>(u"pc"_s)->currentWidget()->objectName(), u"shtYazdir"_s);
    EXPECT_EQ(find<QPushButton>(u"lblTotal"_s)->text(), u"1.500,00"_s);
    click(u"btnOdemeAl"_s);
    EXPECT_EQ(find<QTabWidget>(u"pc"_s)->currentWidget()->objectName(), u"shtOdeme"_s);
    EXPECT_EQ(find<QLabel>(u"lblToplam"_s)->text(), u"1.500,00"_s);
    // With nothing paid the whole total is still open. The blank at the end of the amount is part
    // of the field's text.
    EXPECT_EQ(find<QLabel>(u"lblParaUstu"_s)->text(), u"Kalan :"_s);
    EXPECT_EQ(find<QLineEdit>(u"txtParaUstu"_s)->text(), u"1.500,00 "_s);

    auto *nakit = find<QDoubleSpinBox>(u"txtCurrNakit"_s);
    // 2000 in cash against 1500 leaves -500: the same field now shows change, under another
    // caption and in red. setValue() does not emit editingFinished either, so it is sent by hand.
    nakit->setValue(2000);
    emit nakit->editingFinished();
    EXPECT_EQ(find<QLabel>(u"lblParaUstu"_s)->text(), u"Para Üstü :"_s);
    EXPECT_EQ(find<QLineEdit>(u"txtParaUstu"_s)->text(), u"-500,00 "_s);
    EXPECT_TRUE(find<QLineEdit>(u"txtParaUstu"_s)->styleSheet().contains(u"red"_s));
    EXPECT_EQ(find<QDoubleSpinBox>(u"txtNakit"_s)->value(), 2000);
    EXPECT_EQ(find<QLabel>(u"lblParaUstuDoviz"_s)->text(), u"TRY Türk Lirası"_s);
    settle();
    saveScreenshot(*form, u"payment-change"_s);

    // In a foreign currency the card field is closed, and the converted total stands beside the
    // one in lira. Only its ending is compared, which keeps the exchange rate out of the test.
    click(u"btnDovizEUR"_s);
    EXPECT_FALSE(find<QDoubleSpinBox>(u"txtKKarti"_s)->isEnabled());
    EXPECT_TRUE(find<QLabel>(u"lblDovizToplam"_s)->isVisibleTo(form.get()));
    EXPECT_TRUE(find<QLabel>(u"lblDovizToplam"_s)->text().endsWith(u" EUR"_s));
    EXPECT_EQ(find<QLabel>(u"lblToplam"_s)->text(), u"1.500,00 TRY"_s);
    EXPECT_EQ(find<QComboBox>(u"cbDovizKodu"_s)->currentText(), u"EUR"_s);
    // The cash typed before is cleared first; the button beside the cash field then fills in what
    // is open, so the remainder comes to 0,00.
    click(u"cxButton5"_s);
    find<QToolButton>(u"txtCurrNakitKalan"_s)->click();
    EXPECT_EQ(find<QLineEdit>(u"txtParaUstu"_s)->text(), u"0,00 "_s);
    settle();
    saveScreenshot(*form, u"payment-eur"_s);
    click(u"btnDovizTRY"_s);
    EXPECT_TRUE(find<QDoubleSpinBox>(u"txtKKarti"_s)->isEnabled());

    // Back over the ticketing page to the sale page, with the basket still filled.
    click(u"btnBilet"_s);
    click(u"btnSatis"_s);
    EXPECT_EQ(find<QTabWidget>(u"pc"_s)->currentWidget()->objectName(), u"shtSatis"_s);
    // Clearing asks first. The question comes up inside the click, so its answer has to be waiting
    // already.
    booth.prompt.answers << true;
    click(u"btnTemizle"_s);
    EXPECT_TRUE(booth.state().TSepet.isEmpty());
    EXPECT_TRUE(find<QComboBox>(u"cbAcente"_s)->isEnabled());
    EXPECT_EQ(tiles->tile(4901)->sayacText(), u"0"_s);
    EXPECT_FALSE(find<QAction>(u"ABiletleme"_s)->isEnabled());
}

// The grid keeps its records between changes: after a row goes, and in the next sale, every
// record shows its own row and its buttons act on it.
TEST_F(SatisEkraniFormTest, TheGridShowsEachRowAfterARowGoesAndInTheNextSale)
{
    // Two adults in row 0 and a child in row 1, so that removing row 0 moves the child up.
    QTest::mouseClick(find<TUrunTileControl>(u"tcTasksState"_s)->tile(4901), Qt::LeftButton);
    click(u"btnYetiskin"_s);
    click(u"btnYetiskin"_s);
    click(u"btnCocuk"_s);
    auto *grid = find<TSepetGrid>(u"cGrdSatis"_s);

    booth.prompt.answers << true;
    grid->record(0)->findChild<QToolButton *>(u"btnSil"_s)->click();
    settle();
    // The child is now row 0 with its own quantity, not the 2 of the adults, and there is no
    // second record left.
    EXPECT_EQ(recordText(0, u"ACIKLAMA"_s), u"Günlük Giriş Bileti (Çocuk)"_s);
    EXPECT_EQ(recordText(0, u"MIKTAR"_s), u"1"_s);
    EXPECT_EQ(grid->record(1), nullptr);
    // The button in the first record must now act on the child: 2 x 300 = 600. Acting on the row
    // that went would give another total.
    grid->record(0)->findChild<QToolButton *>(u"btnArti"_s)->click();
    settle();
    EXPECT_EQ(recordText(0, u"MIKTAR"_s), u"2"_s);
    EXPECT_EQ(find<QPushButton>(u"lblTotal2"_s)->text(), u"600,00"_s);

    booth.prompt.answers << true;
    click(u"btnTemizle"_s);
    EXPECT_EQ(grid->record(0), nullptr);
    // No tile is clicked again: the product stays selected after the clearing. The new row starts
    // from one adult at 450 and carries nothing over from the earlier sale.
    click(u"btnYetiskin"_s);
    settle();
    EXPECT_EQ(recordText(0, u"ACIKLAMA"_s), u"Günlük Giriş Bileti (Yetişkin)"_s);
    EXPECT_EQ(recordText(0, u"MIKTAR"_s), u"1"_s);
    EXPECT_EQ(recordText(0, u"TUTARNET"_s), u"450"_s);
    EXPECT_EQ(grid->record(1), nullptr);
    EXPECT_EQ(find<QPushButton>(u"lblTotal2"_s)->text(), u"450,00"_s);
}

// The agency is picked by its text, and the id in the state shows which entry was taken.
TEST_F(SatisEkraniFormTest, AnAgencyEnablesTheCommissionBoxAndTheGuideAction)
{
    auto *acente = find<QComboBox>(u"cbAcente"_s);
    acente->setCurrentIndex(acente->findText(u"GEZGIN TURIZM"_s));
    // setCurrentIndex() does not emit activated, which Qt sends for a choice by the user, so the
    // case emits it itself.
    emit acente->activated(acente->currentIndex());
    EXPECT_EQ(booth.state().secim.acenteId, 501);
    EXPECT_TRUE(find<QCheckBox>(u"cbKomisyonlu"_s)->isEnabled());
    EXPECT_TRUE(find<QAction>(u"ARehber"_s)->isEnabled());
    // Another product group keeps the three tiles while the agency is chosen.
    find<QRadioButton>(u"rbDiger"_s)->click();
    EXPECT_EQ(find<TUrunTileControl>(u"tcTasksState"_s)->tiles().size(), 3);
}

// The student ticket type makes the sale ask for a reason and for the person who allowed it; both
// must end up in the basket row.
TEST_F(SatisEkraniFormTest, TheReasonDialogClosesOnlyWhenBothFieldsAreFilled)
{
    auto *tip = find<QComboBox>(u"cbBiletTipi"_s);
    tip->setCurrentIndex(tip->findText(u"Öğrenci"_s));
    emit tip->activated(tip->currentIndex());
    TFBiletBilgi *dialog = form->FBiletBilgi();
    QStringList items;
    int rounds = 0;
    QTimer driver;
    // The sale does not return until the dialog is closed, so a timer plays the cashier from
    // inside that wait. The first round presses the button with the fields empty and must leave
    // the dialog open; the next one fills both fields and presses again.
    QObject::connect(&driver, &QTimer::timeout, dialog, [&] {
        // Ticks that come while the dialog is not up do not count as a round.
        if (!dialog->isVisible())
            return;
        auto *sebep = dialog->findChild<QComboBox *>(u"cbSebep"_s);
        if (rounds++ == 0) {
            EXPECT_EQ(dialog->windowTitle(), u"FBiletBilgi"_s);
            for (int i = 0; i < sebep->count(); ++i)
                items << sebep->itemText(i);
            dialog->findChild<QPushButton *>(u"btnDevamEt"_s)->click();
            return;
        }
        sebep->setCurrentIndex(1);
        dialog->findChild<QLineEdit *>(u"txtYetkili"_s)->setText(u"Nöbetçi Müdür"_s);
        dialog->findChild<QPushButton *>(u"btnDevamEt"_s)->click();
    });
    // Started before the clicks: once the dialog is up, the code below them is not reached until
    // it closes.
    driver.start(20);
    QTest::mouseClick(find<TUrunTileControl>(u"tcTasksState"_s)->tile(4901), Qt::LeftButton);
    click(u"btnYetiskin"_s);
    driver.stop();
    EXPECT_EQ(items, (QStringList {u"Öğrenci Belgesi"_s, u"Okul Kartı"_s, u"Veli Beyanı"_s}));
    // Exactly one message, from the round with empty fields. Index 1 of the reasons is "Okul
    // Kartı", which is what the basket row must hold.
    EXPECT_EQ(booth.prompt.messages, QStringList {u"Lütfen alanları doldurunuz!"_s});
    ASSERT_EQ(booth.state().TSepet.size(), 1);
    EXPECT_EQ(booth.state().TSepet[0].BILETTIPISECENEK, u"Okul Kartı"_s);
    EXPECT_EQ(booth.state().TSepet[0].BILETTIPIYETKILI, u"Nöbetçi Müdür"_s);
    EXPECT_EQ(recordText(0, u"BILETTIPI"_s), u"Öğrenci"_s);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SatisEkraniFormTest, TheQuantityBoxIsForLevelTenAndAbove)
{
    EXPECT_FALSE(find<QGroupBox>(u"gbAdet"_s)->isVisibleTo(form.get()));
    booth.state().FAdminLevel = 10;
    // The sale is started again so that the changed level reaches the page.
    form->satisBaslat();
    EXPECT_TRUE(find<QGroupBox>(u"gbAdet"_s)->isVisibleTo(form.get()));
}

} // namespace
