/*
 * Checks the participation service of the Telekom campaign from the call down to the stored row.
 * Each test scripts the simulator through participation(), calls TelekomTamamla or Sorgula, and
 * compares the returned number, the prompt messages, the rows under campaign 75 and, in some
 * tests, the requests sent to the production or test address. One parameterised suite covers the
 * numeric results and another the broken answers, which have to raise NeskError and store nothing.
 */
#include "PartnerFixture.h"

#include "data/NeskError.h"
#include "partners/AvantajSoap.h"
#include "support/TestDatabases.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// Only the given code gets the given result. Any other code gets 6, so a request with a wrongly
// joined number and password shows up as a wrong result.
QJsonObject participation(const QString &code, int result)
{
    return {{u"participation"_s,
        QJsonObject {{u"answers"_s, QJsonObject {{code, result}}}, {u"default"_s, 6}}}};
}

} // namespace

struct TelekomCase
{
    const char *name;
    QString gsm;
    QString sifre;
    int result;
    // "1" asks for a check and "2" for a confirmation. Result 16 stores a row for the check alone.
    QString confirmSale;
    QStringList messages;
    int rows;
};

class TelekomResultTest : public PartnerFixture, public ::testing::WithParamInterface<TelekomCase>
{
};

TEST_P(TelekomResultTest, ShowsTheResultAndRegistersOnlyAnAcceptedCheck)
{
    const TelekomCase &c = GetParam();
    // Phone number and password are joined without a separator; the same text is the key in the
    // script and the code in the stored row.
    const QString code = c.gsm + c.sifre;
    simulator().setScript(participation(code, c.result));
    auto yakala = yakalaCo();
    EXPECT_EQ(yakala->TelekomTamamla(c.gsm, c.sifre, c.confirmSale), c.result);
    EXPECT_EQ(prompt.messages, c.messages);
    EXPECT_EQ(codeRows(75, code), c.rows);

    const auto sent = requests(ProdPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value(u"method"_s).toString(), u"POST"_s);
    EXPECT_EQ(sent.first().value(u"soapAction"_s).toString(),
        u"\"http://avantaj.example/CheckParticipation\""_s);
    // The expected body comes from the program's own envelope function, so this compares the
    // arguments that reach it, not the envelope's layout.
    EXPECT_EQ(sent.first().value(u"body"_s).toString(),
        QString::fromUtf8(AvantajSoap::envelope(u"http://avantaj.example/"_s,
            u"1A2B-3C4D-5E6F-7A8B"_s, c.gsm, c.sifre, c.confirmSale)));
    // The test switch has not been set, so the test address must stay untouched.
    EXPECT_TRUE(requests(TestPath).isEmpty());
}

