/*
 * Checks what a typed campaign code does to the sale: which campaign, person limits, agency and
 * open account it sets, and which messages and questions it raises. A case usually prepares rows
 * in the demo park, fills the selection with earlier values, types the code and then leaves the
 * box, which starts the check. The results are read from the shared selection state and from the
 * prompt, which records messages and questions and hands out queued answers. Tables of cases cover
 * codes, database errors and partner services; single tests cover the waiting check, the limits in
 * the basket and the clearing of a sale.
 */
#include "SaleFixture.h"

#include "app/MainState.h"
#include "booth/KisiTipi.h"
#include "data/SqlDialect.h"
#include "support/BoothClockSql.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString acikHesapSorusu
    = u"Satış Kampanya Kodunun Bağlı Olduğu Cari Hesaba Açık Hesap Olarak İşlensin mi?"_s;
const QString bulunamadi = u"Kampanya kodu bulunamadı!"_s;
const QString birdenFazla
    = u"Kampanya Kodu Birden Fazla Kampanya da var. Lütfen Kampanyayı Seçiniz."_s;
const QString ortakYok = u"Kampanya ortağı servisleri bağlı değil: kod ortakla kontrol edilemez."_s;

// The sale page with a code check; rows a case adds to the park are taken out again after it.
class KampanyaKoduTest : public SaleFixture
{
protected:
    KampanyaKoduKontrol &kod() { return satis().kod; }
    // A state that the check must overwrite or keep, as each case says.
    void oncekiDurum()
    {
        SatisSecimleri &c = state().secim;
        // Campaign 5 belongs to none of the codes used in these tests, so finding it afterwards
        // means that the check left the campaign alone.
        c.kampanyaId = 5;
        c.kampanyaLimitleri = true;
        c.kampanyaMinKisi = 7;
        c.kampanyaMaxKisi = 9;
    }
};

// ----- statements as the park's server runs them -----

TEST(KampanyaKoduSorgulari, TSqlTextsKeepTheParksWordingWithTheCodeBound)
{
    // The code is a ? in each statement, while the portal and campaign ids are written in as
    // numbers. The campaign query holds two ?, one for single-use codes and one for the campaign's
    // own code, so the code has to be bound twice. Campaigns 31 and 37 are searched together;
    // campaign 75 is searched alone and also returns the two parts of its code.
    const SqlDialect t(SqlDialect::Kind::TSql);
    const struct
    {
        QString actual;
        QString expected;
    } cases[] = {
        {KampanyaKoduKontrol::tekKullanimlikKodSorgusu(t),
            u"SELECT ID FROM [PACKAGETOUR_CAMPAIGN_CODE] WITH (nolock) WHERE ISNULL(ISUSED,0) =0 "
            "AND CODE=?"_s},
        {KampanyaKoduKontrol::kampanyaSorgusu(t, 282),
            u"SELECT TOP 1 CC.[ID], C.[ID] as [CAMPAIGNID], CC.[ISUSED], ISNULL(C.MAXPAX,0) "
            u"MAXPAX, "
            "C.PORTALSELLERID FROM [PACKAGETOUR_CAMPAIGN] C WITH(NOLOCK) LEFT JOIN "
            "[PACKAGETOUR_CAMPAIGN_CODE] CC ON C.ID = CC.CAMPAIGNID WHERE C.PORTALID = 282 AND ( "
            "(CC.CODE = ? AND ISNULL(CC.ISUSED,0)=0) OR C.CODE = ? ) AND C.[ISDELETED] = 0 AND "
            "(C.SELLFROM <= GETDATE() OR C.SELLFROM IS NULL) AND (C.SELLTO >= GETDATE() OR "
            "C.SELLTO IS NULL)"_s},
        {KampanyaKoduKontrol::ortakKoduSorgusu(t, 31, {31, 37}),
            u"SELECT TOP 1 ID FROM PACKAGETOUR_CAMPAIGN_CODE PCC WITH(NOLOCK) WHERE CAMPAIGNID IN "
            "(31,37) AND ISUSED=1 AND CODE=?"_s},
        {KampanyaKoduKontrol::ortakKoduSorgusu(t, 75, {75}),
            u"SELECT TOP 1 ID,LEFT(CODE,10) GSM, RIGHT(CODE,8) SIFRE  FROM "
            "PACKAGETOUR_CAMPAIGN_CODE PCC WITH(NOLOCK) WHERE CAMPAIGNID=75 AND ISUSED=1 AND "
            "CODE=?"_s},
        {t.procedureCall(
             u"SP_PORTAL_TOUR_USECAMPAIGN"_s, {u"@PORTALID"_s, u"@CODE"_s, u"@SESSION"_s}),
            u"SET NOCOUNT ON; EXEC [SP_PORTAL_TOUR_USECAMPAIGN] @PORTALID=?, @CODE=?, "
            "@SESSION=?"_s},
    };
    // The expected texts use GETDATE() as the server would; they pass through withBoothClock
    // before the comparison, so they are to be kept in the server's wording.
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, withBoothClock(c.expected));
}

