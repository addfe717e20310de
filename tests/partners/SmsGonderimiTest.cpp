#include "PartnerFixture.h"

#include "admin/SmsGonderimi.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

class SmsGonderimiTest : public PartnerFixture
{
protected:
    // The demo account at the simulator, over HTTPS with the run's own authority trusted.
    static SmsAyarlari hesap()
    {
        SmsAyarlari a;
        a.adres = simulator().httpsBase() + u"/"_s;
        a.kullaniciAdi = u"kavrupol"_s;
        a.sifre = u"gizli&Şifre=1"_s;
        a.kanalKodu = u"325"_s;
        a.caSertifikaDosyasi = simulator().caPath();
        a.zamanAsimiMs = 5000;
        return a;
    }
    static QJsonObject script(const QJsonObject &extra = {})
    {
        QJsonObject sms {{u"answer"_s, u"ID:4242 OK"_s},
            {u"account"_s,
                QJsonObject {{u"UserName"_s, u"kavrupol"_s}, {u"PassWord"_s, u"gizli&Şifre=1"_s},
                    {u"ChannelCode"_s, u"325"_s}}}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            sms.insert(it.key(), it.value());
        return {{u"sms"_s, sms}};
    }
    static QList<QPair<QString, QString>> form(const QJsonObject &entry)
    {
        QList<QPair<QString, QString>> items;
        for (const QJsonValue &pair : entry.value(u"form"_s).toArray())
            items.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
        return items;
    }
};

// The notice goes over HTTPS as the gateway's form, fields in their order, and the gateway's
// answer comes back as the result line.
TEST_F(SmsGonderimiTest, TheNoticeTravelsAsTheGatewaysFormAndTheAnswerIsTheResult)
{
    simulator().setScript(script());
    SmsGonderimi sms(prompt);
    const auto line = sms.gonder(hesap(), u"  Ayşe Yılmaz "_s, u" 5321234567 "_s);
    ASSERT_TRUE(line.has_value()) << prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(*line, u"ID:4242 OK"_s);
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();

    const auto sent = requests(SmsGonderimi::Yol);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(u"scheme"_s).toString(), u"https"_s);
    EXPECT_EQ(sent[0].value(u"method"_s).toString(), u"POST"_s);
    EXPECT_TRUE(sent[0].value(u"rawQuery"_s).toString().isEmpty());
    const QList<QPair<QString, QString>> expected {{u"Command"_s, u"0"_s},
        {u"PlatformID"_s, u"1"_s}, {u"ChannelCode"_s, u"325"_s}, {u"UserName"_s, u"kavrupol"_s},
        {u"PassWord"_s, u"gizli&Şifre=1"_s},
        {u"Mesgbody"_s,
            u"Sayin Ayşe Yılmaz; YES Cardiniz Teslim Edildi. Iyi Gunlerde Kullaniniz"_s},
        {u"Numbers"_s, u"5321234567"_s}, {u"Type"_s, u"1"_s}, {u"Originator"_s, u"KAVRUPOL"_s}};
    EXPECT_EQ(form(sent[0]), expected);
}

// A refusal, a server error or silence is told as a failed connection with its cause, never
// as sent; the account's password and an address's user info appear in no message.
TEST_F(SmsGonderimiTest, AFailedRequestIsToldWithItsCauseAndNoSecret)
{
    const QString silent = u"silent"_s;
    const struct
    {
        const char *name;
        QJsonObject extra;
        std::function<void(SmsAyarlari &)> change;
        std::optional<QString> line;
        QString message; // beginning of the one message
        int requests;
    } cases[] = {
        {"WrongPassword", {}, [](SmsAyarlari &a) { a.sifre = u"yanlis-sifre"_s; },
            u"ERR: account refused (PassWord)"_s, u"Bağlantı Kurulamadı. Hata: "_s, 1},
        {"ServerError", {{u"fault"_s, u"http-500"_s}}, {}, u"Internal Server Error"_s,
            u"Bağlantı Kurulamadı. Hata: "_s, 1},
        {"NeverAnswers", {{u"fault"_s, silent}},
            [](SmsAyarlari &a) {
                a.zamanAsimiMs = 800;
                a.adres.replace(u"https://"_s, u"https://kavrupol:adres-sifresi@"_s);
            },
            std::nullopt, u"Bağlantı Kurulamadı. Hata: 800 ms içinde cevap gelmedi"_s, 1},
        {"BadAddress", {},
            [](SmsAyarlari &a) { a.adres = u"ftp://kavrupol:adres-sifresi@sms.example/"_s; },
            std::nullopt,
            u"SMS gönderilemedi: portal ayarı \"SMS Servis Adresi\" bir http(s) adresi değil: 'ftp://sms.example/'"_s,
            0},
        {"MissingChannel", {}, [](SmsAyarlari &a) { a.kanalKodu.clear(); }, std::nullopt,
            u"SMS gönderilemedi: portal ayarı \"SMS Kanal Kodu\" boş."_s, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        simulator().clearJournal();
        simulator().setScript(script(c.extra));
        SmsAyarlari a = hesap();
        if (c.change)
            c.change(a);
        const auto line = SmsGonderimi(prompt).gonder(a, u"Ayşe"_s, u"5321234567"_s);
        EXPECT_EQ(line, c.line);
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_TRUE(prompt.messages[0].startsWith(c.message)) << prompt.messages[0].toStdString();
        for (const QString &secret : {u"gizli"_s, u"yanlis-sifre"_s, u"adres-sifresi"_s})
            EXPECT_FALSE(prompt.messages[0].contains(secret)) << prompt.messages[0].toStdString();
        EXPECT_EQ(requests(SmsGonderimi::Yol).size(), c.requests);
    }
}

TEST_F(SmsGonderimiTest, AnEmptyNumberSendsNothing)
{
    simulator().setScript(script());
    EXPECT_FALSE(SmsGonderimi(prompt).gonder(hesap(), u"Ayşe"_s, u"  "_s).has_value());
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(requests(SmsGonderimi::Yol).isEmpty());
}

} // namespace
