/*
 * Asks the miles API for a promotion code and always hands back text to show: the extracted
 * answer, or an error text when the host setting is blank or the request fails.
 */
#include "partners/MilesAndSmilesIstegi.h"

#include "partners/HttpClient.h"
#include "partners/PartnerAyarlari.h"

#include <QUrl>

using namespace Qt::StringLiterals;

MilesAndSmilesIstegi::MilesAndSmilesIstegi(HttpClient &http, const QString &host)
    : m_http(http)
    , m_host(host)
{
}

QString MilesAndSmilesIstegi::istek(const QString &code)
{
    if (m_host.trimmed().isEmpty())
        return hataMetni(u"ConfigurationError"_s,
            u"Portal ayarı \"%1\" boş."_s.arg(PartnerAyarAnahtari::MilesHost));
    QString base = m_host.trimmed();
    // Drops trailing slashes so that the path below, which brings its own, does not start with
    // two.
    while (base.endsWith(u'/'))
        base.chop(1);
    const HttpResult answer = m_http.get(QUrl(base + u"/MilesAndSmiles/GeneratePromo"_s),
        {{u"portalid"_s, u"282"_s}, {u"tk"_s, code}},
        {{"Content-Type", "application/x-www-form-urlencoded"}});
    if (!answer.ok)
        return hataMetni(answer.errorClass, answer.errorText);
    return gosterilecekMetin(answer.text());
}

QString MilesAndSmilesIstegi::gosterilecekMetin(const QString &body)
{
    const qsizetype open = body.indexOf(u'>');
    if (open < 0)
        return body;
    // For "a>TK5</a" open is 1 and close is 5, so three characters from position 2 give "TK5".
    // Without a closing "</" the rest is kept.
    const qsizetype close = body.indexOf(u"</"_s, open + 1);
    return close < 0 ? body.mid(open + 1) : body.mid(open + 1, close - open - 1);
}

QString MilesAndSmilesIstegi::hataMetni(const QString &errorClass, const QString &errorText)
{
    return u"Error\r\n"_s + errorClass + u"\r\n"_s + errorText;
}
