// The cashier presses things in the wrong order: the window says so, and never stores a sale or
// cuts a receipt twice.
#include "SaleRoad.h"

#include "app/MainState.h"
#include "fiscal/SatisBelgesi.h"
#include "sale/BekleyenSatis.h"
#include "sale/SatisKilidi.h"
#include "tickets/BiletKartKayitlari.h"

#include <QAction>
#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

class BadOrderTest : public SaleRoad
{
protected:
    int rezervasyonlar()
    {
        return sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE BOOTHNO = 1"_s);
    }
    // Three guests of the day ticket on the payment page.
    void odemeSayfasinda()
    {
        urunSec(4901);
        kisi(u"btnYetiskin"_s, 3);
        click(u"btnBiletle"_s);
        click(u"btnOdemeAl"_s);
        ASSERT_EQ(page(), u"shtOdeme"_s);
    }
    // From the payment page back to the sale page, the way a stored sale leaves open.
    void satisSayfasinaDon()
    {
        click(u"btnBilet"_s);
        click(u"btnSatis"_s);
        ASSERT_EQ(page(), u"shtSatis"_s);
        booth.prompt.messages.clear();
    }
    // The sale on the payment page paid in cash, stored, its receipt refused by the register;
    // its operation.
    int fisiKesilemeyenSatis()
    {
        odemeSayfasinda();
        click(u"txtCurrNakitKalan"_s);
        sim.setFault(u"refuse"_s);
        fisKes();
        EXPECT_TRUE(booth.state().FRezOlusturudu);
        EXPECT_FALSE(booth.state().FFisKesildi);
        EXPECT_TRUE(booth.prompt.messages.last().startsWith(u"Fiş yazdırılamadı!!\n"_s))
            << booth.prompt.messages.last().toStdString();
        return booth.state().LastOperationId;
    }
    // The operation was rung up on one receipt and its money adds up: the reservations' totals,
    // the payments stored on it and that receipt.
    void tekFisVeDenge(int op)
    {
        const double toplamlar = deger(u"SELECT SUM(TOTAL) FROM PACKAGETOUR_RESERVATION"
                                       " WHERE OPERATIONID = ?"_s,
            {op})
                                     .toDouble();
        const double odemeler = deger(u"SELECT PAYMENTCASH + COALESCE(PAYMENTCARD, 0)"
                                      " + COALESCE(PAYMENTOPEN, 0) FROM PACKAGETOUR_RESERVATION"
                                      " WHERE ID = ?"_s,
            {op})
                                    .toDouble();
        const QList<QJsonObject> fisler = kapaliFisler();
        ASSERT_EQ(fisler.size(), 1);
        EXPECT_NEAR(fisler.first().value(u"toplam"_s).toDouble(), toplamlar, 0.005);
        EXPECT_NEAR(odemeler, toplamlar, 0.005);
    }
};

// "Fiş Kes" before the payment is entered, then with only part of it: refused without a
// question, nothing stored, no receipt started.
TEST_F(BadOrderTest, ReceiptBeforeThePaymentIsRefused)
{
    const int once = rezervasyonlar();
    odemeSayfasinda();
    const struct
    {
        const char *adim;
        QString nakit;
    } adimlar[] = {{"nothing paid", {}}, {"part paid", u"1000"_s}};
    for (const auto &a : adimlar) {
        SCOPED_TRACE(a.adim);
        if (!a.nakit.isEmpty())
            yaz(u"txtCurrNakit"_s, a.nakit);
        booth.prompt.messages.clear();
        click(u"btnFisKes"_s);
        EXPECT_EQ(booth.prompt.messages,
            QStringList {u"Lütfen daha önce ödeme işlemini tamamlayın!"_s});
        EXPECT_TRUE(booth.prompt.questions.isEmpty());
        EXPECT_FALSE(booth.state().FRezOlusturudu);
        EXPECT_EQ(rezervasyonlar(), once);
        EXPECT_TRUE(sim.operations().isEmpty()) << sim.operations().join(u' ').toStdString();
    }

    // A card payment without its instalment count is refused as well.
    yaz(u"txtCurrNakit"_s, u"0"_s);
    click(u"txtKKartiKalan"_s);
    booth.prompt.messages.clear();
    click(u"btnFisKes"_s);
    EXPECT_EQ(booth.prompt.messages, QStringList {u"Lütfen Taksit Sayısını Giriniz!"_s});
    EXPECT_EQ(rezervasyonlar(), once);
    EXPECT_TRUE(sim.operations().isEmpty());
}

