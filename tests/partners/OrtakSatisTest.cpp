/*
 * Takes partner codes through the booth's sale page and, in the second suite, on to a stored sale.
 * Partner 0 is the mobile operator, 1 the deal site and 2 stands for none. The first suite types a
 * code and compares messages, chosen partner, campaign, code rows and requests; a refusal or a
 * failure there ends the check. The second suite pays and completes the sale after the check,
 * clearing the journal in between so that only the completion's requests remain. At that point a
 * partner failure yields a message but no longer undoes the sale.
 */
#include "OrtakSatisFixture.h"

#include "app/MainState.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

const QString Refused204 = u"-204: Fırsata Ait Böyle Bir Order Code Bulunamadı"_s;
const QString Refused203 = u"-203: Order Code Daha Önce Kullanılmış"_s;
const QString Bulunamadi = u"Kampanya kodu bulunamadı!"_s;
const QString Baglanti500 = u"Bağlantı Kurulamadı. Hata: HTTP 500 Internal Server Error"_s;
// Only the start of the text, so it is usable only in cases that set onEk.
const QString BaglantiYok = u"Bağlantı Kurulamadı. Hata: "_s;

// Accepts a single "deal/code" pair; other pairs get the fallback. With "120111/YKS-3701" the
// first deal therefore refuses YKS-3701 with -204 and the second accepts it.
QJsonObject dealCheck(const QString &dealCode, const QString &fallback = u"-204"_s)
{
    return {{u"check"_s,
        QJsonObject {{u"answers"_s, QJsonObject {{dealCode, u"1"_s}}}, {u"default"_s, fallback}}}};
}

// Codes other than the given one are answered with 6. The security code must equal the one the
// fixture stores among the settings. In the cases below, result 16 is the acceptance and 14 a
// password already used.
QJsonObject participation(const QString &code, int result)
{
    return {{u"participation"_s,
        QJsonObject {{u"answers"_s, QJsonObject {{code, result}}}, {u"default"_s, 6},
            {u"securityCode"_s, u"1A2B-3C4D-5E6F-7A8B"_s}}}};
}

// The script holds this one entry and says nothing about the other services.
QJsonObject fault(const QString &service, const QString &kind)
{
    return {{service, QJsonObject {{u"fault"_s, kind}}}};
}

} // namespace

// ----- the partner's check before the campaign lookup -----

struct OnKontrolDurumu
{
    // Every member has a default, so a case names only what matters to it, and a member left out
    // expects nothing: no messages, no requests. Designated initialisers must follow the order of
    // declaration, so moving a member breaks the cases that use it.
    const char *ad {};
    int webServis {};
    QString kod {};
    QJsonObject script {};
    bool guvenilir = true;
    // Registered beforehand as an unused single-use code of this campaign.
    std::optional<int> kayitliKampanya {};
    // Messages in order; with onEk each is only the beginning of the text shown (the TLS
    // library's own words follow).
    QStringList mesajlar {};
    bool onEk = false;
    // An accepted code keeps the chosen partner; a refusal or a failure puts it back to 2.
    int webServisSonra {};
    // Without a value no campaign may be selected, which is the outcome for a code that isn't
    // found. A partner's refusal instead leaves the 3 that the test selects beforehand.
    std::optional<int> kampanya {};
    // Rows of the code per campaign afterwards.
    QList<QPair<int, int>> satirlar {};
    // An empty list means that no request reached the simulator, as with an untrusted certificate.
    QStringList yollar {};
    // Deal ids of the deal-site checks, in order.
    QStringList dealIdleri {};
    // Msisdn, KeyText, ConfirmSale of each mobile-operator request.
    QList<QStringList> katilimlar {};
};

