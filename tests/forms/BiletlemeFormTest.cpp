/*
 * Follows sales through the main window from the tiles over ticketing and payment to the stored
 * rows, and checks that ticket records, ticket panels, database and register agree. The fixture
 * opens the window on a running simulator; the tests click their way through the pages in a
 * cashier's order. Parts of the ticketing page are rebuilt later from the event loop, so pending
 * events are processed before its panels are counted or pictured. One test also watches the window
 * with a timer while the completion runs, to see that the sale is locked for that time.
 */
#include "../fiscal/SimulatorProcess.h"

#include "SaleWindowFixture.h"
#include "app/LoginFlow.h"
#include "app/StartUp.h"
#include "app/ui/TMainForm.h"
#include "sale/SatisTamamlama.h"
#include "sale/ui/TUrunTile.h"
#include "sale/ui/TUrunTileControl.h"
#include "support/BoothFixture.h"
#include "tickets/BiletKartKayitlari.h"
#include "tickets/ui/BiletlemeSayfasi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The main window of booth 12 on the park database of this binary, a level-1 cashier logged
// in, its register at a simulator process.
class BiletlemeFormTest : public SaleWindowFixture
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        openWindow(&sim);
    }

    // Qt reports a widget as disabled when one of its parents is, so locking a panel also counts
    // for the controls on it.
    bool enabled(const QString &name) { return find<QWidget>(name)->isEnabled(); }
    QString page() { return find<QTabWidget>(u"pc"_s)->currentWidget()->objectName(); }
    // Returns the first column of the first row, or an invalid QVariant if there is none. That one
    // reads as 0 through toInt(), so a missing row cannot pass for an expected 1.
    QVariant deger(const QString &sql, const QVariantList &parameters)
    {
        QSqlQuery q = booth.state().connections.DB.execute(sql, parameters);
        return q.next() ? q.value(0) : QVariant();
    }
    int kapaliFisler() const
    {
        // Each comparison counts as 1 or 0, so only entries that are both a receipt and closed add
        // to the sum.
        int count = 0;
        for (const QJsonObject &entry : sim.journal())
            count += entry.value(u"tur"_s).toString() == u"Fis"_s
                && entry.value(u"durum"_s).toString() == u"Kapandi"_s;
        return count;
    }
    // The window as it is painted once the deferred rebuilds of the ticketing page ran.
    void resim(const QString &name)
    {
        QApplication::processEvents();
        saveScreenshot(*form, name);
    }

    SimulatorProcess sim;
};

