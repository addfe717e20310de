/*
 * Checks the payment rules of a sale: how cash, card and open account amounts limit each other,
 * what change comes out, and which message CheckPayment gives when it refuses. A test sets the
 * basket total, enters amounts with setAlan() or kalaniDoldur(), then reads the fields in the
 * shared payment state and the messages the prompt has collected. The total has to be in place
 * before the amounts, because the limits are applied at entry and an amount already typed is not
 * cut when the total drops later. The last test drives the same rules through the item model.
 */
#include "SaleFixture.h"

#include "app/MainState.h"
#include "booth/KisiTipi.h"
#include "booth/SatisFormat.h"
#include "sale/OdemeModel.h"

#include <QAbstractItemModelTester>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A basket total set directly: the payment rules do not care how it came about.
class OdemeTest : public SaleFixture
{
protected:
    // Writing FSepetToplam alone recomputes nothing, so CalcRemaining() has to follow; without it
    // the remaining amount would still belong to the previous total.
    void toplam(double value)
    {
        state().FSepetToplam = value;
        satis().odeme.CalcRemaining();
    }
    Odeme &odeme() { return satis().odeme; }
    OdemeDurumu &o() { return state().odeme; }
};

TEST_F(OdemeTest, CashAboveTheTotalIsChangeInRedAndPasses)
{
    toplam(100);
    odeme().setAlan(Odeme::Alan::CurrNakit, 150);
    // txtParaUstu is what is due minus what is paid, so change is negative: 100 - 150 = -50. The
    // formatted text ends with a space, and change does not stop the check from passing.
    EXPECT_EQ(odeme().paraUstuEtiketi(), u"Para Üstü :"_s);
    EXPECT_TRUE(odeme().paraUstuVar());
    EXPECT_EQ(SatisFormat::odeme(o().txtParaUstu), u"-50,00 "_s);
    EXPECT_EQ(odeme().CheckPayment(), Odeme::Kontrol::Tamam);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(OdemeTest, TheCardAmountStopsAtTheTotalAndOpensTheInstalments)
{
    toplam(100);
    odeme().setAlan(Odeme::Alan::CurrNakit, 30);
    odeme().setAlan(Odeme::Alan::Diger, 10);
    // The card is entered last and wins: 120 is cut to the total of 100, and since that covers the
    // whole sale, the 30 in cash and the 10 on the open account go back to zero.
    odeme().setAlan(Odeme::Alan::KKarti, 120);
    EXPECT_EQ(SatisFormat::odeme(o().txtKKarti), u"100,00 "_s);
    EXPECT_EQ(o().txtNakit, 0);
    EXPECT_EQ(o().txtDiger, 0);
    EXPECT_TRUE(o().taksitEnabled);
    // Taking the card amount away also empties the instalment count. Empty means "not chosen",
    // which differs from 0, a count that the check accepts.
    odeme().setAlan(Odeme::Alan::KKarti, 0);
    EXPECT_FALSE(o().taksitEnabled);
    EXPECT_EQ(o().taksitSayisi, std::nullopt);
}

TEST_F(OdemeTest, TheOpenAccountStopsAtTheTotalAndClearsTheRest)
{
    toplam(100);
    odeme().setAlan(Odeme::Alan::CurrNakit, 30);
    odeme().setAlan(Odeme::Alan::KKarti, 20);
    // A count is chosen here so that the step below has card data to throw away: 250 is cut to
    // 100, cash and card become 0, and instalments are disabled again.
    odeme().setTaksitSayisi(0);
    odeme().setAlan(Odeme::Alan::Diger, 250);
    EXPECT_EQ(o().txtDiger, 100);
    EXPECT_EQ(o().txtNakit, 0);
    EXPECT_EQ(o().txtKKarti, 0);
    EXPECT_FALSE(o().taksitEnabled);
    EXPECT_EQ(o().txtParaUstu, 0);
}

TEST_F(OdemeTest, TheCheckRefusesWhatIsStillDueAndAMissingInstalmentCount)
{
    // The first two rows bracket the tolerance: 0,0005 still due passes, 0,01 does not. In the
    // others cash 60 and card 40 meet the total exactly, so the instalment count alone decides:
    // empty is refused, 0 and 6 pass.
    const struct
    {
        const char *name;
        double total;
        double cash;
        double card;
        std::optional<int> taksit;
        Odeme::Kontrol result;
        QString message;
    } cases[] = {
        {"0,0005 left", 100.0005, 100, 0, {}, Odeme::Kontrol::Tamam, {}},
        {"0,01 left", 100.01, 100, 0, {}, Odeme::Kontrol::EksikOdeme,
            u"Lütfen daha önce ödeme işlemini tamamlayın!"_s},
        {"card without instalments", 100, 60, 40, {}, Odeme::Kontrol::TaksitYok,
            u"Lütfen Taksit Sayısını Giriniz!"_s},
        {"card, instalments 0", 100, 60, 40, 0, Odeme::Kontrol::Tamam, {}},
        {"card, 6 instalments", 100, 60, 40, 6, Odeme::Kontrol::Tamam, {}},
    };
    for (const auto &c : cases) {
        // Amounts and messages of the previous case would otherwise leak into this one, as the
        // loop runs on one sale screen.
        odeme().temizle();
        booth.prompt.messages.clear();
        toplam(c.total);
        odeme().setAlan(Odeme::Alan::CurrNakit, c.cash);
        odeme().setAlan(Odeme::Alan::KKarti, c.card);
        odeme().setTaksitSayisi(c.taksit);
        EXPECT_EQ(odeme().CheckPayment(), c.result) << c.name;
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList {c.message})
            << c.name;
    }
}

