/*
 * Sells one ticket per parameter row with a campaign code in the booth's choices, then checks that
 * the sale is stored whatever the recording partner does. Each row is compared with the calls the
 * partner received, the cashier's messages and the code's row in the park database. A failing
 * partner may add a message, but CompleteSale still returns true.
 */
#include "TicketsFixture.h"

#include "app/MainState.h"
#include "sale/KampanyaKoduKontrol.h"
#include "sale/KayitliOrtak.h"

using namespace Qt::StringLiterals;

namespace {

// A sale stored with a partner's code on it, then told to the partner by the completion's
// own redemption step.
struct SatisDurumu
{
    const char *ad;
    int webServis;
    int kampanyaId;
    QString kod;
    QString hataVeren;
    QStringList cagrilar;
    QStringList mesajlar;
    // The code as the database left it after the sale (ISUSED), -1 without a code row.
    int kullanildi;
};

// GoogleTest finds this through the namespace of SatisDurumu, so it has to stay beside the struct;
// without it a failing row is printed as raw bytes.
void PrintTo(const SatisDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class OrtakTamamlamaSatisi : public TicketsFixture,
                             public ::testing::WithParamInterface<SatisDurumu>
{
};

TEST_P(OrtakTamamlamaSatisi, TheStoredSaleStaysWhateverThePartnerSays)
{
    const SatisDurumu &d = GetParam();
    KayitliOrtak ortak;
    ortak.hataVeren = d.hataVeren;
    ortak.hataMetni = u"Fırsat sitesine ulaşılamadı"_s;
    satis().kod.setOrtak(&ortak);
    SatisSecimleri &c = state().secim;
    c.cbWebServis = d.webServis;
    c.kampanyaId = d.kampanyaId;
    c.kampanyaKodu = d.kod;
    ekle(4901, 0);
    biletleVeOde();

    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(ortak.cagrilar, d.cagrilar);
    EXPECT_EQ(booth.prompt.messages, d.mesajlar);
    EXPECT_TRUE(state().FRezOlusturudu);
    const int op = state().LastOperationId;
    ASSERT_GT(op, 0);
    EXPECT_EQ(
        deger(u"SELECT CAMPAIGNCODE FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}).toString(),
        d.kod);
    // A missing row gives an invalid value, mapped to -1 so that it differs from a code that
    // exists but is unused (0).
    const QVariant kullanildi
        = deger(u"SELECT ISUSED FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CAMPAIGNID = ? AND CODE = ?"_s,
            {d.kampanyaId, d.kod});
    EXPECT_EQ(kullanildi.isValid() ? kullanildi.toInt() : -1, d.kullanildi);
}

// The mobile code is expected to reach the partner split after its tenth character. With no
// partner chosen the code is still marked used, but no call is made.
INSTANTIATE_TEST_SUITE_P(Ortaklar, OrtakTamamlamaSatisi,
    ::testing::Values(
        SatisDurumu {"DealSiteCode", 1, 31, u"3100006"_s, {}, {u"SipTamamla(3100006)"_s}, {}, 1},
        SatisDurumu {"DealSiteFailureLeavesTheSale", 1, 31, u"3100007"_s, u"SipTamamla"_s,
            {u"SipTamamla(3100007)"_s}, {u"Fırsat sitesine ulaşılamadı"_s}, 1},
        SatisDurumu {"MobileOperatorCode", 0, 75, u"5321234567AB12CD32"_s, {},
            {u"TelekomTamamla(5321234567,AB12CD32,2)"_s}, {}, 1},
        SatisDurumu {"GeneralCodeIsNoPartnerCode", 0, 75, u"TTELEKOM"_s, {}, {}, {}, -1},
        SatisDurumu {"NoPartnerChosen", 2, 31, u"3100008"_s, {}, {}, {}, 1}),
    [](const auto &info) { return std::string(info.param.ad); });

} // namespace