TEST(KampanyaKoduSorgulari, TheMobileOperatorCodeSplitsIntoTenAndEight)
{
    // The first ten characters go to gsm and the next eight to sifre. With 20 characters the
    // closing XY belongs to neither; with 12 sifre gets just AB; with 5 everything goes to gsm and
    // sifre is empty. QString treats null and empty as equal, so {} matches both.
    const struct
    {
        QString kod, gsm, sifre;
    } cases[] = {
        {u"5321234567AB12CD31"_s, u"5321234567"_s, u"AB12CD31"_s},
        {u"5321234567AB12CD31XY"_s, u"5321234567"_s, u"AB12CD31"_s},
        {u"53212"_s, u"53212"_s, {}},
        {u"5321234567AB"_s, u"5321234567"_s, u"AB"_s},
        {{}, {}, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KampanyaKoduKontrol::gsm(c.kod), c.gsm) << c.kod.toStdString();
        EXPECT_EQ(KampanyaKoduKontrol::sifre(c.kod), c.sifre) << c.kod.toStdString();
    }
}

// ----- the check against the demo park's campaigns -----

struct KontrolDurumu
{
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters, digits and underscores. The cases use designated initialisers, which must follow
    // the order of these fields.
    const char *ad {};
    QString kod {};
    // SQL that adds what the case needs to the park, with geriAl as the SQL that takes it out
    // again. Both stay empty when the demo park already has the code.
    QString hazirlik {};
    QString geriAl {};
    // Answers for the yes or no questions, in the order they are asked. The test also expects the
    // queue to be empty at the end, so an answer too many fails the case.
    QList<bool> cevaplar {};
    // The agency already chosen before the code is checked; acente further down is the one
    // expected afterwards.
    std::optional<int> secilmisAcente {};
    // What the check leaves.
    QStringList mesajlar {};
    QStringList sorular {};
    // The campaign chosen: one of these ids; none when empty.
    QList<int> kampanyalar {};
    bool listeAcik = false;
    // When false, the test expects both limits to be 0, which shows that the earlier 7 and 9 were
    // wiped and not just switched off.
    bool limitler = true;
    // Limits in force: these, or what the procedure answers for the code when not given.
    std::optional<int> minKisi {};
    std::optional<int> maxKisi {};
    bool acikHesap = false;
    std::optional<int> acente {};
    // The code box afterwards; the code typed when null.
    std::optional<QString> kodSonra {};
};

// GoogleTest finds this through the namespace of the type and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const KontrolDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class KampanyaKoduKontrolu : public KampanyaKoduTest,
                             public ::testing::WithParamInterface<KontrolDurumu>
{
};

