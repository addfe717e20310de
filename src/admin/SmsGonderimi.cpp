/*
 * Builds and sends the card-delivery SMS as one form POST. gonder checks the number, the account
 * settings and the address in that order, and each failed check ends it before a connection is
 * opened. Only then are the message and the form put together and posted. Errors go to the prompt,
 * while the gateway's answer goes back to the caller.
 */
#include "admin/SmsGonderimi.h"

#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"

using namespace Qt::StringLiterals;

const QString SmsGonderimi::Yol = u"/xml/process.aspx"_s;

QString SmsGonderimi::mesaj(const QString &ad)
{
    return u"Sayin "_s + ad + u"; YES Cardiniz Teslim Edildi. Iyi Gunlerde Kullaniniz"_s;
}

HttpClient::Items SmsGonderimi::form(
    const SmsAyarlari &a, const QString &mesaj, const QString &numara)
{
    return {{u"Command"_s, u"0"_s}, {u"PlatformID"_s, u"1"_s}, {u"ChannelCode"_s, a.kanalKodu},
        {u"UserName"_s, a.kullaniciAdi}, {u"PassWord"_s, a.sifre}, {u"Mesgbody"_s, mesaj},
        {u"Numbers"_s, numara}, {u"Type"_s, u"1"_s}, {u"Originator"_s, u"KAVRUPOL"_s}};
}

QUrl SmsGonderimi::adres(const SmsAyarlari &a)
{
    // Strict parsing turns down a malformed address instead of repairing it.
    QUrl url(a.adres.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != u"http"_s && url.scheme() != u"https"_s))
        return {};
    // Trailing slashes are cut because Yol starts with one: a path "/api/" becomes
    // "/api/xml/process.aspx".
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + Yol);
    return url;
}

std::optional<QString> SmsGonderimi::gonder(
    const SmsAyarlari &a, const QString &ad, const QString &cepTel)
{
    const QString numara = cepTel.trimmed();
    if (numara.isEmpty())
        return std::nullopt;
    if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(u"Cep Tel"_s, cepTel)) {
        m_prompt.error(*uygunsuz);
        return std::nullopt;
    }
    if (const QString eksik = a.eksikAyar(); !eksik.isEmpty()) {
        m_prompt.error(u"SMS gönderilemedi: portal ayarı \"%1\" boş."_s.arg(eksik));
        return std::nullopt;
    }
    const QUrl url = adres(a);
    if (!url.isValid()) {
        m_prompt.error(
            u"SMS gönderilemedi: portal ayarı \"%1\" bir http(s) adresi değil: '%2'"_s.arg(
                SmsAyarAnahtari::Adres, HttpClient::shownAddress(QUrl(a.adres))));
        return std::nullopt;
    }
    HttpClient http(a.zamanAsimiMs);
    if (!a.caSertifikaDosyasi.isEmpty())
        http.addCaCertificates(a.caSertifikaDosyasi);
    const HttpResult result = http.postForm(url, form(a, mesaj(ad.trimmed()), numara));
    if (!result.ok)
        m_prompt.error(u"Bağlantı Kurulamadı. Hata: "_s + result.errorText);
    QString line = result.text().trimmed();
    // The CR LF pair is replaced first, so that it gives one blank and not two.
    line.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    // With an empty body, a successful request returns an empty string and a failed one nullopt,
    // so the caller can still tell them apart.
    if (line.isEmpty())
        return result.ok ? std::optional<QString>(QString()) : std::nullopt;
    return line;
}