// GoogleTest finds this overload through the argument's type and prints the case by its name
// instead of dumping its bytes.
void PrintTo(const OnKontrolDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class OrtakOnKontrolu : public OrtakSatisFixture,
                        public ::testing::WithParamInterface<OnKontrolDurumu>
{
};

TEST_P(OrtakOnKontrolu, ChecksTheCodeAsTypedWithThePartnerAndStopsOnItsRefusal)
{
    const OnKontrolDurumu &d = GetParam();
    // Noted before anything is registered, so the rows are removed even if an assertion ends the
    // test early.
    kodKaldir(d.kod);
    // The row has to exist before the code is typed, since the campaign lookup runs when the code
    // box is left.
    if (d.kayitliKampanya)
        db.execute(u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, ISUSED) "
                   "VALUES (282, ?, ?, 0)"_s,
            {*d.kayitliKampanya, d.kod});
    simulator().setScript(d.script);
    ortakBagla(d.guvenilir);
    MainState &s = state();
    // A campaign chosen beforehand makes the three outcomes distinct: it stays 3 after a refusal,
    // changes to the code's campaign on success and is empty when the code is not found.
    s.secim.kampanyaId = 3;

    kodGir(d.webServis, d.kod);

    const QStringList shown = messages();
    if (d.onEk) {
        // Must be fatal, because the loop uses the positions of shown to index d.mesajlar.
        ASSERT_EQ(shown.size(), d.mesajlar.size()) << shown.join(u'\n').toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(d.mesajlar[i])) << shown[i].toStdString();
    } else {
        EXPECT_EQ(shown, d.mesajlar);
    }
    EXPECT_EQ(s.secim.cbWebServis, d.webServisSonra);
    EXPECT_EQ(s.secim.kampanyaId, d.kampanya);
    for (const auto &[campaign, rows] : d.satirlar)
        EXPECT_EQ(codeRows(campaign, d.kod), rows) << "campaign " << campaign;

    // Fixes number and order of all requests, so the loops below, which pass when they have
    // nothing to visit, can't hide a missing one.
    EXPECT_EQ(yollar(), d.yollar);
    QStringList dealIds;
    for (const QJsonObject &check : requests(CheckPath)) {
        dealIds << parametre(check, u"dealID"_s);
        EXPECT_EQ(parametre(check, u"orderCode"_s), d.kod);
    }
    EXPECT_EQ(dealIds, d.dealIdleri);
    QList<QStringList> calls;
    for (const QJsonObject &call : requests(ProdPath))
        calls << katilim(call);
    EXPECT_EQ(calls, d.katilimlar);
    // The code must reach the miles service as typed, together with the portal number, and in a
    // query of exactly two parameters.
    for (const QJsonObject &miles : requests(MilesPath)) {
        EXPECT_EQ(miles.value(u"scheme"_s).toString(), u"https"_s);
        EXPECT_EQ(miles.value(u"method"_s).toString(), u"GET"_s);
        EXPECT_EQ(miles.value(u"contentType"_s).toString(), u"application/x-www-form-urlencoded"_s);
        EXPECT_EQ(query(miles),
            (QList<QPair<QString, QString>> {{u"portalid"_s, u"282"_s}, {u"tk"_s, d.kod}}));
    }
}

// The first ten characters travel as Msisdn and the rest as KeyText: 5550001111 and QW12ER34.
const QString telekomKodu = u"5550001111QW12ER34"_s;