TEST_P(KampanyaKoduKontrolu, SetsTheCampaignLimitsAndAccountAsTheDatabaseAnswers)
{
    const KontrolDurumu &d = GetParam();
    hazirla(d.hazirlik, d.geriAl);
    MainState &s = state();
    // The earlier values go in before the agency of the case, and all of it before the code is
    // typed, so that the check meets a selection that is already in use.
    oncekiDurum();
    s.secim.acenteId = d.secilmisAcente;
    for (bool cevap : d.cevaplar)
        booth.prompt.answers << cevap;
    int beklenenMin = 0;
    int beklenenMax = 0;
    if (d.limitler) {
        // The procedure itself is asked for the limits, so the expected numbers follow the demo
        // data. A number given in the case wins: AILE4 expects 3 and 4 whatever is answered here,
        // while TTELEKOM fixes only the maximum of 1 and takes the minimum from this row.
        QSqlQuery limit = s.connections.DB.execute(
            u"SELECT MINPAX, MAXPAX FROM sp_portal_tour_usecampaign(portalid => 282, code => ?, "
            "session => ?)"_s,
            {d.kod, s.FSession});
        // Without a row there would be no values to read, so the test stops here.
        ASSERT_TRUE(limit.next());
        beklenenMin = d.minKisi.value_or(limit.value(0).toInt());
        beklenenMax = d.maxKisi.value_or(limit.value(1).toInt());
    }
    // Setting the code only fills the box; the check runs when the box is left.
    satis().setKampanyaKodu(d.kod);
    kod().txtKampanyaExit();

    const SatisSecimleri &c = s.secim;
    EXPECT_EQ(messages(), d.mesajlar);
    EXPECT_EQ(booth.prompt.questions, d.sorular);
    // An answer left over means that an expected question was never asked.
    EXPECT_TRUE(booth.prompt.answers.isEmpty());
    if (d.kampanyalar.isEmpty()) {
        // The streamed value is evaluated only when the check fails, which is just when the
        // optional holds a campaign, so reading it here is allowed.
        EXPECT_FALSE(c.kampanyaId.has_value()) << *c.kampanyaId;
    } else {
        ASSERT_TRUE(c.kampanyaId.has_value());
        // A code shared by two campaigns may leave either of them chosen, so the case lists both
        // ids.
        EXPECT_TRUE(d.kampanyalar.contains(*c.kampanyaId)) << *c.kampanyaId;
    }
    EXPECT_EQ(c.kampanyaEnabled, d.listeAcik);
    EXPECT_EQ(c.kampanyaLimitleri, d.limitler);
    EXPECT_EQ(c.kampanyaMinKisi, beklenenMin);
    EXPECT_EQ(c.kampanyaMaxKisi, beklenenMax);
    EXPECT_EQ(s.acikHesapmi, d.acikHesap);
    EXPECT_EQ(c.acenteId, d.acente);
    // A code that is found stays in the box. One that is not found is emptied, which the cases
    // give as an empty QString; a case that says nothing expects the typed code.
    EXPECT_EQ(c.kampanyaKodu, d.kodSonra.value_or(d.kod));
    EXPECT_EQ(c.cbWebServis, KampanyaKoduKontrol::servisYok);
    EXPECT_FALSE(c.KampanyaKontrolBekliyor);
}

// One row has ISUSED 0 and the other NULL. Both count as unused, so the code really stands for two
// campaigns at once.
const QString ikiKampanya
    = u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, ISUSED) "
      "VALUES (282, 1, 'IKILI', 0), (282, 3, 'IKILI', NULL)"_s;
const QString ikiKampanyaGeriAl = u"DELETE FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CODE = 'IKILI'"_s;

