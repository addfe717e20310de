#include "SaleFixture.h"

#include "app/MainState.h"
#include "sale/KisiTipi.h"
#include "sale/OdemeModel.h"
#include "sale/SatisFormat.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

namespace {

// A basket total set directly: the payment rules do not care how it came about.
class OdemeTest : public SaleFixture
{
protected:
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
    odeme().setAlan(Odeme::Alan::KKarti, 120);
    EXPECT_EQ(SatisFormat::odeme(o().txtKKarti), u"100,00 "_s);
    EXPECT_EQ(o().txtNakit, 0);
    EXPECT_EQ(o().txtDiger, 0);
    EXPECT_TRUE(o().taksitEnabled);
    odeme().setAlan(Odeme::Alan::KKarti, 0);
    EXPECT_FALSE(o().taksitEnabled);
    EXPECT_EQ(o().taksitSayisi, std::nullopt);
}

TEST_F(OdemeTest, TheOpenAccountStopsAtTheTotalAndClearsTheRest)
{
    toplam(100);
    odeme().setAlan(Odeme::Alan::CurrNakit, 30);
    odeme().setAlan(Odeme::Alan::KKarti, 20);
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

TEST_F(OdemeTest, FillButtonsPutTheRemainingAmountIntoTheirField)
{
    toplam(250);
    odeme().setAlan(Odeme::Alan::CurrNakit, 100);
    odeme().kalaniDoldur(Odeme::Alan::KKarti);
    EXPECT_EQ(o().txtKKarti, 150);
    EXPECT_EQ(o().txtParaUstu, 0);
    // Nothing left: the button does nothing.
    odeme().kalaniDoldur(Odeme::Alan::Diger);
    EXPECT_EQ(o().txtDiger, 0);
    odeme().temizle();
    EXPECT_EQ(o().txtCurrNakit, 0);
    EXPECT_EQ(o().txtKKarti, 0);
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
    state().acikHesapmi = true;
    ekle(4901, KisiTipi::Yetiskin);
    ekle(4901, KisiTipi::Cocuk);
    EXPECT_EQ(o().txtDiger, 750);
    EXPECT_EQ(o().txtParaUstu, 0);
}

TEST_F(OdemeTest, AmountsThatAreNotNumbersCountAsZero)
{
    toplam(100);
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
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    toplam(100);
    EXPECT_TRUE(model.setData(model.index(0, OdemeModel::txtKKarti), 120.0));
    EXPECT_EQ(model.index(0, OdemeModel::txtKKarti).data().toString(), u"100,00 "_s);
    EXPECT_EQ(model.index(0, OdemeModel::txtParaUstu).data(Qt::EditRole).toDouble(), 0);
    EXPECT_TRUE(model.index(0, OdemeModel::TAKSITSAYISI).data().isNull());
    EXPECT_TRUE(model.setData(model.index(0, OdemeModel::TAKSITSAYISI), 3));
    EXPECT_EQ(odeme().CheckPayment(), Odeme::Kontrol::Tamam);
    EXPECT_FALSE(model.setData(model.index(0, OdemeModel::txtNakit), 5.0));
    EXPECT_FALSE(model.flags(model.index(0, OdemeModel::txtParaUstu)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(0, OdemeModel::DOVIZKODU), u"USD"_s));
    EXPECT_EQ(model.index(0, OdemeModel::txtKKarti).data(Qt::EditRole).toDouble(), 0);
}

} // namespace