// Card and open account above what is due would ring up more than the sale and store a
// negative cash amount: the check refuses until the payment adds up.
TEST_F(OdemeTest, ChangeComesOnlyOutOfTheCash)
{
    const struct
    {
        const char *name;
        // Run after the loop has set the total to 100, so a case may change the total again
        // between its entries.
        std::function<void()> odemeler;
        Odeme::Kontrol result;
        QString message;
    } cases[] = {
        {"card typed, then the basket got smaller",
            [this] {
                // The card is entered while 150 is due, so it is not cut. Lowering the total to
                // 100 leaves it at 150: 50 too much with no cash to give it back from.
                toplam(150);
                odeme().setAlan(Odeme::Alan::KKarti, 150);
                toplam(100);
            },
            Odeme::Kontrol::FazlaKartVeyaAcikHesap, Odeme::fazlaOdemeMesaji()},
        {"open account and card above the total",
            [this] {
                // Each amount is below 100, so neither is cut at entry, but together they make 110
                // with no cash in the sale.
                odeme().setAlan(Odeme::Alan::Diger, 60);
                odeme().setAlan(Odeme::Alan::KKarti, 50);
            },
            Odeme::Kontrol::FazlaKartVeyaAcikHesap, Odeme::fazlaOdemeMesaji()},
        {"a negative cash amount balancing an open account",
            [this] {
                // 100 + 20 - 20 is exactly the total, so a check of the sum alone would let this
                // through; the negative amount has a refusal of its own.
                odeme().setAlan(Odeme::Alan::KKarti, 100);
                odeme().setAlan(Odeme::Alan::Diger, 20);
                odeme().setAlan(Odeme::Alan::CurrNakit, -20);
            },
            Odeme::Kontrol::NegatifTutar, Odeme::negatifTutarMesaji()},
        {"card and cash with change from the cash",
            [this] {
                // 60 + 50 leaves 10 in change, which the 50 in cash can cover, so the sale passes.
                odeme().setAlan(Odeme::Alan::KKarti, 60);
                odeme().setAlan(Odeme::Alan::CurrNakit, 50);
            },
            Odeme::Kontrol::Tamam, {}},
    };
    for (const auto &c : cases) {
        odeme().temizle();
        toplam(100);
        c.odemeler();
        // With a count chosen, a missing one cannot be the reason for a refusal in the card cases.
        odeme().setTaksitSayisi(0);
        booth.prompt.messages.clear();
        EXPECT_EQ(odeme().CheckPayment(), c.result) << c.name;
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList {c.message})
            << c.name;
    }
}