// Cases that name no campaign expect none. The used-code case is the mixed one: the procedure
// still sets limits and the code stays in the box, but no campaign is chosen. For the account
// campaign, yes sets agency 501 and the open account, and no leaves both unset. With agency 502
// already chosen, no keeps 502 and the account stays open, because an agency alone is enough for
// that, as the case with 503 and no question shows.
INSTANTIATE_TEST_SUITE_P(Kodlar, KampanyaKoduKontrolu,
    ::testing::Values(KontrolDurumu {.ad = "GeneralCode", .kod = u"YAZ25"_s, .kampanyalar = {1}},
        KontrolDurumu {.ad = "GeneralCodeWithLimits",
            .kod = u"AILE4"_s,
            .kampanyalar = {3},
            .minKisi = 3,
            .maxKisi = 4},
        KontrolDurumu {.ad = "SingleUseCode",
            .kod = u"OKUL-0002"_s,
            .kampanyalar = {2},
            .minKisi = 10,
            .maxKisi = 40},
        KontrolDurumu {.ad = "MobileOperatorsGeneralCode",
            .kod = u"TTELEKOM"_s,
            .kampanyalar = {75},
            .maxKisi = 1},
        KontrolDurumu {.ad = "UsedSingleUseCode",
            .kod = u"OKUL-0001"_s,
            .mesajlar = {bulunamadi},
            .limitler = false,
            .kodSonra = QString()},
        KontrolDurumu {.ad = "LowerCaseIsAnotherCode",
            .kod = u"yaz25"_s,
            .mesajlar = {bulunamadi},
            .limitler = false,
            .kodSonra = QString()},
        KontrolDurumu {.ad = "QuotesStayInsideTheCode",
            .kod = u"YAZ25' OR ''='"_s,
            .mesajlar = {bulunamadi},
            .limitler = false,
            .kodSonra = QString()},
        KontrolDurumu {.ad = "BlanksAreKept",
            .kod = u" YAZ25"_s,
            .mesajlar = {bulunamadi},
            .limitler = false,
            .kodSonra = QString()},
        KontrolDurumu {.ad = "TurkishLettersAndAQuote",
            .kod = u"ÇİĞ'ÜŞÖ-ı"_s,
            .hazirlik = u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, "
                        "ISUSED) VALUES (282, 3, 'ÇİĞ''ÜŞÖ-ı', 0)"_s,
            .geriAl = u"DELETE FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CODE = 'ÇİĞ''ÜŞÖ-ı'"_s,
            .kampanyalar = {3},
            .minKisi = 3,
            .maxKisi = 4},
        KontrolDurumu {.ad = "CodeOfTwoCampaignsAsksForAChoice",
            .kod = u"IKILI"_s,
            .hazirlik = ikiKampanya,
            .geriAl = ikiKampanyaGeriAl,
            .mesajlar = {birdenFazla},
            .kampanyalar = {1, 3},
            .listeAcik = true},
        KontrolDurumu {.ad = "GeneralCodeOfACampaignWithAUsedCode",
            .kod = u"YAZ25"_s,
            .hazirlik = u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, "
                        "ISUSED) VALUES (282, 1, 'YAZ-KULLANILDI', 1)"_s,
            .geriAl = u"DELETE FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CODE = 'YAZ-KULLANILDI'"_s,
            .mesajlar = {u"Bu kampanya kodu daha önce kullanılmış!"_s}},
        KontrolDurumu {.ad = "AccountCampaignYes",
            .kod = u"GZG-1001"_s,
            .cevaplar = {true},
            .sorular = {acikHesapSorusu},
            .kampanyalar = {4},
            .acikHesap = true,
            .acente = 501},
        KontrolDurumu {.ad = "AccountCampaignNo",
            .kod = u"GZG-1002"_s,
            .cevaplar = {false},
            .sorular = {acikHesapSorusu},
            .kampanyalar = {4}},
        KontrolDurumu {.ad = "AccountCampaignNoWithAnAgencyChosen",
            .kod = u"GZG-1003"_s,
            .cevaplar = {false},
            .secilmisAcente = 502,
            .sorular = {acikHesapSorusu},
            .kampanyalar = {4},
            .acikHesap = true,
            .acente = 502},
        KontrolDurumu {.ad = "AnAgencyWithoutAnAccountCampaign",
            .kod = u"YAZ25"_s,
            .secilmisAcente = 503,
            .kampanyalar = {1},
            .acikHesap = true,
            .acente = 503}),
    [](const auto &info) { return std::string(info.param.ad); });

TEST_F(KampanyaKoduTest, TheCampaignNameComesFromTheListAndGoesIntoEveryLineAndItsPrice)
{
    MainState &s = state();
    satis().setKampanyaKodu(u"AILE4"_s);
    // The check has to run before the ticket is added, because the line takes the campaign's id,
    // code and name from the selection. The price shows it too: 380 instead of the 450 of a sale
    // without a campaign.
    kod().txtKampanyaExit();
    EXPECT_EQ(s.secim.kampanyaAdi, u"Aile Paketi"_s);
    ekle(4901, KisiTipi::Yetiskin);
    ASSERT_EQ(s.TSepet.size(), 1);
    EXPECT_EQ(s.TSepet[0].KAMPANYAID, 3);
    EXPECT_EQ(s.TSepet[0].KAMPANYAKODU, u"AILE4"_s);
    EXPECT_EQ(s.TSepet[0].KAMPANYAADI, u"Aile Paketi"_s);
    EXPECT_DOUBLE_EQ(s.TSepet[0].FIYAT, 380);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
}

TEST_F(KampanyaKoduTest, LeavingAnEmptyCodeBoxOnlyEmptiesTheCampaign)
{
    MainState &s = state();
    oncekiDurum();
    // -1 means that the origin is not chosen yet. An empty box is dealt with before the origin is
    // asked for, so there is neither a message nor a waiting check.
    s.secim.misafir = -1;
    kod().txtKampanyaExit();
    EXPECT_FALSE(s.secim.kampanyaId.has_value());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(s.secim.KampanyaKontrolBekliyor);
    // Nothing else was checked: the limits stay as they were.
    EXPECT_TRUE(s.secim.kampanyaLimitleri);
    EXPECT_EQ(s.secim.kampanyaMaxKisi, 9);
}

