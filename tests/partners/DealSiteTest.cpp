/*
 * Runs the login, the code check and the redemption of YakalaCo against a scripted simulator and
 * judges them by what they leave behind. A test scripts the simulator, builds the client from
 * settings, mostly logs in with SessionAl() and calls a step. It then compares the simulator's
 * journal, the code rows in the database, the messages shown and the log lines. The authorisation
 * key is read through the static YakalaCo::authKey() and so outlives a single client, while
 * oturumVar() belongs to the instance. The last test needs no simulator and hands XmlCevap its
 * bytes directly.
 */
#include "PartnerFixture.h"

#include "data/NeskError.h"
#include "partners/XmlCevap.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

using Items = QList<QPair<QString, QString>>;

// Keeps the order and any duplicates, so a comparison with a fixed list also fails on an extra,
// missing or moved parameter.
QStringList names(const Items &items)
{
    QStringList list;
    for (const auto &item : items)
        list << item.first;
    return list;
}

// The first match wins. A missing parameter gives a marker instead of an empty string, so it can't
// pass for one that was sent empty.
QString valueOf(const Items &items, const QString &name)
{
    for (const auto &[key, value] : items) {
        if (key == name)
            return value;
    }
    return u"<missing>"_s;
}

// Expected both as the message shown and as a log line of its own, so the wording has to match in
// both places.
const QString Refused204 = u"-204: Fırsata Ait Böyle Bir Order Code Bulunamadı"_s;
const QString Refused203 = u"-203: Order Code Daha Önce Kullanılmış"_s;

} // namespace

using DealSiteTest = PartnerFixture;