// The short code 53212 is still sent, all of it as Msisdn with an empty KeyText, and the
// operator's answer 6 refuses it. A failed deal-site login stops before the first check request.
// With partner 2, a code that starts with capital TK goes to the miles service, whose answer is
// only shown: the campaign lookup follows after a success and after an error alike, so TKSATIS3
// yields two messages. The lower-case tksatis1 makes no request. 3100005 ends under campaign 31
// without asking the deal site, though the script would accept it.
INSTANTIATE_TEST_SUITE_P(Ortaklar, OrtakOnKontrolu,
    ::testing::Values(OnKontrolDurumu {.ad = "DealSiteFirstDeal",
                          .webServis = 1,
                          .kod = u"YKS-3101"_s,
                          .script = dealCheck(u"119307/YKS-3101"_s),
                          .webServisSonra = 1,
                          .kampanya = 31,
                          .satirlar = {{31, 1}, {37, 0}},
                          .yollar = {LoginPath, CheckPath},
                          .dealIdleri = {u"119307"_s}},
        OnKontrolDurumu {.ad = "DealSiteSecondDealAfterARefusal",
            .webServis = 1,
            .kod = u"YKS-3701"_s,
            .script = dealCheck(u"120111/YKS-3701"_s),
            .mesajlar = {Refused204},
            .webServisSonra = 1,
            .kampanya = 37,
            .satirlar = {{31, 0}, {37, 1}},
            .yollar = {LoginPath, CheckPath, CheckPath},
            .dealIdleri = {u"119307"_s, u"120111"_s}},
        OnKontrolDurumu {.ad = "DealSiteRefusesOnBothDeals",
            .webServis = 1,
            .kod = u"YKS-3102"_s,
            .script = dealCheck(u"119307/BASKA"_s, u"-203"_s),
            .mesajlar = {Refused203, Refused203},
            .webServisSonra = 2,
            .kampanya = 3,
            .satirlar = {{31, 0}, {37, 0}},
            .yollar = {LoginPath, CheckPath, CheckPath},
            .dealIdleri = {u"119307"_s, u"120111"_s}},
        OnKontrolDurumu {.ad = "DealSiteLoginFails",
            .webServis = 1,
            .kod = u"YKS-3103"_s,
            .script = fault(u"login"_s, u"http-500"_s),
            .mesajlar = {Baglanti500},
            .webServisSonra = 2,
            .kampanya = 3,
            .satirlar = {{31, 0}, {37, 0}},
            .yollar = {LoginPath}},
        OnKontrolDurumu {.ad = "DealSiteUntrustedCertificate",
            .webServis = 1,
            .kod = u"YKS-3104"_s,
            .script = dealCheck(u"119307/YKS-3104"_s),
            .guvenilir = false,
            .mesajlar = {BaglantiYok},
            .onEk = true,
            .webServisSonra = 2,
            .kampanya = 3,
            .satirlar = {{31, 0}, {37, 0}}},
        OnKontrolDurumu {.ad = "MobileOperatorAccepts",
            .webServis = 0,
            .kod = telekomKodu,
            .script = participation(telekomKodu, 16),
            .mesajlar = {telekomKodu + u" eklendi"_s},
            .webServisSonra = 0,
            .kampanya = 75,
            .satirlar = {{75, 1}},
            .yollar = {ProdPath},
            .katilimlar = {{u"5550001111"_s, u"QW12ER34"_s, u"1"_s}}},
        OnKontrolDurumu {.ad = "MobileOperatorPasswordUsed",
            .webServis = 0,
            .kod = u"5550001112QW12ER35"_s,
            .script = participation(u"5550001112QW12ER35"_s, 14),
            .mesajlar = {u"14: Şifre kullanılmış, aynı şifre bilgisi ile daha önce indirim işlemi "
                         "gerçekleştirilmiş."_s},
            .webServisSonra = 2,
            .kampanya = 3,
            .satirlar = {{75, 0}},
            .yollar = {ProdPath},
            .katilimlar = {{u"5550001112"_s, u"QW12ER35"_s, u"1"_s}}},
        OnKontrolDurumu {.ad = "MobileOperatorShortCode",
            .webServis = 0,
            .kod = u"53212"_s,
            .script = participation(telekomKodu, 16),
            .mesajlar = {u"6: Firma , cep telefonu ve şifre bilgileri eşleşmiyor. Bu cep "
                         "telefonuna bu firmanın indiriminden yararlanması için bu şifre "
                         "verilmemiş."_s},
            .webServisSonra = 2,
            .kampanya = 3,
            .satirlar = {{75, 0}},
            .yollar = {ProdPath},
            .katilimlar = {{u"53212"_s, QString(), u"1"_s}}},
        OnKontrolDurumu {.ad = "MobileOperatorUntrustedCertificate",
            .webServis = 0,
            .kod = u"5550001113QW12ER36"_s,
            .script = participation(u"5550001113QW12ER36"_s, 16),
            .guvenilir = false,
            .mesajlar = {BaglantiYok},
            .onEk = true,
            .webServisSonra = 2,
            .kampanya = 3,
            .satirlar = {{75, 0}}},
        OnKontrolDurumu {.ad = "NoPartnerChosen",
            .webServis = 2,
            .kod = u"3100005"_s,
            .script = dealCheck(u"119307/3100005"_s),
            .webServisSonra = 2,
            .kampanya = 31,
            .satirlar = {{31, 1}}},
        OnKontrolDurumu {.ad = "AirlineMilesTextShownThenChecked",
            .webServis = 2,
            .kod = u"TKSATIS1"_s,
            .script = {{u"miles"_s,
                QJsonObject {
                    {u"answers"_s, QJsonObject {{u"TKSATIS1"_s, u"Tebrikler, 500 mil"_s}}}}}},
            .kayitliKampanya = 1,
            .mesajlar = {u"Tebrikler, 500 mil"_s},
            .webServisSonra = 2,
            .kampanya = 1,
            .yollar = {MilesPath}},
        OnKontrolDurumu {.ad = "AirlineMilesFailureDoesNotStopTheCheck",
            .webServis = 2,
            .kod = u"TKSATIS2"_s,
            .script = fault(u"miles"_s, u"http-500"_s),
            .kayitliKampanya = 3,
            .mesajlar = {u"Error\r\nHttpError\r\nHTTP 500 Internal Server Error"_s},
            .webServisSonra = 2,
            .kampanya = 3,
            .yollar = {MilesPath}},
        OnKontrolDurumu {.ad = "AirlineMilesUnknownCodeThenNotFound",
            .webServis = 2,
            .kod = u"TKSATIS3"_s,
            .mesajlar = {u"Kod tanımlı değil"_s, Bulunamadi},
            .webServisSonra = 2,
            .kampanya = std::nullopt,
            .yollar = {MilesPath}},
        OnKontrolDurumu {.ad = "AirlineMilesUntrustedCertificate",
            .webServis = 2,
            .kod = u"TKSATIS4"_s,
            .guvenilir = false,
            .mesajlar = {u"Error\r\nTlsError\r\n"_s, Bulunamadi},
            .onEk = true,
            .webServisSonra = 2,
            .kampanya = std::nullopt},
        OnKontrolDurumu {.ad = "LowerCaseTkMakesNoRequest",
            .webServis = 2,
            .kod = u"tksatis1"_s,
            .mesajlar = {Bulunamadi},
            .webServisSonra = 2,
            .kampanya = std::nullopt}),
    [](const auto &info) { return std::string(info.param.ad); });