// ----- a code typed before the origin was chosen -----

TEST_F(KampanyaKoduTest, ACodeBeforeTheOriginIsCheckedByEveryLaterOriginChange)
{
    MainState &s = state();
    // With no origin the check cannot run. It asks for the origin, sets the waiting flag and
    // leaves the limits off until the origin is chosen.
    s.secim.misafir = -1;
    satis().setKampanyaKodu(u"AILE4"_s);
    kod().txtKampanyaExit();
    EXPECT_EQ(messages(), QStringList {u"Lütfen misafiniz yerli mi yabancı mı seçin."_s});
    EXPECT_TRUE(s.secim.KampanyaKontrolBekliyor);
    EXPECT_FALSE(s.secim.kampanyaLimitleri);

    // Choosing the origin runs the waiting check without the box being left again: AILE4 gives
    // campaign 3 with a maximum of 4.
    satis().setMisafir(1);
    EXPECT_EQ(s.secim.kampanyaId, 3);
    EXPECT_EQ(s.secim.kampanyaMaxKisi, 4);
    // A successful check leaves the flag: the next change checks again.
    EXPECT_TRUE(s.secim.KampanyaKontrolBekliyor);
    // Only typed, not left. The next origin change picks up the new code because the flag is still
    // set, and the campaign moves from 3 to 1.
    satis().setKampanyaKodu(u"YAZ25"_s);
    satis().setMisafir(0);
    EXPECT_EQ(s.secim.kampanyaId, 1);
    // The one message is still the request for the origin; neither later check added another.
    EXPECT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
}

TEST_F(KampanyaKoduTest, AFailingCheckAfterTheOriginChangeShowsNothingAndStopsWaiting)
{
    MainState &s = state();
    s.secim.misafir = -1;
    // Campaign 5 is put in place so that the end of the test can tell a silent failure from one
    // that empties the selection.
    oncekiDurum();
    s.secim.cbWebServis = KampanyaKoduKontrol::servisYok;
    satis().setKampanyaKodu(u"YOK-BOYLE-KOD"_s);
    kod().txtKampanyaExit();
    ASSERT_EQ(messages().size(), 1);

    // The waiting check runs and fails. When the box is left with an origin chosen, an unknown
    // code brings a message and empties the box; here neither happens.
    satis().setMisafir(0);
    EXPECT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    EXPECT_FALSE(s.secim.KampanyaKontrolBekliyor);
    // Silent: the code box keeps the code and the campaign is untouched.
    EXPECT_EQ(s.secim.kampanyaKodu, u"YOK-BOYLE-KOD"_s);
    EXPECT_EQ(s.secim.kampanyaId, 5);
    // A valid code is typed now, but the failure took the flag down, so this origin change starts
    // no check and campaign 5 stays.
    satis().setKampanyaKodu(u"AILE4"_s);
    satis().setMisafir(1);
    EXPECT_EQ(s.secim.kampanyaId, 5);
}

TEST_F(KampanyaKoduTest, TheEllipsisButtonChecksWithoutAnOrigin)
{
    MainState &s = state();
    s.secim.misafir = -1;
    satis().setKampanyaKodu(u"AILE4"_s);
    // The button runs the check at once even though the origin is -1, so nothing is asked and no
    // check is left waiting.
    kod().txtKampanyaPropertiesButtonClick();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(s.secim.kampanyaId, 3);
    EXPECT_FALSE(s.secim.KampanyaKontrolBekliyor);
}

// ----- person limits set by a checked code -----

