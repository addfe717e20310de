/*
 * Builds the real BiletlemeSayfasi widget over the sale's records and drives it as a user would,
 * through edits, a double click, tab changes and focus. The page draws one panel per record, and
 * the tests find panels and boxes by object name, so these names have to stay as they are. Edits
 * must arrive in the records, and the tab in view in aktifSekme. Rebuilds can be deferred to the
 * event loop, so the tests run pending events before they look at the panels again.
 */
#include "TicketsFixture.h"

#include "tickets/ui/BiletlemeSayfasi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

using BiletlemeSayfasiTest = TicketsFixture;

namespace {

// Searches nested children as well; labels without text, such as those that hold a picture, are
// left out.
QStringList etiketler(const QWidget &panel)
{
    QStringList texts;
    for (const QLabel *label : panel.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

} // namespace

TEST_F(BiletlemeSayfasiTest, TwoCardsAndThreeTicketsShowTheirPanelsNamesAndCaptions)
{
    // The two cards differ in guest type, as do the three tickets. The captions "1/2" and "3/3"
    // further down therefore count over all guest types, not within one.
    ekle(4925, 0);
    ekle(4925, 1);
    ekle(4901, 0);
    ekle(4901, 0);
    ekle(4901, 1);
    biletleVeOde();
    // Set before the page is constructed, so its panels can show the names from the start.
    kayitlar().TKart[0].AD = u"Ayşe"_s;
    kayitlar().TKart[0].SOYAD = u"Yılmaz"_s;
    kayitlar().TKart[1].AD = u"Can"_s;
    kayitlar().TBilet[0].AD = u"Mehmet"_s;

    BiletlemeSayfasi sayfa(kayitlar(), booth.prompt);
    sayfa.resize(900, 700);
    sayfa.show();
    auto *tabs = sayfa.findChild<QTabWidget *>(u"pcBiletKart"_s);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), u"Biletler"_s);
    EXPECT_EQ(tabs->tabText(1), u"Kartlar"_s);
    // With both kinds in the sale the card tab is in front, although it is the second one.
    EXPECT_EQ(tabs->currentWidget()->objectName(), u"tsKartlar"_s);

    const QList<QWidget *> kartlar = sayfa.findChildren<QWidget *>(u"pnlKart"_s);
    const QList<QWidget *> biletler = sayfa.findChildren<QWidget *>(u"pnlBilet"_s);
    ASSERT_EQ(kartlar.size(), 2);
    ASSERT_EQ(biletler.size(), 3);
    const QStringList kart = etiketler(*kartlar[0]);
    for (const QString &caption :
        {u"Ad, Soyad"_s, u"Kart Tipi / ID"_s, u"Geçerli :"_s, u"PNR :"_s, u"D. Tarihi/CepTel"_s,
            u"T.C. Kimlik No"_s, u"E-Mail"_s, u"Kart Uzat"_s, u"1/2"_s, u"ADULT"_s})
        EXPECT_TRUE(kart.contains(caption)) << caption.toStdString();
    EXPECT_NE(kartlar[0]->findChild<QLabel *>(u"lblKartYenileme"_s), nullptr);
    EXPECT_NE(kartlar[0]->findChild<QLineEdit *>(u"txtKARTID"_s), nullptr);
    for (const QString &name : {u"imgEksi"_s, u"imgArti"_s, u"imgResim"_s})
        EXPECT_NE(kartlar[0]->findChild<QLabel *>(name), nullptr) << name.toStdString();
    // The child's card is painted grey, the adult's in the button face.
    EXPECT_EQ(kartlar[1]->backgroundRole(), QPalette::Window);
    EXPECT_EQ(kartlar[0]->backgroundRole(), QPalette::Button);
    const QStringList bilet = etiketler(*biletler[2]);
    for (const QString &caption : {u"Ad, Soyad"_s, u"Kurum Adı"_s, u"Bilet Tipi/Fiyatı"_s,
             u"Geçerli :"_s, u"PNR :"_s, u"3/3"_s})
        EXPECT_TRUE(bilet.contains(caption)) << caption.toStdString();