// ----- telling the partner after the sale is stored -----

struct TamamlamaDurumu
{
    const char *ad {};
    int webServis {};
    QString kod {};
    QJsonObject script {};
    // The cashier picks this partner after the check.
    std::optional<int> sonraSecilen {};
    // The park campaign the installation gives the second deal's codes.
    std::optional<int> ikinciFirsatKampanyasi {};
    // What the partner answers while the sale is stored; the check's script when empty.
    QJsonObject tamamlamaScript {};
    // Compared twice: with the selection after the check and with the campaign stored in the
    // reservation.
    int kampanya {};
    // Messages of the check, then of the completion.
    QStringList mesajlar {};
    // Requests made by the completion.
    QStringList yollar {};
    // ConfirmSale is 2 here, while the check before the sale sends 1, so the two calls can be told
    // apart.
    QList<QStringList> katilimlar {};
    // The code's ISUSED afterwards, -1 without a row of the campaign.
    int kullanildi {};
};

void PrintTo(const TamamlamaDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class OrtakTamamlamaSatisi : public OrtakSatisFixture,
                             public ::testing::WithParamInterface<TamamlamaDurumu>
{
};

TEST_P(OrtakTamamlamaSatisi, RedeemsOnlyACodeTheStoredSaleUsedAndKeepsTheSaleWhateverThePartnerSays)
{
    const TamamlamaDurumu &d = GetParam();
    // These codes get their row from the check in this test and must be taken out again. The
    // others, such as 3100008, are left in place.
    if (d.kod.startsWith(u"YKS-"_s) || d.kod.startsWith(u"555"_s))
        kodKaldir(d.kod);
    simulator().setScript(d.script);
    // Has to come before ortakBagla(), which reads the settings once while building the services.
    // It moves codes of deal 120111 from campaign 37 to the given one.
    if (d.ikinciFirsatKampanyasi)
        portalAyari(
            u"Kuponix DealID:120111 CampaignId"_s, QString::number(*d.ikinciFirsatKampanyasi));
    ortakBagla();
    kodGir(d.webServis, d.kod);
    // Fatal, because a sale under another campaign would make the later comparisons meaningless.
    ASSERT_EQ(state().secim.kampanyaId, d.kampanya) << messages().join(u'\n').toStdString();
    // The partner is changed without entering the code again, so the completion meets a code that
    // this partner never checked.
    if (d.sonraSecilen)
        kod().setWebServis(*d.sonraSecilen);
    biletEkleVeOde();
    // The helper's own fatal assertion doesn't end this test.
    if (HasFatalFailure())
        return;
    // Drops the login and check requests, so the list compared below belongs to the completion.
    // Messages are not cleared, which is why d.mesajlar starts with those of the check.
    simulator().clearJournal();
    if (!d.tamamlamaScript.isEmpty())
        simulator().setScript(d.tamamlamaScript);

    // Must succeed in the two failure cases as well: the partner is told after the sale is stored,
    // and its error only adds a message.
    ASSERT_TRUE(tamamlama().CompleteSale()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(messages(), d.mesajlar);
    EXPECT_TRUE(state().FRezOlusturudu);
    // The id under which the reservation is read back; the queries below rely on it being set.
    const int op = state().LastOperationId;
    ASSERT_GT(op, 0);
    EXPECT_EQ(
        deger(u"SELECT CAMPAIGNCODE FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}).toString(),
        d.kod);
    EXPECT_EQ(deger(u"SELECT CAMPAIGNID FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}).toInt(),
        d.kampanya);
    const QVariant kullanildi
        = deger(u"SELECT ISUSED FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CAMPAIGNID = ? AND CODE = ?"_s,
            {d.kampanya, d.kod});
    // Keeps "no row" (-1) apart from "row present but unused" (0). TTELEKOM and YAZ25 have no row
    // under their campaign.
    EXPECT_EQ(kullanildi.isValid() ? kullanildi.toInt() : -1, d.kullanildi);

    EXPECT_EQ(yollar(), d.yollar);
    for (const QJsonObject &redeem : requests(RedeemPath)) {
        // The deal site books every redemption on the first deal.
        EXPECT_EQ(parametre(redeem, u"dealID"_s), u"119307"_s);
        EXPECT_EQ(parametre(redeem, u"orderCode"_s), d.kod);
        // The token of the login made during the check. No login path appears among the
        // completion's requests, so the redemption has to reuse that session.
        EXPECT_EQ(parametre(redeem, u"authKey"_s), u"sim-token"_s);
    }
    QList<QStringList> calls;
    for (const QJsonObject &call : requests(ProdPath))
        calls << katilim(call);
    EXPECT_EQ(calls, d.katilimlar);
}

// Splits into 5550002222 and AS12DF34. The completion must send the same two parts that the check
// did.
const QString satisTelekomKodu = u"5550002222AS12DF34"_s;

// YKS-3711 is accepted by deal 120111 and stored under campaign 37, yet its redemption names
// 119307. The two failure cases still expect the code as used and the sale as stored. Where the
// partner is chosen after the check, no request may go out: TTELEKOM and YAZ25 are general codes,
// and 3100009 belongs to campaign 31 while the mobile operator is selected. 3100009 is marked as
// used all the same, because that depends on the sale and not on the partner.
INSTANTIATE_TEST_SUITE_P(Ortaklar, OrtakTamamlamaSatisi,
    ::testing::Values(TamamlamaDurumu {.ad = "DealSiteFirstDeal",
                          .webServis = 1,
                          .kod = u"YKS-3111"_s,
                          .script = dealCheck(u"119307/YKS-3111"_s),
                          .kampanya = 31,
                          .yollar = {RedeemPath},
                          .kullanildi = 1},
        TamamlamaDurumu {.ad = "DealSiteSecondDeal",
            .webServis = 1,
            .kod = u"YKS-3711"_s,
            .script = dealCheck(u"120111/YKS-3711"_s),
            .kampanya = 37,
            .mesajlar = {Refused204},
            .yollar = {RedeemPath},
            .kullanildi = 1},
        TamamlamaDurumu {.ad = "SecondDealUnderTheInstallationsCampaign",
            .webServis = 1,
            .kod = u"YKS-3712"_s,
            .script = dealCheck(u"120111/YKS-3712"_s),
            .ikinciFirsatKampanyasi = 1,
            .kampanya = 1,
            .mesajlar = {Refused204},
            .yollar = {RedeemPath},
            .kullanildi = 1},
        TamamlamaDurumu {.ad = "MobileOperatorConfirmsWithTheStoredSplit",
            .webServis = 0,
            .kod = satisTelekomKodu,
            .script = participation(satisTelekomKodu, 16),
            .kampanya = 75,
            .mesajlar = {satisTelekomKodu + u" eklendi"_s},
            .yollar = {ProdPath},
            .katilimlar = {{u"5550002222"_s, u"AS12DF34"_s, u"2"_s}},
            .kullanildi = 1},
        TamamlamaDurumu {.ad = "DealSiteFailsAtRedemption",
            .webServis = 1,
            .kod = u"YKS-3112"_s,
            .script = dealCheck(u"119307/YKS-3112"_s),
            .tamamlamaScript = fault(u"redeem"_s, u"http-500"_s),
            .kampanya = 31,
            .mesajlar = {Baglanti500},
            .yollar = {RedeemPath},
            .kullanildi = 1},
        TamamlamaDurumu {.ad = "MobileOperatorFailsAtRedemption",
            .webServis = 0,
            .kod = u"5550002223AS12DF35"_s,
            .script = participation(u"5550002223AS12DF35"_s, 16),
            .tamamlamaScript = fault(u"participation"_s, u"soap-fault"_s),
            .kampanya = 75,
            .mesajlar = {u"5550002223AS12DF35 eklendi"_s,
                u"Kampanya servisi hata döndü: Sunucu geçici olarak hizmet veremiyor"_s},
            .yollar = {ProdPath},
            .katilimlar = {{u"5550002223"_s, u"AS12DF35"_s, u"2"_s}},
            .kullanildi = 1},
        TamamlamaDurumu {.ad = "GeneralCodeIsNoPartnerCode",
            .webServis = 2,
            .kod = u"TTELEKOM"_s,
            .sonraSecilen = 0,
            .kampanya = 75,
            .kullanildi = -1},
        TamamlamaDurumu {.ad = "GeneralCodeUnderTheDealSite",
            .webServis = 2,
            .kod = u"YAZ25"_s,
            .sonraSecilen = 1,
            .kampanya = 1,
            .kullanildi = -1},
        TamamlamaDurumu {.ad = "DealSiteCodeUnderTheMobileOperator",
            .webServis = 2,
            .kod = u"3100009"_s,
            .sonraSecilen = 0,
            .kampanya = 31,
            .kullanildi = 1},
        TamamlamaDurumu {.ad = "NoPartnerChosen",
            .webServis = 2,
            .kod = u"3100008"_s,
            .kampanya = 31,
            .kullanildi = 1}),
    [](const auto &info) { return std::string(info.param.ad); });