TEST_F(BiletlemeFormTest, ASaleFromTheTilesToTheReceiptIsStoredWithItsGuests)
{
    // Two adults and one child make one ticket each: the 3 that the records, the panels and later
    // the stored guests are compared with.
    QTest::mouseClick(find<TUrunTileControl>(u"tcTasksState"_s)->tile(4901), Qt::LeftButton);
    click(u"btnYetiskin"_s);
    click(u"btnYetiskin"_s);
    click(u"btnCocuk"_s);
    resim(u"sale-basket-filled"_s);

    click(u"btnBiletle"_s);
    ASSERT_EQ(page(), u"shtYazdir"_s);
    QApplication::processEvents();
    auto *sayfa = find<BiletlemeSayfasi>(u"BiletlemeSayfasi"_s);
    EXPECT_EQ(form->kayitlar().TBilet.size(), 3);
    EXPECT_EQ(sayfa->findChildren<QWidget *>(u"pnlBilet"_s).size(), 3);
    EXPECT_TRUE(enabled(u"btnDisariyaAktar"_s));
    resim(u"ticketing-tickets"_s);

    click(u"btnOdemeAl"_s);
    ASSERT_EQ(page(), u"shtOdeme"_s);
    click(u"txtCurrNakitKalan"_s);
    ASSERT_EQ(find<QLineEdit>(u"txtParaUstu"_s)->text(), u"0,00 "_s);
    resim(u"payment-paid"_s);

    // While the completion runs, the window handles timers: nothing that changes the sale or
    // starts another completion may be usable then.
    const QStringList kilitli {u"btnFisKes"_s, u"btnFaturaKes"_s, u"btnBiletOlustur"_s,
        u"btnBilet"_s, u"btnSatis"_s, u"btnOdemeAl"_s, u"btnYazdir"_s, u"btnYeni"_s, u"cxButton5"_s,
        u"pnlOdemeAlanlari"_s, u"pnlSepet"_s, u"pnlSatisOrta"_s, u"BiletlemeSayfasi"_s};
    // Counts the ticks that fell inside the completion. Without it, an empty list of usable
    // controls could simply mean that the timer never got to look.
    int ornekler = 0;
    QStringList acikKalanlar;
    QTimer gozcu;
    // Ticks outside the completion are ignored, since the controls may well be usable then. A
    // control found usable is noted once by name, so a failure lists the culprits without repeats.
    QObject::connect(&gozcu, &QTimer::timeout, form.get(), [&] {
        if (!form->tamamlama().calisiyor())
            return;
        ++ornekler;
        for (const QString &name : kilitli) {
            if (enabled(name) && !acikKalanlar.contains(name))
                acikKalanlar << name;
        }
        if (find<QAction>(u"AFisKes"_s)->isEnabled() && !acikKalanlar.contains(u"AFisKes"_s))
            acikKalanlar << u"AFisKes"_s;
    });
    // Has to run before the click, which returns only when the sale is completed; the ticks come
    // from the events handled in between.
    gozcu.start(5);
    booth.prompt.answers.enqueue(true);
    click(u"btnFisKes"_s);
    gozcu.stop();

    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_GT(ornekler, 0);
    EXPECT_TRUE(acikKalanlar.isEmpty()) << acikKalanlar.join(u' ').toStdString();
    const MainState &s = booth.state();
    EXPECT_TRUE(s.FRezOlusturudu);
    EXPECT_TRUE(s.FFisKesildi);
    const int op = s.LastOperationId;
    ASSERT_GT(op, 0);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s, {op})
                  .toInt(),
        1);
    // The three guests hang on the one reservation counted above, so they are reached through it
    // by the operation's number.
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST G"
                    " JOIN PACKAGETOUR_RESERVATION R ON R.ID = G.RESID WHERE R.OPERATIONID = ?"_s,
                  {op})
                  .toInt(),
        3);
    // The records in memory must have taken over the stored operation's number as well, not only
    // the database rows.
    for (const TBiletKaydi &bilet : form->kayitlar().TBilet)
        EXPECT_EQ(bilet.OPERATIONID, op);
    EXPECT_EQ(kapaliFisler(), 1) << sim.operations().join(u' ').toStdString();
    EXPECT_TRUE(enabled(u"btnYazdir"_s));
    EXPECT_TRUE(enabled(u"btnYeni"_s));
    EXPECT_FALSE(enabled(u"btnSatis"_s));
    EXPECT_FALSE(enabled(u"btnBilet"_s));
    EXPECT_FALSE(enabled(u"btnFisKes"_s));
    // The stored sale's payments are shown as they were stored, closed for changes.
    EXPECT_FALSE(enabled(u"pnlOdemeAlanlari"_s));
    resim(u"payment-stored"_s);

    // The stored tickets go out through the ticketing page's export, one line each.
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    // The chosen name has no extension; the file is then looked for with .csv added. The temporary
    // folder removes itself when the test ends.
    booth.prompt.files.enqueue(klasor.filePath(u"biletler"_s));
    click(u"btnDisariyaAktar"_s);
    QFile csv(klasor.filePath(u"biletler.csv"_s));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << booth.prompt.messages.join(u'\n').toStdString();
    const QList<QByteArray> satirlar = csv.readAll().split('\n');
    // One heading, three tickets and the empty piece after the last line break make 5. The split
    // is at \n alone, so the heading keeps its \r.
    ASSERT_EQ(satirlar.size(), 5);
    EXPECT_EQ(satirlar[0], "BILETTIPI;BILETKODU;ISLEMONYAKODU;SIRANO\r");
    EXPECT_TRUE(satirlar[4].isEmpty());

    // Nothing is printed yet: the new sale asks, and a kept sale stays on the screen.
    booth.prompt.answers.enqueue(false);
    click(u"btnYeni"_s);
    EXPECT_EQ(booth.prompt.questions.last(), u"Devam etmek istiyor musunuz ?"_s);
    EXPECT_EQ(page(), u"shtOdeme"_s);
    EXPECT_EQ(form->kayitlar().TBilet.size(), 3);
    booth.prompt.answers.enqueue(true);
    click(u"btnYeni"_s);
    EXPECT_EQ(page(), u"shtSatis"_s);
    EXPECT_TRUE(form->kayitlar().TBilet.isEmpty());
    EXPECT_TRUE(s.TSepet.isEmpty());
    EXPECT_TRUE(enabled(u"btnSatis"_s));
    EXPECT_TRUE(enabled(u"btnBilet"_s));
    EXPECT_FALSE(enabled(u"btnYeni"_s));
}