    // This is the surname box, despite the variable's name. setText alone does not emit
    // editingFinished, so the test emits it to stand for leaving the field, and the record then
    // has to hold the new text.
    auto *ad = kartlar[1]->findChild<QLineEdit *>(u"txtSOYAD"_s);
    ad->setText(u"Kaya"_s);
    emit ad->editingFinished();
    EXPECT_EQ(kayitlar().TKart[1].SOYAD, u"Kaya"_s);

    QCoreApplication::processEvents();
    saveScreenshot(sayfa, u"biletleme-kartlar"_s);
    tabs->setCurrentIndex(0);
    saveScreenshot(sayfa, u"biletleme-biletler"_s);
    // "Tasarla" opens the template of the tab in view, also after the page is rebuilt.
    EXPECT_EQ(kayitlar().aktifSekme, 0);
    sayfa.yenile();
    EXPECT_EQ(tabs->currentWidget()->objectName(), u"tsBiletler"_s);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(kayitlar().aktifSekme, 1);
}

TEST_F(BiletlemeSayfasiTest, AnEmptySaleHidesTheRecordTabs)
{
    BiletlemeSayfasi sayfa(kayitlar(), booth.prompt);
    // A child of a window that was never shown is not visible either, so without this call the
    // check would pass for nothing.
    sayfa.show();
    EXPECT_FALSE(sayfa.findChild<QTabWidget *>(u"pcBiletKart"_s)->isVisible());
}

TEST_F(BiletlemeSayfasiTest, DoubleClickOnTheMinusPictureRemovesThatCardsPanel)
{
    ekle(4925, 0);
    ekle(4925, 0);
    biletleVeOde();
    BiletlemeSayfasi sayfa(kayitlar(), booth.prompt);
    sayfa.show();
    // Counts the page's signal: one removed card must announce itself exactly once, not once per
    // step of the rebuild.
    int degisti = 0;
    QObject::connect(&sayfa, &BiletlemeSayfasi::degisti, [&] { ++degisti; });
    auto *eksi
        = sayfa.findChildren<QWidget *>(u"pnlKart"_s).at(1)->findChild<QLabel *>(u"imgEksi"_s);
    booth.prompt.answers << true;
    QTest::mouseDClick(eksi, Qt::LeftButton);
    // Lets a rebuild that was put off past the click finish before the panels are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(booth.prompt.questions, QStringList {u"Seçili Kart Silinsin mi?"_s});
    EXPECT_EQ(sayfa.findChildren<QWidget *>(u"pnlKart"_s).size(), 1);
    EXPECT_EQ(state().TSepet[0].MIKTAR, 1);
    EXPECT_EQ(degisti, 1);
}

// A box of a card's panel gets the focus after a pending rebuild, on the rebuilt panel.
TEST_F(BiletlemeSayfasiTest, FocusesACardsBoxAfterAPendingRebuild)
{
    ekle(4925, 0);
    ekle(4925, 1);
    biletleVeOde();
    BiletlemeSayfasi sayfa(kayitlar(), booth.prompt);
    sayfa.show();
    sayfa.activateWindow();
    // Qt reports no focus widget while the application has no active window, so the last check
    // depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sayfa));

    // The order is the point: the rebuild is already pending when the focus is asked for, and a
    // focus given to the old box would be lost with its panel.
    sayfa.yenileSonra();
    sayfa.kartKutusunaOdaklan(1, u"txtVATNO"_s);
    QCoreApplication::processEvents();
    // Looked up only now, because the rebuild replaces the panels.
    const QList<QWidget *> kartlar = sayfa.findChildren<QWidget *>(u"pnlKart"_s);
    ASSERT_EQ(kartlar.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), kartlar[1]->findChild<QLineEdit *>(u"txtVATNO"_s));
}