// After the receipt, "Fiş Kes" again by its button or its action does nothing: one reservation,
// one receipt.
TEST_F(BadOrderTest, ASecondReceiptOfTheSameSaleIsNotCut)
{
    const int once = rezervasyonlar();
    odemeSayfasinda();
    click(u"txtCurrNakitKalan"_s);
    fisKes();
    ASSERT_TRUE(booth.state().FFisKesildi) << mesajlar().toStdString();
    ASSERT_EQ(rezervasyonlar(), once + 1);

    EXPECT_FALSE(enabled(u"btnFisKes"_s));
    click(u"btnFisKes"_s);
    find<QAction>(u"AFisKes"_s)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(booth.prompt.questions, QStringList {u"Fiş kesilecek emin misiniz ?"_s});
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
    EXPECT_EQ(rezervasyonlar(), once + 1);
    EXPECT_EQ(kapaliFisler().size(), 1);
    EXPECT_EQ(sim.operations().count(u"FisBaslat"_s), 1) << sim.operations().join(u' ').toStdString();

    // The sale page stays closed to the receipted sale.
    EXPECT_FALSE(enabled(u"btnSatis"_s));
}

// "Yeni Satış >|" in the middle of a sale: closed before the sale is stored; after it, it asks
// while tickets are unprinted, and neither answer stores anything again.
TEST_F(BadOrderTest, NewSaleInTheMiddleOfASaleNeverStoresItTwice)
{
    const int once = rezervasyonlar();
    odemeSayfasinda();
    EXPECT_FALSE(enabled(u"btnYeni"_s));
    click(u"btnYeni"_s);
    EXPECT_EQ(page(), u"shtOdeme"_s);
    EXPECT_EQ(booth.state().TSepet.size(), 1);
    EXPECT_TRUE(booth.prompt.questions.isEmpty());

    click(u"txtCurrNakitKalan"_s);
    fisKes();
    ASSERT_TRUE(booth.state().FFisKesildi) << mesajlar().toStdString();

    for (const bool devam : {false, true}) {
        SCOPED_TRACE(devam ? "continued" : "kept");
        booth.prompt.answers.enqueue(devam);
        click(u"btnYeni"_s);
        EXPECT_EQ(booth.prompt.questions.last(), u"Devam etmek istiyor musunuz ?"_s);
        EXPECT_EQ(page(), devam ? u"shtSatis"_s : u"shtOdeme"_s);
        EXPECT_EQ(form->kayitlar().TBilet.size(), devam ? 0 : 3);
        // Whatever the answer, the stored sale cannot be receipted again: kept, its button is
        // closed; left, the new sale's empty basket has none.
        if (devam) {
            EXPECT_FALSE(visible(u"btnFisKes"_s));
        } else {
            EXPECT_FALSE(enabled(u"btnFisKes"_s));
            click(u"btnFisKes"_s);
        }
        EXPECT_EQ(rezervasyonlar(), once + 1);
        EXPECT_EQ(kapaliFisler().size(), 1);
    }
    EXPECT_TRUE(booth.state().TSepet.isEmpty());
    EXPECT_FALSE(booth.state().FRezOlusturudu);
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
    EXPECT_EQ(booth.prompt.questions.count(u"Fiş kesilecek emin misiniz ?"_s), 1);
}

