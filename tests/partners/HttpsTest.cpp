/*
 * Checks how the partner client behaves over TLS and how the miles request reports its outcome.
 * The login succeeds when the settings name the authority file, and must fail before a request
 * reaches the journal when the authority is unknown or the host name doesn't fit the certificate.
 * The two services differ in how they fail: SessionAl() throws a NeskError, while milKodu()
 * returns the failure as text to show. Extracting that text from an answer is tested on plain
 * strings, without a server.
 */
#include "PartnerFixture.h"

#include "data/NeskError.h"
#include "partners/HttpClient.h"
#include "partners/MilesAndSmilesIstegi.h"

#include <QTemporaryFile>

using namespace Qt::StringLiterals;

using HttpsTest = PartnerFixture;

TEST_F(HttpsTest, TheDealSiteIsReachedOverTlsWithTheAuthorityOfTheInstallation)
{
    simulator().setScript({{u"login"_s, QJsonObject {{u"answer"_s, u"\"tls-key\""_s}}}});
    PartnerAyarlari a = ayarlar(simulator().httpsBase());
    // The simulator's certificate is signed by its own authority, so without this file the login
    // ends as in the UnknownAuthority case further down.
    a.caSertifikaDosyasi = simulator().caPath();
    auto yakala = yakalaCo(a);
    yakala->SessionAl();
    EXPECT_EQ(YakalaCo::authKey(), u"tls-key"_s);
    const auto sent = requests(LoginPath);
    ASSERT_EQ(sent.size(), 1);
    // Read from the journal, so a login that slipped back to plain HTTP would not pass.
    EXPECT_EQ(sent.first().value(u"scheme"_s).toString(), u"https"_s);
}