// Fields keep amounts to the kuruş; the fill button covers what is due in the field's own
// currency, so that the payment check passes after it.
TEST_F(OdemeTest, FillButtonsWriteWholeKurusInTheFieldsCurrency)
{
    // 100 / 3 is 33,3333..., which no whole kuruş amount can meet. The button has to write a
    // nearby amount that is whole and still passes the check. The euro rows add the conversion of
    // a lira total.
    const struct
    {
        const char *name;
        QString doviz;
        double toplam;
        Odeme::Alan alan;
    } cases[] = {
        {"lira total with a third of a kuruş, cash", u"TRY"_s, 100.0 / 3, Odeme::Alan::CurrNakit},
        {"euro cash", u"EUR"_s, 450, Odeme::Alan::CurrNakit},
        {"euro cash through the lira cash button", u"EUR"_s, 450, Odeme::Alan::Nakit},
        {"open account while the cash is in euro", u"EUR"_s, 450, Odeme::Alan::Diger},
    };
    for (const auto &c : cases) {
        odeme().temizle();
        // The currency comes before the amounts, since changing it clears what was entered, as the
        // model test below shows for the card.
        odeme().setDovizKodu(c.doviz);
        toplam(c.toplam);
        booth.prompt.messages.clear();
        odeme().kalaniDoldur(c.alan);
        // Both cash buttons are judged by txtCurrNakit, the open account by txtDiger.
        const double yazilan = c.alan == Odeme::Alan::Diger ? o().txtDiger : o().txtCurrNakit;
        // A whole kuruş amount times 100 is a whole number: 33.34 gives 3334, while 33.3333 would
        // give 3333.33 and fail. The tolerant comparison absorbs binary rounding.
        EXPECT_DOUBLE_EQ(yazilan * 100, std::round(yazilan * 100)) << c.name;
        // Never more than a kuruş (cent) above what was due.
        EXPECT_LE(-o().txtParaUstu,
            0.01 * (c.alan == Odeme::Alan::Diger ? *satis().kurlar.kur(c.doviz) : 1.0) + 1e-9)
            << c.name;
        EXPECT_EQ(odeme().CheckPayment(), Odeme::Kontrol::Tamam) << c.name;
        EXPECT_TRUE(messages().isEmpty()) << c.name << messages().join(u'\n').toStdString();
    }
    odeme().temizle();
    odeme().setDovizKodu(u"TRY"_s);
    // Typed amounts are rounded as well, to the nearest kuruş: 1234.56 kuruş become 1235.
    odeme().setAlan(Odeme::Alan::CurrNakit, 12.3456);
    EXPECT_DOUBLE_EQ(o().txtCurrNakit, 12.35);
}

TEST_F(OdemeTest, FillButtonsPutTheRemainingAmountIntoTheirField)
{
    toplam(250);
    odeme().setAlan(Odeme::Alan::CurrNakit, 100);
    // 250 - 100 leaves 150 for the card. The cash stays, unlike in the test where the card covers
    // the whole total.
    odeme().kalaniDoldur(Odeme::Alan::KKarti);
    EXPECT_EQ(o().txtKKarti, 150);
    EXPECT_EQ(o().txtParaUstu, 0);
    // Nothing left: the button does nothing.
    odeme().kalaniDoldur(Odeme::Alan::Diger);
    EXPECT_EQ(o().txtDiger, 0);
    odeme().temizle();
    EXPECT_EQ(o().txtCurrNakit, 0);
    EXPECT_EQ(o().txtKKarti, 0);
    // After clearing, the full 250 is due again. The lira button fills both cash fields, and they
    // agree here.
    odeme().kalaniDoldur(Odeme::Alan::Nakit);
    EXPECT_EQ(o().txtNakit, 250);
    EXPECT_EQ(o().txtCurrNakit, 250);
    odeme().temizle();
    odeme().kalaniDoldur(Odeme::Alan::Diger);
    EXPECT_EQ(o().txtDiger, 250);
}