// The receipt fails after the sale was stored; the cashier then tries to add a guest, which
// the stored sale refuses, and retries the receipt: one sale in the database, its amounts
// equal to the receipt's.
TEST_F(BadOrderTest, AFailedReceiptThenAGuestMoreThenTheRetryStoresAndRingsUpOnce)
{
    const int once = rezervasyonlar();
    const int op = fisiKesilemeyenSatis();
    ASSERT_GT(op, 0);

    satisSayfasinaDon();
    ASSERT_FALSE(HasFatalFailure());
    kisi(u"btnYetiskin"_s);
    EXPECT_EQ(booth.prompt.messages, QStringList {SatisKilidi::mesaj()});
    EXPECT_EQ(booth.state().TSepet.first().MIKTAR, 3);
    click(u"btnBiletle"_s);
    click(u"btnOdemeAl"_s);
    EXPECT_FALSE(enabled(u"txtCurrNakit"_s));
    resim(u"stored-sale-payment-locked"_s);

    sim.setFault(u"none"_s);
    booth.prompt.messages.clear();
    fisKes();
    ASSERT_TRUE(booth.state().FFisKesildi) << mesajlar().toStdString();
    EXPECT_EQ(rezervasyonlar(), once + 1);
    EXPECT_EQ(booth.state().LastOperationId, op);
    tekFisVeDenge(op);
}

// A sale stored while its receipt failed is never dropped nor stored again: "Temizle" and
// closing the program ask and keep it, and after a restart the booth finds it and finishes its
// receipt. One operation, one receipt, the amounts equal.
TEST_F(BadOrderTest, AStoredSaleWithoutItsReceiptIsFinishedAfterARestart)
{
    const int once = rezervasyonlar();
    const int op = fisiKesilemeyenSatis();
    ASSERT_GT(op, 0);

    satisSayfasinaDon();
    ASSERT_FALSE(HasFatalFailure());
    booth.prompt.answers.enqueue(false);
    click(u"btnTemizle"_s);
    EXPECT_EQ(booth.prompt.questions.last(), SatisBelgesi::birakmaSorusu());
    EXPECT_EQ(booth.prompt.messages, QStringList {BekleyenSatis::birakilamazMesaji()});
    EXPECT_EQ(booth.state().TSepet.size(), 1);
    EXPECT_TRUE(booth.state().FRezOlusturudu);

    booth.prompt.answers.enqueue(false);
    click(u"btnKapat"_s);
    EXPECT_EQ(booth.prompt.questions.last(), SatisBelgesi::kapanisSorusu());
    EXPECT_TRUE(form->isVisible());

    // The program stops here as if it had crashed; the register works again.
    sim.setFault(u"none"_s);
    booth.prompt.messages.clear();
    booth.prompt.questions.clear();
    booth.prompt.answers.enqueue(true);
    yenidenBaslat();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(booth.prompt.questions.size(), 1) << booth.prompt.questions.join(u'\n').toStdString();
    EXPECT_TRUE(booth.prompt.questions[0].startsWith(
        u"Bu kasada fişi kesilmemiş bir satış var (İşlem No: %1,"_s.arg(op)));
    EXPECT_EQ(booth.prompt.messages, QStringList {u"Fiş yazdırıldı."_s});

    EXPECT_EQ(rezervasyonlar(), once + 1);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_PENDING_RECEIPT WHERE OPERATIONID = ?"_s,
                  {op}),
        0);
    tekFisVeDenge(op);

    // The booth sells again.
    booth.prompt.messages.clear();
    odemeSayfasinda();
    click(u"txtCurrNakitKalan"_s);
    fisKes();
    EXPECT_TRUE(booth.state().FFisKesildi) << mesajlar().toStdString();
    EXPECT_EQ(rezervasyonlar(), once + 2);
    EXPECT_EQ(kapaliFisler().size(), 2);
}

} // namespace