// Clearing the basket takes the ticket records with it; a clearing the cashier declines does
// not.
TEST_F(BiletlemeFormTest, ClearingTheBasketEmptiesTheTicketingPage)
{
    QTest::mouseClick(find<TUrunTileControl>(u"tcTasksState"_s)->tile(4901), Qt::LeftButton);
    click(u"btnYetiskin"_s);
    click(u"btnCocuk"_s);
    click(u"btnBiletle"_s);
    click(u"btnSatis"_s);
    ASSERT_EQ(page(), u"shtSatis"_s);
    auto *sayfa = find<BiletlemeSayfasi>(u"BiletlemeSayfasi"_s);
    // The declined clearing has to come first: after a confirmed one there would be nothing left
    // to keep. One adult and one child leave 2 tickets in the first round and 0 in the second.
    for (const bool temizle : {false, true}) {
        SCOPED_TRACE(temizle ? "cleared" : "kept");
        booth.prompt.answers.enqueue(temizle);
        click(u"btnTemizle"_s);
        QApplication::processEvents();
        const qsizetype kalan = temizle ? 0 : 2;
        EXPECT_EQ(form->kayitlar().TBilet.size(), kalan);
        EXPECT_EQ(sayfa->findChildren<QWidget *>(u"pnlBilet"_s).size(), kalan);
    }
}

// "Biletleri Oluştur" stores a sale without a document (here: paid on the agency's open
// account) and closes it like a receipt does.
TEST_F(BiletlemeFormTest, BiletleriOlusturStoresAnOpenAccountSale)
{
    auto *acente = find<QComboBox>(u"cbAcente"_s);
    acente->setCurrentIndex(acente->findText(u"GEZGIN TURIZM"_s));
    // Setting the index from code does not emit activated(), so the choice is announced by hand.
    emit acente->activated(acente->currentIndex());
    QTest::mouseClick(find<TUrunTileControl>(u"tcTasksState"_s)->tile(4901), Qt::LeftButton);
    click(u"btnYetiskin"_s);
    click(u"btnBiletle"_s);
    click(u"btnOdemeAl"_s);
    click(u"txtDigerKalan"_s);
    // A hidden button could still be clicked from code, so the test first makes sure that a
    // cashier would see it and could use it.
    ASSERT_FALSE(find<QWidget>(u"btnBiletOlustur"_s)->isHidden());
    ASSERT_TRUE(enabled(u"btnBiletOlustur"_s));
    click(u"btnBiletOlustur"_s);

    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    const int op = booth.state().LastOperationId;
    ASSERT_GT(op, 0);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s, {op})
                  .toInt(),
        1);
    // The sale is stored, yet the register has closed no receipt for it.
    EXPECT_EQ(kapaliFisler(), 0);
    EXPECT_FALSE(enabled(u"btnBiletOlustur"_s));
    EXPECT_FALSE(enabled(u"btnSatis"_s));
    EXPECT_FALSE(enabled(u"lblTotal"_s));
    EXPECT_FALSE(enabled(u"btnBilet"_s));
    EXPECT_TRUE(enabled(u"btnYazdir"_s));
    EXPECT_TRUE(enabled(u"btnYeni"_s));

    // Accepts the new sale although the tickets were not printed; the controls that the stored
    // sale had locked must then open again.
    booth.prompt.answers.enqueue(true);
    click(u"btnYeni"_s);
    EXPECT_TRUE(enabled(u"btnBiletOlustur"_s));
    EXPECT_TRUE(enabled(u"btnSatis"_s));
}

} // namespace