TEST_F(OdemeTest, PassoLigAsksForTheOpenAccountAmount)
{
    toplam(100);
    // The reminder depends on the open account being empty, not on the sale being paid: with 40
    // entered, 60 are still due and no message comes.
    odeme().btnPassoLig();
    EXPECT_EQ(messages(),
        QStringList {u"Lütfen PassoLig ile Ödenecek Olan Tutarı Açık Hesaba Yazınız."_s});
    booth.prompt.messages.clear();
    odeme().setAlan(Odeme::Alan::Diger, 40);
    odeme().btnPassoLig();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(OdemeTest, AnOpenAccountSaleFollowsTheTotal)
{
    // Set before the lines are added, so that the basket's own changes carry the total into the
    // open account: 450 for the adult and 300 for the child make 750, with nothing left to pay.
    state().acikHesapmi = true;
    ekle(4901, KisiTipi::Yetiskin);
    ekle(4901, KisiTipi::Cocuk);
    EXPECT_EQ(o().txtDiger, 750);
    EXPECT_EQ(o().txtParaUstu, 0);
}

TEST_F(OdemeTest, AmountsThatAreNotNumbersCountAsZero)
{
    toplam(100);
    // NaN compares false with everything, so a limit alone would not catch it. Infinity becomes 0
    // too, not the limit of 100, and the full 100 stays due.
    odeme().setAlan(Odeme::Alan::CurrNakit, qQNaN());
    odeme().setAlan(Odeme::Alan::KKarti, qInf());
    EXPECT_EQ(o().txtNakit, 0);
    EXPECT_EQ(o().txtKKarti, 0);
    EXPECT_EQ(SatisFormat::odeme(o().txtParaUstu), u"100,00 "_s);
    EXPECT_EQ(SatisFormat::toplam(qQNaN()), u"0,00"_s);
    EXPECT_EQ(SatisFormat::toplam(-qInf()), u"0,00"_s);
    EXPECT_EQ(SatisFormat::toplam(1234567.891), u"1.234.567,89"_s);
}

TEST_F(OdemeTest, NavigationHonoursTheCampaignMinimumOnce)
{
    MainState &s = state();
    s.secim.kampanyaLimitleri = true;
    s.secim.kampanyaMinKisi = 3;
    s.FUcretliAdet = 1;
    // The refusal has a side effect: one guest is below the minimum of three, and the count is
    // raised to 3 along with the message. That is why the same click passes the second time and
    // later page changes are not held up.
    EXPECT_FALSE(satis().btnSatisClick(1));
    EXPECT_EQ(messages(), QStringList {u"Kişi Sayısı Kampanya Min Kişi Sayısından az."_s});
    EXPECT_EQ(s.FUcretliAdet, 3);
    EXPECT_TRUE(satis().btnSatisClick(1));
    EXPECT_EQ(s.secim.sayfa, 1);
    EXPECT_TRUE(satis().btnSatisClick(2));
    EXPECT_EQ(s.secim.sayfa, 2);
    EXPECT_TRUE(satis().btnSatisClick(0));
    EXPECT_EQ(s.secim.sayfa, 0);
}

TEST_F(OdemeTest, ThePaymentModelShowsAndEditsThroughTheRules)
{
    OdemeModel model(satis());
    // Aborts the test when the model breaks the item model contract, also in the signals it sends
    // during the edits below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    toplam(100);
    // The edit reports success although 120 is stored as 100: the model passes the value on to the
    // same limit that setAlan() applies.
    EXPECT_TRUE(model.setData(model.index(0, OdemeModel::txtKKarti), 120.0));
    EXPECT_EQ(model.index(0, OdemeModel::txtKKarti).data().toString(), u"100,00 "_s);
    EXPECT_EQ(model.index(0, OdemeModel::txtParaUstu).data(Qt::EditRole).toDouble(), 0);
    EXPECT_TRUE(model.index(0, OdemeModel::TAKSITSAYISI).data().isNull());
    EXPECT_TRUE(model.setData(model.index(0, OdemeModel::TAKSITSAYISI), 3));
    EXPECT_EQ(odeme().CheckPayment(), Odeme::Kontrol::Tamam);
    EXPECT_FALSE(model.setData(model.index(0, OdemeModel::txtNakit), 5.0));
    EXPECT_FALSE(model.flags(model.index(0, OdemeModel::txtParaUstu)) & Qt::ItemIsEditable);
    // Switching the currency drops the card amount of 100 entered above.
    EXPECT_TRUE(model.setData(model.index(0, OdemeModel::DOVIZKODU), u"USD"_s));
    EXPECT_EQ(model.index(0, OdemeModel::txtKKarti).data(Qt::EditRole).toDouble(), 0);
}

} // namespace
