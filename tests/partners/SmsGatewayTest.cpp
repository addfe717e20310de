#include "PartnerFixture.h"

#include "partners/HttpClient.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

using SmsGatewayTest = PartnerFixture;

// The simulator also plays the SMS gateway for the operations window; the form travels in
// the order given and the answer comes back as text, also with an error status.
TEST_F(SmsGatewayTest, FormPostKeepsItsOrderAndTheAnswerIsText)
{
    const HttpClient::Items form {{u"Command"_s, u"0"_s},
                                  {u"PlatformID"_s, u"1"_s},
                                  {u"ChannelCode"_s, u"325"_s},
                                  {u"UserName"_s, u"kavrupol"_s},
                                  {u"PassWord"_s, u"s&cret=1"_s},
                                  {u"Mesgbody"_s, u"Sayin Ayşe Yılmaz; YES Cardiniz Teslim Edildi"_s},
                                  {u"Numbers"_s, u"5321234567"_s},
                                  {u"Type"_s, u"1"_s},
                                  {u"Originator"_s, u"KAVRUPOL"_s}};
    const struct
    {
        const char *name;
        QJsonObject sms;
        bool ok;
        QString body;
        QString errorClass;
    } cases[] = {
        {"Accepted", {{u"answer"_s, u"ID:99"_s}}, true, u"ID:99"_s, {}},
        {"ServerError", {{u"fault"_s, u"http-500"_s}}, false, u"Internal Server Error"_s,
         u"HttpError"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        simulator().clearJournal();
        simulator().setScript({{u"sms"_s, c.sms}});
        HttpClient http(5000);
        const HttpResult result
            = http.postForm(QUrl(simulator().httpBase() + u"/xml/process.aspx"_s), form);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.text(), c.body);
        EXPECT_EQ(result.errorClass, c.errorClass);
        const auto sent = requests(u"/xml/process.aspx"_s);
        ASSERT_EQ(sent.size(), 1);
        QList<QPair<QString, QString>> received;
        for (const QJsonValue &pair : sent.first().value(u"form"_s).toArray())
            received.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
        EXPECT_EQ(received, form);
    }
}