// The rows column is 1 just where result 16 meets confirmSale "1". Results 9 and 23 are shown as
// bare numbers, 14 and 0 with their text. A refused confirmation has its own format, with a blank
// before the colon: "11 : ". The last case puts a quote, an ampersand, an angle bracket and
// Turkish letters through the XML request, the SQL and the message.
INSTANTIATE_TEST_SUITE_P(Cases, TelekomResultTest,
    ::testing::Values(TelekomCase {"AcceptedCheck", u"5321110001"_s, u"AB12CD34"_s, 16, u"1"_s,
                          {u"5321110001AB12CD34 eklendi"_s}, 1},
        TelekomCase {"AcceptedConfirmation", u"5321110002"_s, u"AB12CD34"_s, 16, u"2"_s, {}, 0},
        TelekomCase {"PasswordUsed", u"5321110003"_s, u"AB12CD34"_s, 14, u"1"_s,
            {u"14: Şifre kullanılmış, aynı şifre bilgisi ile daha önce indirim işlemi "
             "gerçekleştirilmiş."_s},
            0},
        TelekomCase {"NumberOnly", u"5321110004"_s, u"AB12CD34"_s, 9, u"1"_s, {u"9"_s}, 0},
        TelekomCase {"SystemError", u"5321110005"_s, u"AB12CD34"_s, 0, u"1"_s,
            {u"0: Sistem hatası oluştu. (Lütfen kampanya firmasının teknik ekibiyle "
             "destek@avantaj.example adresinden iletişime geçiniz.)"_s},
            0},
        TelekomCase {"OutsideTheList", u"5321110006"_s, u"AB12CD34"_s, 23, u"2"_s, {u"23"_s}, 0},
        TelekomCase {"RefusedConfirmation", u"5321110007"_s, u"AB12CD34"_s, 11, u"2"_s,
            {u"11 : Kampanya sona erdi."_s}, 0},
        TelekomCase {"QuoteAndTurkishLetters", u"532'111000"_s, u"Ğş'ü&<12"_s, 16, u"1"_s,
            {u"532'111000Ğş'ü&<12 eklendi"_s}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

using TelekomTest = PartnerFixture;

TEST_F(TelekomTest, TheSameCodeRegisteredTwiceIsOneRow)
{
    const QString code = u"5322220001XY98ZW76"_s;
    simulator().setScript(participation(code, 16));
    auto yakala = yakalaCo();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(yakala->TelekomTamamla(u"5322220001"_s, u"XY98ZW76"_s, u"1"_s), 16);
    EXPECT_EQ(codeRows(75, code), 1);
    // This constructor makes a list of two equal entries: the second registration reports the code
    // as added too, although the row count stays at 1.
    EXPECT_EQ(prompt.messages, QStringList(2, code + u" eklendi"_s));
}

TEST_F(TelekomTest, WithoutTheOperatorsCampaignTheCodeIsNotReportedAsAdded)
{
    // Renaming the campaign's code makes the lookup by TTELEKOM find nothing, while the row with
    // id 75 stays in place.
    TestDatabases::run(TestDatabases::instance().parkCatalog(),
        u"UPDATE PACKAGETOUR_CAMPAIGN SET CODE = 'TTELEKOM-KAPALI' WHERE ID = 75"_s);
    // The guard puts the code back on every way out of the test, a failed ASSERT or an exception
    // included. It has to be held in a variable, since a temporary would run the restore at once.
    // Other tests need campaign 75 under its usual code.
    const auto restore = qScopeGuard([] {
        TestDatabases::run(TestDatabases::instance().parkCatalog(),
            u"UPDATE PACKAGETOUR_CAMPAIGN SET CODE = 'TTELEKOM' WHERE ID = 75"_s);
    });
    const QString code = u"5323330001AB12CD34"_s;
    simulator().setScript(participation(code, 16));
    auto yakala = yakalaCo();
    // The service's answer is still returned as 16; just the message tells that the code was not
    // registered.
    EXPECT_EQ(yakala->TelekomTamamla(u"5323330001"_s, u"AB12CD34"_s, u"1"_s), 16);
    EXPECT_EQ(prompt.messages, QStringList {u"TTELEKOM Kampanya Kodu Bulunamadı"_s});
    EXPECT_EQ(codeRowsAnyCampaign(code), 0);
}

TEST_F(TelekomTest, ManualQueryUsesTheTestAddressAndTheFieldsSecurityCode)
{
    const QString code = u"5324440001AB12CD34"_s;
    QJsonObject script = participation(code, 16);
    // value() returns a copy, so the changed inner object has to be inserted again for the script
    // to see it.
    QJsonObject service = script.value(u"participation"_s).toObject();
    service.insert(u"securityCode"_s, u"FFFF-0000-FFFF-0000"_s);
    script.insert(u"participation"_s, service);
    simulator().setScript(script);
    auto yakala = yakalaCo();
    yakala->setTest(true);

    // The service now accepts FFFF-0000-FFFF-0000 alone. The first call passes another code and
    // gets 5, the second passes the accepted one and gets 16, which shows that the argument
    // decides and not the code in the settings.
    EXPECT_EQ(yakala->Sorgula(u"5324440001"_s, u"AB12CD34"_s, u"1A2B-3C4D-5E6F-7A8B"_s), 5);
    EXPECT_EQ(yakala->Sorgula(u"5324440001"_s, u"AB12CD34"_s, u"FFFF-0000-FFFF-0000"_s), 16);
    EXPECT_EQ(prompt.messages,
        (QStringList {u"5: Yetkilendirme yapılamadı. Geçersiz yetki kodu girişi."_s, code}));
    EXPECT_EQ(codeRows(75, code), 1);
    EXPECT_EQ(requests(TestPath).size(), 2);
    EXPECT_TRUE(requests(ProdPath).isEmpty());
}

struct SoapFaultCase
{
    const char *name;
    QString fault;
    // A part of the error text; the test looks for it with contains().
    QString expected;
};

class TelekomFaultTest : public PartnerFixture, public ::testing::WithParamInterface<SoapFaultCase>
{
};

TEST_P(TelekomFaultTest, BadAnswerRaisesAndRegistersNothing)
{
    const SoapFaultCase &c = GetParam();
    const QString code = u"5325550001AB12CD34"_s;
    // The script would accept this code with 16, so a row or message would appear if the fault
    // were ignored.
    QJsonObject script = participation(code, 16);
    QJsonObject service = script.value(u"participation"_s).toObject();
    service.insert(u"fault"_s, c.fault);
    script.insert(u"participation"_s, service);
    simulator().setScript(script);
    PartnerAyarlari a = ayarlar();
    // A short limit keeps the Silent case quick, and its expected text names these 800 ms.
    a.zamanAsimiMs = 800;
    auto yakala = yakalaCo(a);
    try {
        yakala->TelekomTamamla(u"5325550001"_s, u"AB12CD34"_s, u"1"_s);
        // Reached only when the call returns normally. FAIL() then leaves the test, so the checks
        // below run just after a NeskError.
        FAIL() << "no error raised";
    } catch (const NeskError &error) {
        EXPECT_TRUE(error.text().contains(c.expected)) << error.text().toStdString();
    }
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(codeRowsAnyCampaign(code), 0);
}

// NonNumeric answers with the number written as words, which must not pass as 16. The cases
// without a result element and the one that is no XML each have to give their own reason instead
// of a default number.
INSTANTIATE_TEST_SUITE_P(Cases, TelekomFaultTest,
    ::testing::Values(SoapFaultCase {"SoapFault", u"soap-fault"_s,
                          u"Kampanya servisi hata döndü: Sunucu geçici olarak hizmet veremiyor"_s},
        SoapFaultCase {"NonNumeric", u"non-numeric"_s, u"bir tamsayı değil: 'on altı'"_s},
        SoapFaultCase {"MissingResult", u"missing-result"_s, u"CheckParticipationResult yok"_s},
        SoapFaultCase {"ChildrenWithoutEnvelope", u"children"_s, u"CheckParticipationResult yok"_s},
        SoapFaultCase {"NotXml", u"not-xml"_s, u"XML değil"_s},
        SoapFaultCase {"HttpError", u"http-500"_s, u"Bağlantı Kurulamadı. Hata: HTTP 500"_s},
        SoapFaultCase {"Silent", u"silent"_s, u"Bağlantı Kurulamadı. Hata: 800 ms"_s}),
    [](const auto &info) { return std::string(info.param.name); });