TEST_F(KampanyaKoduTest, AMaximumOfThreeRefusesTheFourthTileButNotThePlusButton)
{
    // Campaign 901 allows 2 to 3 persons. It is taken out again by its id after the test.
    hazirla(u"INSERT INTO PACKAGETOUR_CAMPAIGN (ID, PORTALID, NAME, CODE, TYPE, ISDELETED, MAXPAX, "
            "MINPAX) VALUES (901, 282, 'Üç Kişilik', 'UCKISI', 0, 0, 3, 2)"_s,
        u"DELETE FROM PACKAGETOUR_CAMPAIGN WHERE ID = 901"_s);
    MainState &s = state();
    // Opened after the new row went in, so that the name of campaign 901 can be found for the
    // basket lines.
    satis().katalog.referanslariAc();
    satis().setKampanyaKodu(u"UCKISI"_s);
    kod().txtKampanyaExit();
    ASSERT_EQ(s.secim.kampanyaId, 901);

    ekle(4901, KisiTipi::Yetiskin);
    // One adult is below the minimum of 2, so the step is refused with a message and the basket
    // stays as it is.
    EXPECT_FALSE(satis().btnSatisClick(1));
    EXPECT_EQ(messages(), QStringList {u"Kişi Sayısı Kampanya Min Kişi Sayısından az."_s});
    EXPECT_EQ(s.FUcretliAdet, 2);
    satis().btnSatisClick(0);
    // The message about the minimum is dropped so that the next check sees only the one about the
    // maximum.
    booth.prompt.messages.clear();

    ekle(4901, KisiTipi::Cocuk);
    EXPECT_EQ(s.FUcretliAdet, 3);
    // The counter already stands at the maximum of 3, so this tile adds nothing: the counter keeps
    // its 3 and the two lines still hold one guest each.
    ekle(4901, KisiTipi::Yetiskin);
    EXPECT_EQ(messages(), QStringList {u"Kampanya Kişi Sayısı Tamamlandı."_s});
    EXPECT_EQ(s.FUcretliAdet, 3);
    ASSERT_EQ(s.TSepet.size(), 2);
    EXPECT_EQ(s.TSepet[0].MIKTAR + s.TSepet[1].MIKTAR, 2);
    EXPECT_EQ(s.TSepet[0].KAMPANYAADI, u"Üç Kişilik"_s);

    // The plus button does not look at the maximum: the first line goes from 1 to 2 and the
    // counter from 3 to 4, with no new message. The minimum is now met, so the step that was
    // refused before goes through.
    satis().sepet.arti(0);
    EXPECT_EQ(s.TSepet[0].MIKTAR, 2);
    EXPECT_EQ(s.FUcretliAdet, 4);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(satis().btnSatisClick(1));
}

// ----- database errors -----

struct HataDurumu
{
    const char *ad;
    QString hazirlik;
    QString geriAl;
    QString kod;
    // Text the message contains; the exact text when exact.
    QString mesaj;
    bool exact = false;
    // The campaign left after the error. The test puts 3 in place first, so 3 means that the check
    // never got as far as setting one and 1 means that the fixed procedure had answered.
    std::optional<int> kampanya;
    bool limitler = false;
    // The limits left after the error. The defaults of 0 fit an error in the procedure call, where
    // the earlier 7 and 9 are gone and nothing has replaced them.
    int minKisi = 0;
    int maxKisi = 0;
};