TEST_F(DealSiteTest, LoginKeepsTheTokenWithoutQuotesAndSendsTheAccountInOrder)
{
    const struct
    {
        // The third answer has a quote in its middle and must give ab: all quotes go, not just the
        // outer pair. The second has none and stays as it is.
        QString answer;
        QString key;
    } cases[] = {{u"\"tok-1\""_s, u"tok-1"_s}, {u"tok-2"_s, u"tok-2"_s}, {u"\"a\"b\""_s, u"ab"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // One simulator serves all the rounds, and the count of one login below holds only if the
        // earlier rounds are gone from the journal.
        simulator().clearJournal();
        simulator().setScript({{u"login"_s, QJsonObject {{u"answer"_s, c.answer}}}});
        auto yakala = yakalaCo();
        // From the second round on, the static key still holds the previous token, yet a new
        // client must report no session until its own login.
        EXPECT_FALSE(yakala->oturumVar());
        yakala->SessionAl();
        EXPECT_EQ(YakalaCo::authKey(), c.key);
        EXPECT_TRUE(yakala->oturumVar());
        const auto sent = requests(LoginPath);
        ASSERT_EQ(sent.size(), 1);
        // Comparing the whole decoded list fixes names, values and order at once. The password
        // p&ss=1? would fall apart into two parameters if it were sent without encoding, and a
        // bare plus in the e-mail could come back as a space.
        const Items expected {{u"serviceID"_s, u"4711"_s}, {u"servUser"_s, u"gise servis"_s},
            {u"servPass"_s, u"p&ss=1?"_s}, {u"userEmail"_s, u"kasa+1@kavrupol.demo"_s},
            {u"password"_s, u"Şifre 9"_s}};
        EXPECT_EQ(query(sent.first()), expected);
        EXPECT_EQ(sent.first().value(u"method"_s).toString(), u"GET"_s);
        EXPECT_TRUE(sent.first().value(u"body"_s).toString().isEmpty());
    }
}

TEST_F(DealSiteTest, SubDealFlagTravelsUnderBothSpellingsWithTheKeyOfTheLogin)
{
    for (const bool subDeal : {true, false}) {
        SCOPED_TRACE(subDeal);
        simulator().clearJournal();
        // Code and key differ between the rounds (SUB-1 with key-1, then SUB-0 with key-0), so a
        // key kept from the first login would fail the second round.
        const QString code = subDeal ? u"SUB-1"_s : u"SUB-0"_s;
        simulator().setScript({{u"login"_s,
                                   QJsonObject {{u"answer"_s, u"\"key-%1\""_s.arg(subDeal)}}},
            {u"check"_s, QJsonObject {{u"answers"_s, QJsonObject {{u"119307/"_s + code, u"1"_s}}}}},
            {u"redeem"_s, QJsonObject {{u"default"_s, u"1"_s}}}});
        PartnerAyarlari a = ayarlar();
        a.isSubDeal = subDeal;
        auto yakala = yakalaCo(a);
        yakala->SessionAl();
        EXPECT_EQ(yakala->SipKontrol2(code), u"1"_s);
        EXPECT_EQ(yakala->SipTamamla(code), u"1"_s);

        const QString flag = subDeal ? u"True"_s : u"False"_s;
        const auto checks = requests(CheckPath);
        ASSERT_EQ(checks.size(), 1);
        const Items check = query(checks.first());
        // The check spells the flag isSubdeal with a small d. The comparison is case-sensitive, so
        // the two spellings can't be merged without failing here or at the redemption.
        EXPECT_EQ(names(check),
            (QStringList {u"serviceID"_s, u"servUser"_s, u"servPass"_s, u"authKey"_s, u"dealID"_s,
                u"orderCode"_s, u"isSubdeal"_s}));
        EXPECT_EQ(valueOf(check, u"authKey"_s), u"key-%1"_s.arg(subDeal));
        EXPECT_EQ(valueOf(check, u"dealID"_s), u"119307"_s);
        EXPECT_EQ(valueOf(check, u"orderCode"_s), code);
        EXPECT_EQ(valueOf(check, u"isSubdeal"_s), flag);

        const auto redeems = requests(RedeemPath);
        ASSERT_EQ(redeems.size(), 1);
        const Items redeem = query(redeems.first());
        // The same seven parameters in the same order as for the check, except for the capital D
        // in isSubDeal.
        EXPECT_EQ(names(redeem),
            (QStringList {u"serviceID"_s, u"servUser"_s, u"servPass"_s, u"authKey"_s, u"dealID"_s,
                u"orderCode"_s, u"isSubDeal"_s}));
        EXPECT_EQ(valueOf(redeem, u"isSubDeal"_s), flag);
    }
}

struct CheckCase
{
    const char *name;
    QString code;
    // Keyed by deal id and code, as in "119307/A-100". A pair without an entry is answered with
    // the fallback.
    QJsonObject answers;
    QString fallback;
    QString result;
    QStringList messages;
    // A refusal leaves two lines, its text and then "Code:<code> <answer>"; an acceptance leaves
    // just the second kind.
    QStringList log;
    // Counted under campaign 31, where a code accepted by deal 119307 is registered.
    int rowsFirstDeal;
    // Counted under campaign 37, which belongs to deal 120111.
    int rowsSecondDeal;
};

class DealSiteCheckTest : public PartnerFixture, public ::testing::WithParamInterface<CheckCase>
{
};

// The second deal is asked only when the first refuses. For B-200, deal 119307 answers -204, which
// is shown and logged; deal 120111 then answers 1, so the result is 1 and the row lands under
// campaign 37 instead of 31.
TEST_P(DealSiteCheckTest, ChecksBothDealsAndRegistersUnderTheDealsCampaign)
{
    const CheckCase &c = GetParam();
    simulator().setScript(
        {{u"check"_s, QJsonObject {{u"answers"_s, c.answers}, {u"default"_s, c.fallback}}}});
    auto yakala = yakalaCo();
    yakala->SessionAl();
    EXPECT_EQ(yakala->SipKontrol2(c.code), c.result);
    EXPECT_EQ(prompt.messages, c.messages);
    EXPECT_EQ(yakala->mmLog(), c.log);
    EXPECT_EQ(codeRows(31, c.code), c.rowsFirstDeal);
    EXPECT_EQ(codeRows(37, c.code), c.rowsSecondDeal);

    QStringList deals;
    for (const QJsonObject &entry : requests(CheckPath))
        deals << valueOf(query(entry), u"dealID"_s);
    // The expected requests follow from the case: accepted with a row for the first deal means one
    // request, anything else means both. B-200 also ends in 1 but has no row under 31, so both
    // deals are expected.
    EXPECT_EQ(deals,
        c.result == u"1"_s && c.rowsFirstDeal == 1 ? QStringList {u"119307"_s}
                                                   : QStringList({u"119307"_s, u"120111"_s}));
}

// D-400 gets a code without a known text: an empty message is still shown and an empty line logged
// for each deal, so the counts match those of an ordinary refusal. The last code carries an
// apostrophe, Turkish letters, a space and an ampersand through the query string, the log and the
// SQL; a missing escape in one of them changes the answer or the row count.
INSTANTIATE_TEST_SUITE_P(Cases, DealSiteCheckTest,
    ::testing::Values(CheckCase {"FirstDeal", u"A-100"_s, {{u"119307/A-100"_s, u"1"_s}}, u"-204"_s,
                          u"1"_s, {}, {u"Code:A-100 1"_s}, 1, 0},
        CheckCase {"SecondDealAfterRefusal", u"B-200"_s, {{u"120111/B-200"_s, u"1"_s}}, u"-204"_s,
            u"1"_s, {Refused204}, {Refused204, u"Code:B-200 -204"_s, u"Code:B-200 1"_s}, 0, 1},
        CheckCase {"BothRefused", u"C-300"_s, {}, u"-203"_s, u"-203"_s, {Refused203, Refused203},
            {Refused203, u"Code:C-300 -203"_s, Refused203, u"Code:C-300 -203"_s}, 0, 0},
        CheckCase {"CodeWithoutMessage", u"D-400"_s, {}, u"-999"_s, u"-999"_s, {u""_s, u""_s},
            {u""_s, u"Code:D-400 -999"_s, u""_s, u"Code:D-400 -999"_s}, 0, 0},
        CheckCase {"QuoteAndTurkishLetters", u"O'Ğİş ü&1"_s, {{u"119307/O'Ğİş ü&1"_s, u"1"_s}},
            u"-204"_s, u"1"_s, {}, {u"Code:O'Ğİş ü&1 1"_s}, 1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The partner accepts the code both times, so the log grows by a line per check while the
// registration must not add a second row.
TEST_F(DealSiteTest, AValidCodeCheckedTwiceStaysOneRow)
{
    simulator().setScript({{u"check"_s, QJsonObject {{u"default"_s, u"1"_s}}}});
    auto yakala = yakalaCo();
    yakala->SessionAl();
    EXPECT_EQ(yakala->SipKontrol2(u"TWICE-1"_s), u"1"_s);
    EXPECT_EQ(yakala->SipKontrol2(u"TWICE-1"_s), u"1"_s);
    EXPECT_EQ(codeRows(31, u"TWICE-1"_s), 1);
    EXPECT_EQ(yakala->mmLog(), (QStringList {u"Code:TWICE-1 1"_s, u"Code:TWICE-1 1"_s}));
}

TEST_F(DealSiteTest, RedemptionGoesToTheFirstDealAndWritesNothing)
{
    // Redemption answers are keyed by the code alone, without the deal id that the check's answers
    // carry.
    simulator().setScript(
        {{u"redeem"_s, QJsonObject {{u"answers"_s, QJsonObject {{u"E-500"_s, u"OK-7"_s}}}}}});
    auto yakala = yakalaCo();
    yakala->SessionAl();
    // The answer comes back as text, so a value that is no number, such as OK-7, is a valid result
    // here, unlike in the check.
    EXPECT_EQ(yakala->SipTamamla(u"E-500"_s), u"OK-7"_s);
    EXPECT_EQ(yakala->mmLog(), QStringList {u"Code:E-500 OK-7"_s});
    // The code was never checked in this test, so a row under whatever campaign could only come
    // from the redemption.
    EXPECT_EQ(codeRowsAnyCampaign(u"E-500"_s), 0);
    const auto sent = requests(RedeemPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(valueOf(query(sent.first()), u"dealID"_s), u"119307"_s);
    EXPECT_EQ(valueOf(query(sent.first()), u"orderCode"_s), u"E-500"_s);
}

struct FaultCase
{
    const char *name;
    // Names the script entry that gets the fault and also selects the step to run; a value other
    // than login or check runs the redemption.
    QString service;
    QString fault;
    // Only a part of the error text, searched with contains().
    QString expected;
};

class DealSiteFaultTest : public PartnerFixture, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(DealSiteFaultTest, BadAnswerEndsTheStepAndChangesNothing)
{
    const FaultCase &c = GetParam();
    // A working script for the preparatory login, so that a check or redemption fault meets a
    // client with a valid session and the key "before".
    simulator().setScript({{u"login"_s, QJsonObject {{u"answer"_s, u"\"before\""_s}}},
        {u"check"_s, QJsonObject {{u"default"_s, u"1"_s}}}});
    PartnerAyarlari a = ayarlar();
    // Keeps the silent cases short. LoginSilent also looks for "800 ms" in the error text, so the
    // two values must change together.
    a.zamanAsimiMs = 800;
    auto yakala = yakalaCo(a);
    const bool faultyLogin = c.service == u"login"_s;
    if (!faultyLogin)
        yakala->SessionAl();
    // The faulty entry must come last: when a key repeats in a QJsonObject, the later pair
    // replaces the earlier one. The healthy login now answers "after", so an unwanted second login
    // would show up as a changed key.
    simulator().setScript({{u"login"_s, QJsonObject {{u"answer"_s, u"\"after\""_s}}},
        {u"check"_s, QJsonObject {{u"default"_s, u"1"_s}}},
        {c.service,
            QJsonObject {
                {u"default"_s, u"1"_s}, {u"answer"_s, u"\"after\""_s}, {u"fault"_s, c.fault}}}});
    // For the login faults this is whatever an earlier login in the process left behind, which is
    // why the test compares for equality and not with a fixed key.
    const QString keyBefore = YakalaCo::authKey();
    const QString code = u"F-"_s + QString::fromLatin1(c.name);
    try {
        if (faultyLogin)
            yakala->SessionAl();
        else if (c.service == u"check"_s)
            yakala->SipKontrol2(code);
        else
            yakala->SipTamamla(code);
        // FAIL() returns from the test, so the checks after the catch block run only when a
        // NeskError was caught.
        FAIL() << "no error raised";
    } catch (const NeskError &error) {
        EXPECT_TRUE(error.text().contains(c.expected)) << error.text().toStdString();
    }
    EXPECT_EQ(YakalaCo::authKey(), keyBefore);
    // A failed check or redemption keeps the session that was opened before it; a failed login
    // leaves the client without one.
    EXPECT_EQ(yakala->oturumVar(), !faultyLogin);
    EXPECT_EQ(codeRowsAnyCampaign(code), 0);
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'|').toStdString();
    // Even the "Code:..." line is absent, so a step logs its answer only once it has a usable one.
    EXPECT_TRUE(yakala->mmLog().isEmpty());
}

// Only the check has a non-numeric case, because a redemption may answer with free text.
// CheckSilent leaves the duration out of its expected text, while LoginSilent includes it.
INSTANTIATE_TEST_SUITE_P(Cases, DealSiteFaultTest,
    ::testing::Values(FaultCase {"LoginNotXml", u"login"_s, u"not-xml"_s, u"XML değil"_s},
        FaultCase {"LoginEmpty", u"login"_s, u"empty"_s, u"boş cevap"_s},
        FaultCase {"LoginChildren", u"login"_s, u"children"_s, u"alt öğeler"_s},
        FaultCase {
            "LoginHttpError", u"login"_s, u"http-500"_s, u"Bağlantı Kurulamadı. Hata: HTTP 500"_s},
        FaultCase {"LoginSilent", u"login"_s, u"silent"_s, u"Bağlantı Kurulamadı. Hata: 800 ms"_s},
        FaultCase {"CheckNotXml", u"check"_s, u"not-xml"_s, u"XML değil"_s},
        FaultCase {"CheckChildren", u"check"_s, u"children"_s, u"alt öğeler"_s},
        FaultCase {"CheckNonNumeric", u"check"_s, u"non-numeric"_s, u"'tamam'"_s},
        FaultCase {"CheckSilent", u"check"_s, u"silent"_s, u"Bağlantı Kurulamadı. Hata: "_s},
        FaultCase {"RedeemNotXml", u"redeem"_s, u"not-xml"_s, u"XML değil"_s},
        FaultCase {"RedeemHttpError", u"redeem"_s, u"http-500"_s, u"Bağlantı Kurulamadı"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DealSiteTest, AnEmptyAddressNamesItsSettingAndSendsNothing)
{
    const struct
    {
        // A pointer to member lets one loop blank a single address per round and keep the others
        // valid, so the error can only concern that one.
        QString PartnerAyarlari::*address;
        QString key;
        // The check and the redemption run here without a prior login, and the error must still
        // name the missing address.
        std::function<void(YakalaCo &)> step;
    } cases[] = {
        {&PartnerAyarlari::loginUrl, u"Kuponix Login Url"_s, [](YakalaCo &y) { y.SessionAl(); }},
        {&PartnerAyarlari::kodKontrolUrl, u"Kuponix Kode Kontrol Url"_s,
            [](YakalaCo &y) { y.SipKontrol2(u"G-1"_s); }},
        {&PartnerAyarlari::kodKullanimiUrl, u"Kuponix Kod Kullanimi Gonderim Url"_s,
            [](YakalaCo &y) { y.SipTamamla(u"G-1"_s); }},
        {&PartnerAyarlari::telekomProdUrl, u"Turk Telekom Servis Url"_s,
            [](YakalaCo &y) { y.TelekomTamamla(u"5321234567"_s, u"AB12CD34"_s, u"1"_s); }},
        {&PartnerAyarlari::telekomNamespace, u"Turk Telekom Servis Namespace"_s,
            [](YakalaCo &y) { y.TelekomTamamla(u"5321234567"_s, u"AB12CD34"_s, u"1"_s); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        PartnerAyarlari a = ayarlar();
        a.*c.address = QString();
        auto yakala = yakalaCo(a);
        try {
            c.step(*yakala);
            FAIL() << "no error raised";
        } catch (const NeskError &error) {
            EXPECT_TRUE(error.text().contains(u'"' + c.key + u'"')) << error.text().toStdString();
        }
        // The journal is not cleared between rounds, so a request sent in an earlier round would
        // fail here as well.
        EXPECT_TRUE(simulator().journal().isEmpty());
    }
}

TEST(XmlCevapTest, ReadsTheSingleTextOfTheDocumentElement)
{
    EXPECT_EQ(
        XmlCevap::deger(
            "<string xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/\">1</string>"),
        u"1"_s);
    // Entities are decoded before the text is returned, so the quotes arrive as plain characters.
    // Line breaks around the document element don't count as a second text.
    EXPECT_EQ(
        XmlCevap::deger("<?xml version=\"1.0\"?>\n<s>&quot;k&amp;y&quot;</s>\n"), u"\"k&y\""_s);
    // An empty element is a valid answer with empty text, not an error.
    EXPECT_EQ(XmlCevap::deger("<s/>"), QString());
    // In order: no element at all, a second document element, a child element instead of text, an
    // element left open, and blanks only.
    for (const QByteArray &bad : {QByteArray("1"), QByteArray("<s>1</s><t/>"),
             QByteArray("<s><v>1</v></s>"), QByteArray("<s>1"), QByteArray("  ")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(XmlCevap::deger(bad), NeskError);
    }
}
