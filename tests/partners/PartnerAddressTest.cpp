#include "PartnerFixture.h"

#include "data/NeskError.h"
#include "partners/HttpClient.h"

using namespace Qt::StringLiterals;

namespace {

using PartnerAddressTest = PartnerFixture;

// The deal site's account travels in the query; some installations put it in the address.
QString withSecrets(const QString &base, const QString &path)
{
    QUrl url(base + path);
    url.setUserInfo(u"kasa7:UserGizli9"_s);
    url.setQuery(u"userName=kasa7&password=QueryGizli8&portal=282"_s);
    return url.toString();
}

void expectNoSecret(const QString &text)
{
    // The address's own account and the deal site's passwords the login adds to the query.
    for (const QString &secret : {u"UserGizli9"_s, u"QueryGizli8"_s, u"kasa7"_s, u"p&ss"_s,
                                  u"p%26ss"_s, u"Şifre"_s, u"%C5%9Eifre"_s})
        EXPECT_FALSE(text.contains(secret)) << text.toStdString();
}

TEST_F(PartnerAddressTest, NoErrorTextShowsTheAddresssQueryOrUserInfo)
{
    const struct
    {
        const char *name;
        QString url;
        QString fault;
        QString errorClass;
    } cases[] = {
        {"Untrusted", withSecrets(simulator().httpsBase(), LoginPath), {}, u"TlsError"_s},
        {"Refused", withSecrets(u"http://127.0.0.1:1"_s, LoginPath), {}, u"ConnectionError"_s},
        {"HttpError", withSecrets(simulator().httpBase(), LoginPath), u"http-500"_s,
            u"HttpError"_s},
        {"BadScheme", withSecrets(u"ftp://127.0.0.1"_s, LoginPath), {}, u"AddressError"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        simulator().setScript({{u"login"_s, QJsonObject {{u"fault"_s, c.fault}}}});
        HttpClient http(3000);
        const HttpResult result = http.get(QUrl(c.url), {{u"extra"_s, u"QueryGizli8"_s}});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.errorClass, c.errorClass) << result.errorText.toStdString();
        EXPECT_FALSE(result.errorText.isEmpty());
        expectNoSecret(result.errorText);

        PartnerAyarlari a = ayarlar();
        a.loginUrl = c.url;
        a.zamanAsimiMs = 3000;
        try {
            yakalaCo(a)->SessionAl();
            ADD_FAILURE() << "the login succeeded";
        } catch (const NeskError &e) {
            expectNoSecret(e.text());
        }
        expectNoSecret(prompt.messages.join(u'\n'));
    }
    EXPECT_EQ(HttpClient::shownAddress(QUrl(withSecrets(u"https://deal.example:8443"_s, u"/a"_s))),
        u"https://deal.example:8443/a"_s);
}

TEST_F(PartnerAddressTest, AnAnswerAboveTheCapIsAnError)
{
    for (const QString &fault : {u"oversized"_s, u"oversized-chunked"_s}) {
        SCOPED_TRACE(fault.toStdString());
        simulator().setScript({{u"login"_s, QJsonObject {{u"fault"_s, fault}}}});
        HttpClient http(10000);
        const HttpResult result = http.get(QUrl(simulator().httpBase() + LoginPath));
        EXPECT_FALSE(result.ok) << result.body.size() << " bytes, status " << result.status;
        EXPECT_EQ(result.errorClass, u"SizeError"_s);
        EXPECT_TRUE(result.body.isEmpty());
        EXPECT_TRUE(result.errorText.contains(QString::number(HttpClient::MaxAnswerBytes)))
            << result.errorText.toStdString();
        try {
            yakalaCo()->SessionAl();
            ADD_FAILURE() << "an oversized answer was accepted";
        } catch (const NeskError &e) {
            EXPECT_TRUE(e.text().startsWith(u"Bağlantı Kurulamadı. Hata: "_s))
                << e.text().toStdString();
        }
    }
}

} // namespace