void PrintTo(const HataDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class KampanyaKoduHatasi : public KampanyaKoduTest, public ::testing::WithParamInterface<HataDurumu>
{
};

// The procedure answers for campaign 1 with limits 2 to 5 whatever the code is.
const QString sabitProsedur
    = u"ALTER FUNCTION sp_portal_tour_usecampaign(integer, text, text) RENAME TO "
      "sp_usecampaign_asil; "
      "CREATE FUNCTION sp_portal_tour_usecampaign(portalid integer DEFAULT NULL, code text "
      "DEFAULT NULL, session text DEFAULT NULL) RETURNS TABLE (SUCCESS boolean, CAMPAIGNID "
      "integer, MAXPAX integer, MINPAX integer) LANGUAGE sql AS $$ SELECT true, 1, 5, 2 $$"_s;
// The fixed function is dropped before the original gets its name back, because two functions with
// the same name and argument types cannot exist together.
const QString sabitProsedurGeriAl
    = u"DROP FUNCTION sp_portal_tour_usecampaign(integer, text, text); ALTER FUNCTION "
      "sp_usecampaign_asil(integer, text, text) RENAME TO sp_portal_tour_usecampaign"_s;

TEST_P(KampanyaKoduHatasi, EndsTheCheckAndKeepsWhatTheStepsBeforeSet)
{
    const HataDurumu &d = GetParam();
    hazirla(d.hazirlik, d.geriAl);
    MainState &s = state();
    oncekiDurum();
    // Replaces the 5 of the earlier state, so the error cases start from a campaign that the park
    // really has a code for.
    s.secim.kampanyaId = 3;
    satis().setKampanyaKodu(d.kod);
    kod().txtKampanyaExit();

    // Stops the test when there is no message, since first() below must not be called on an empty
    // list.
    ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    // A database error is matched only by the name of the object it complains about, ignoring
    // case; the check's own message is compared word for word.
    if (d.exact)
        EXPECT_EQ(messages().first(), d.mesaj);
    else
        EXPECT_TRUE(messages().first().contains(d.mesaj, Qt::CaseInsensitive))
            << messages().first().toStdString();
    EXPECT_EQ(s.secim.kampanyaId, d.kampanya);
    EXPECT_EQ(s.secim.kampanyaLimitleri, d.limitler);
    EXPECT_EQ(s.secim.kampanyaMinKisi, d.minKisi);
    EXPECT_EQ(s.secim.kampanyaMaxKisi, d.maxKisi);
    // The typed code stays in the box after an error, so it can be checked again without typing
    // it.
    EXPECT_EQ(s.secim.kampanyaKodu, d.kod);
    EXPECT_FALSE(s.secim.kampanyaEnabled);
}

// Each case lets the check get one step further: the procedure, the count of single-use codes, the
// campaign lookup, and a lookup that works but finds nothing. The later cases need the fixed
// procedure because it reads no table, so a renamed table or column cannot stop it and the error
// comes from the step behind it. They all keep campaign 1 with limits 2 to 5. The undo texts work
// backwards, first the table or column, then the procedure.
INSTANTIATE_TEST_SUITE_P(Veritabani, KampanyaKoduHatasi,
    ::testing::Values(
        HataDurumu {.ad = "ProcedureMissing",
            .hazirlik = u"ALTER FUNCTION sp_portal_tour_usecampaign(integer, text, text) RENAME "
                        "TO sp_usecampaign_yok"_s,
            .geriAl = u"ALTER FUNCTION sp_usecampaign_yok(integer, text, text) RENAME TO "
                      "sp_portal_tour_usecampaign"_s,
            .kod = u"AILE4"_s,
            .mesaj = u"sp_portal_tour_usecampaign"_s,
            .kampanya = 3},
        HataDurumu {.ad = "SingleUseCodeCountFails",
            .hazirlik = sabitProsedur
                + u"; ALTER TABLE PACKAGETOUR_CAMPAIGN_CODE RENAME TO campaign_code_yok"_s,
            .geriAl = u"ALTER TABLE campaign_code_yok RENAME TO PACKAGETOUR_CAMPAIGN_CODE; "_s
                + sabitProsedurGeriAl,
            .kod = u"AILE4"_s,
            .mesaj = u"packagetour_campaign_code"_s,
            .kampanya = 1,
            .limitler = true,
            .minKisi = 2,
            .maxKisi = 5},
        HataDurumu {.ad = "CampaignLookupFails",
            .hazirlik = sabitProsedur
                + u"; ALTER TABLE PACKAGETOUR_CAMPAIGN RENAME COLUMN PORTALSELLERID TO "
                  "SELLER_YOK"_s,
            .geriAl = u"ALTER TABLE PACKAGETOUR_CAMPAIGN RENAME COLUMN SELLER_YOK TO "
                      "PORTALSELLERID; "_s
                + sabitProsedurGeriAl,
            .kod = u"AILE4"_s,
            .mesaj = u"portalsellerid"_s,
            .kampanya = 1,
            .limitler = true,
            .minKisi = 2,
            .maxKisi = 5},
        // Not a failure: the procedure's campaign stays chosen when the lookup finds no row.
        HataDurumu {.ad = "LookupFindsNoRow",
            .hazirlik = sabitProsedur,
            .geriAl = sabitProsedurGeriAl,
            .kod = u"YOK-KOD"_s,
            .mesaj = u"Kampanya Kodu Bulunamadı"_s,
            .exact = true,
            .kampanya = 1,
            .limitler = true,
            .minKisi = 2,
            .maxKisi = 5}),
    [](const auto &info) { return std::string(info.param.ad); });

// ----- the partners (their services play in the partner tests) -----

struct OrtaksizDurumu
{
    const char *ad {};
    // The service chosen before the code is typed; webServisSonra is the one expected after the
    // check.
    int webServis {};
    QString kod {};
    QString hazirlik {};
    QString geriAl {};
    QStringList mesajlar {};
    int webServisSonra {};
    std::optional<int> kampanya {};
};

void PrintTo(const OrtaksizDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class OrtaksizKontrol : public KampanyaKoduTest,
                        public ::testing::WithParamInterface<OrtaksizDurumu>
{
};

TEST_P(OrtaksizKontrol, SaysThatThePartnerServicesAreMissing)
{
    const OrtaksizDurumu &d = GetParam();
    hazirla(d.hazirlik, d.geriAl);
    MainState &s = state();
    // Set beforehand so that a check ending without its partner can be seen to leave the campaign
    // in place.
    s.secim.kampanyaId = 3;
    // The service must be chosen before the box is left, because it decides whether the code goes
    // to a partner.
    kod().setWebServis(d.webServis);
    satis().setKampanyaKodu(d.kod);
    kod().txtKampanyaExit();

    EXPECT_EQ(messages(), d.mesajlar);
    EXPECT_EQ(s.secim.cbWebServis, d.webServisSonra);
    EXPECT_EQ(s.secim.kampanyaId, d.kampanya);
}

// With service 1 the check ends at the missing partner, the service changes to 2 and campaign 3
// stays. With service 2 the code is looked up in the park, where the added row ties it to campaign
// 3, and only the request for the miles code is reported as missing.
INSTANTIATE_TEST_SUITE_P(Ortaklar, OrtaksizKontrol,
    ::testing::Values(OrtaksizDurumu {.ad = "DealSiteChosen",
                          .webServis = 1,
                          .kod = u"3100005"_s,
                          .mesajlar = {ortakYok},
                          .webServisSonra = 2,
                          .kampanya = 3},
        OrtaksizDurumu {.ad = "AirlineMilesCodeIsStillChecked",
            .webServis = 2,
            .kod = u"TKMIL2"_s,
            .hazirlik = u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, "
                        "ISUSED) VALUES (282, 3, 'TKMIL2', 0)"_s,
            .geriAl = u"DELETE FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CODE = 'TKMIL2'"_s,
            .mesajlar = {u"Kampanya ortağı servisleri bağlı değil: mil kodu istenemedi."_s},
            .webServisSonra = 2,
            .kampanya = 3}),
    [](const auto &info) { return std::string(info.param.ad); });

TEST_F(KampanyaKoduTest, RedemptionWithoutAPartnerConnectedIsShown)
{
    // The service and code are written straight into the state, so the redemption step runs alone,
    // without a check that would already have stopped at the missing partner.
    state().secim.cbWebServis = 1;
    state().secim.kampanyaKodu = u"3100001"_s;
    kod().partnerTamamla();
    EXPECT_EQ(messages(),
        QStringList {u"Kampanya ortağı servisleri bağlı değil: kullanılan kod ortağa "
                     "bildirilemedi."_s});
}

// ----- clearing the sale -----

TEST_F(KampanyaKoduTest, ClearingTheSaleForgetsTheCodeAndEverythingItSet)
{
    MainState &s = state();
    satis().setKampanyaKodu(u"3100005"_s);
    kod().txtKampanyaExit();
    ASSERT_EQ(s.secim.kampanyaId, 31);
    // Chosen only after the check: with service 1 in place beforehand, the same code would have
    // ended at the missing partner instead of giving campaign 31.
    kod().setWebServis(1);
    // These fields are given values that differ from a cleared sale, so that each reset below can
    // be seen.
    s.secim.kampanyaEnabled = true;
    s.secim.KampanyaKontrolBekliyor = true;
    s.secim.tePromoCode = u"KUPON"_s;
    s.acikHesapmi = true;
    s.FUcretliAdet = 1;

    // One call has to undo both what the check set and what was put in by hand. A waiting flag
    // left behind would let the next origin change start a check in a new sale, and a leftover
    // counter would use up places under the next campaign's maximum.
    satis().sepet.temizle(false);
    const SatisSecimleri &c = s.secim;
    EXPECT_FALSE(c.kampanyaId.has_value());
    EXPECT_FALSE(c.kampanyaEnabled);
    EXPECT_TRUE(c.kampanyaKodu.isEmpty());
    EXPECT_FALSE(c.kampanyaLimitleri);
    EXPECT_EQ(c.kampanyaMinKisi, 0);
    EXPECT_EQ(c.kampanyaMaxKisi, 0);
    EXPECT_EQ(s.FUcretliAdet, 0);
    EXPECT_EQ(c.cbWebServis, KampanyaKoduKontrol::servisYok);
    EXPECT_FALSE(s.acikHesapmi);
    EXPECT_FALSE(c.KampanyaKontrolBekliyor);
    EXPECT_TRUE(c.tePromoCode.isEmpty());
}

} // namespace