TEST_F(HttpsTest, AnUntrustedOrMisnamedCertificateIsRefusedBeforeAnythingIsSent)
{
    simulator().setScript({{u"login"_s, QJsonObject {{u"answer"_s, u"\"never\""_s}}}});
    // Each case breaks one condition only: the first leaves the authority out, the second trusts
    // it but reaches the server by its IP address, so the name alone can cause the refusal.
    const struct
    {
        const char *name;
        QString base;
        bool trustTestAuthority;
    } cases[] = {{"UnknownAuthority", simulator().httpsBase(), false},
        {"NameNotInCertificate", simulator().httpsByIpBase(), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PartnerAyarlari a = ayarlar(c.base);
        if (c.trustTestAuthority)
            a.caSertifikaDosyasi = simulator().caPath();
        auto yakala = yakalaCo(a);
        // The key is static and may hold a token from an earlier test, so the test asks for an
        // unchanged key rather than an empty one.
        const QString keyBefore = YakalaCo::authKey();
        try {
            yakala->SessionAl();
            FAIL() << "the certificate was accepted";
        } catch (const NeskError &error) {
            EXPECT_TRUE(error.text().startsWith(u"Bağlantı Kurulamadı. Hata: "_s))
                << error.text().toStdString();
        }
        EXPECT_EQ(YakalaCo::authKey(), keyBefore);
        EXPECT_FALSE(yakala->oturumVar());

        // The exception carries only text. Repeating the request on the client's own HttpClient
        // shows the error class as well, which tells a TLS failure from a timeout or an HTTP
        // error.
        const HttpResult direct = yakala->http().get(QUrl(c.base + LoginPath));
        EXPECT_FALSE(direct.ok);
        EXPECT_EQ(direct.errorClass, u"TlsError"_s) << direct.errorText.toStdString();
    }
    // Covers both attempts of both rounds, since the journal is not cleared in between.
    EXPECT_TRUE(simulator().journal().isEmpty());
}

TEST_F(HttpsTest, AnAuthorityFileWithoutCertificatesIsRefused)
{
    HttpClient http;
    EXPECT_THROW(http.addCaCertificates(u"/nonexistent/ca.pem"_s), NeskError);
    QTemporaryFile empty;
    ASSERT_TRUE(empty.open());
    empty.write("no certificate here\n");
    // Closing writes the buffered text to disk before the file is opened again by name; the file
    // itself stays until the object is destroyed.
    empty.close();
    EXPECT_THROW(http.addCaCertificates(empty.fileName()), NeskError);
}

TEST(MilesAndSmilesTextTest, TakesTheTextBetweenTheFirstTagEndAndTheNextClosingTag)
{
    // The text starts after the first ">" and stops at the first "</", so "<a>x<b>y</b></a>" gives
    // "x<b>y" with the inner tag left in. Without a ">" it starts at the beginning, and without a
    // "</" it runs to the end.
    const struct
    {
        QString body;
        QString shown;
    } cases[] = {
        {u"<string xmlns=\"urn:x\">Tebrikler, 500 mil</string>"_s, u"Tebrikler, 500 mil"_s},
        {u"<a>x<b>y</b></a>"_s, u"x<b>y"_s},
        {u"<a></a>"_s, QString()},
        {u"<a>no end"_s, u"no end"_s},
        {u"plain text"_s, u"plain text"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MilesAndSmilesIstegi::gosterilecekMetin(c.body), c.shown) << c.body.toStdString();
}

TEST_F(HttpsTest, TheMilesRequestSendsTheCodeEncodedAndShowsTheAnswersText)
{
    const QString code = u"TKÇ&1 ğ+"_s;
    simulator().setScript({{u"miles"_s,
        QJsonObject {{u"answers"_s, QJsonObject {{code, u"Promosyon: 250 mil"_s}}}}}});
    // The host ends in a slash here, and the request must still arrive under MilesPath, without a
    // doubled slash.
    PartnerAyarlari a = ayarlar(simulator().httpsBase() + u"/"_s);
    a.caSertifikaDosyasi = simulator().caPath();
    auto yakala = yakalaCo(a);
    EXPECT_EQ(yakala->milKodu(code), u"Promosyon: 250 mil"_s);
    const auto sent = requests(MilesPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value(u"method"_s).toString(), u"GET"_s);
    // Compared before decoding, because a decoded value would hide the encoding: Ç becomes %C3%87,
    // & becomes %26, the space %20 and + %2B. A bare & would cut the code short and a bare + could
    // be read as a space.
    EXPECT_EQ(sent.first().value(u"rawQuery"_s).toString(),
        u"portalid=282&tk=TK%C3%87%261%20%C4%9F%2B"_s);
    EXPECT_EQ(
        sent.first().value(u"contentType"_s).toString(), u"application/x-www-form-urlencoded"_s);
    EXPECT_TRUE(sent.first().value(u"body"_s).toString().isEmpty());
}

TEST_F(HttpsTest, AFailedMilesRequestIsShownAsErrorClassAndText)
{
    const struct
    {
        const char *name;
        QString host;
        bool trusted;
        QString fault;
        QString start;
        // An empty value matches every text. The Untrusted case uses that, as its last part is
        // worded by the TLS library.
        QString contains;
    } cases[] = {
        {"Untrusted", simulator().httpsBase(), false, {}, u"Error\r\nTlsError\r\n"_s, {}},
        {"HttpError", simulator().httpsBase(), true, u"http-500"_s, u"Error\r\nHttpError\r\n"_s,
            u"HTTP 500"_s},
        {"Silent", simulator().httpBase(), false, u"silent"_s, u"Error\r\nTimeoutError\r\n"_s,
            u"800 ms"_s},
        {"NoHost", QString(), false, {}, u"Error\r\nConfigurationError\r\n"_s,
            u"\"Miles And Smiles Api Adresi\""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        simulator().setScript({{u"miles"_s, QJsonObject {{u"fault"_s, c.fault}}}});
        PartnerAyarlari a = ayarlar();
        // Only the miles address changes; the other settings stay as ayarlar() gives them. An
        // empty host must be reported as a ConfigurationError in the same three-part form.
        a.milesHost = c.host;
        a.zamanAsimiMs = 800;
        if (c.trusted)
            a.caSertifikaDosyasi = simulator().caPath();
        auto yakala = yakalaCo(a);
        const QString shown = yakala->milKodu(u"TK42"_s);
        EXPECT_TRUE(shown.startsWith(c.start)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.contains)) << shown.toStdString();
        // Two line breaks mean exactly three parts: the word Error, the error class and a text
        // that has no such break of its own.
        EXPECT_EQ(shown.count(u"\r\n"_s), 2) << shown.toStdString();
    }
}
