/*
 * Checks, registers and redeems partner codes over one HTTP client. Deal-site calls go through
 * istek, which joins the GET request and the XML unwrapping, and they send the key that SessionAl
 * stored, so a login has to come first. Operator calls go through katilim, which asks over SOAP
 * and stores an accepted code with a single SQL statement. Refusals are shown through the prompt
 * and returned as result codes, while missing settings, failed deal-site connections and
 * unreadable answers are raised as NeskError. Progress reaches a listening window through signals.
 */
#include "partners/YakalaCo.h"

#include "data/Connection.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/RecordSet.h"
#include "partners/AvantajSoap.h"
#include "partners/MilesAndSmilesIstegi.h"
#include "partners/XmlCevap.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The function-local static gives all YakalaCo objects in the process the same key, so a login
// through one of them serves the others. It is empty until the first successful login.
QString &sharedAuthKey()
{
    static QString key;
    return key;
}

const QString BaglantiHatasi = u"Bağlantı Kurulamadı. Hata: "_s;

// Builds the error without throwing it, so each caller's throw stays visible at the point where
// its flow ends.
NeskError bosAyar(const QString &key)
{
    return NeskError(
        u"Portal ayarı \"%1\" boş; servis adresi olmadan istek gönderilemez."_s.arg(key));
}

} // namespace

// The settings are copied, but db and prompt are kept as references and must outlive this object.
YakalaCo::YakalaCo(
    const PartnerAyarlari &ayarlar, Connection &db, Prompt &prompt, int portalId, QObject *parent)
    : QObject(parent)
    , m_ayarlar(ayarlar)
    , m_db(db)
    , m_prompt(prompt)
    , m_portalId(portalId)
    , m_http(ayarlar.zamanAsimiMs)
{
    if (!m_ayarlar.caSertifikaDosyasi.isEmpty())
        m_http.addCaCertificates(m_ayarlar.caSertifikaDosyasi);
}

QString YakalaCo::authKey()
{
    return sharedAuthKey();
}

void YakalaCo::setKod(const QString &code)
{
    m_kod = code;
    emit kodDegisti(code);
}

void YakalaCo::logla(const QString &line)
{
    m_log << line;
    emit logDegisti();
}

QString YakalaCo::subDeal() const
{
    return m_ayarlar.isSubDeal ? u"True"_s : u"False"_s;
}

// urlKey only names the setting in the error when the address is blank; the request itself uses
// url. The result is the text already unwrapped from the XML, so callers compare plain values such
// as "1".
QString YakalaCo::istek(
    const QString &url, const QString &urlKey, const QList<QPair<QString, QString>> &query)
{
    if (url.trimmed().isEmpty())
        throw bosAyar(urlKey);
    const HttpResult answer = m_http.get(QUrl(url.trimmed()), query);
    if (!answer.ok)
        throw NeskError(BaglantiHatasi + answer.errorText);
    return XmlCevap::deger(answer.body);
}

void YakalaCo::SessionAl()
{
    const QString value = istek(m_ayarlar.loginUrl, PartnerAyarAnahtari::LoginUrl,
        {{u"serviceID"_s, m_ayarlar.serviceId}, {u"servUser"_s, m_ayarlar.servUser},
            {u"servPass"_s, m_ayarlar.servPass}, {u"userEmail"_s, m_ayarlar.userEmail},
            {u"password"_s, m_ayarlar.password}});
    // The answer's text carries its own quotation marks: "abc" with quotes becomes abc. A failed
    // request throws before this line, so the earlier key and m_oturumVar stay as they were.
    sharedAuthKey() = QString(value).remove(u'"');
    m_oturumVar = true;
    emit oturumAcildi();
}

// Returns the service's raw text so that callers can test for "1". The deal id goes to the
// service, while cid is used only for the local registration, so the two must belong together.
QString YakalaCo::SipKontrol(const QString &code, int fDealId, int cid)
{
    const QString sonuc = istek(m_ayarlar.kodKontrolUrl, PartnerAyarAnahtari::KodKontrolUrl,
        {{u"serviceID"_s, m_ayarlar.serviceId}, {u"servUser"_s, m_ayarlar.servUser},
            {u"servPass"_s, m_ayarlar.servPass}, {u"authKey"_s, sharedAuthKey()},
            {u"dealID"_s, QString::number(fDealId)}, {u"orderCode"_s, code},
            {u"isSubdeal"_s, subDeal()}});
    if (sonuc == u"1"_s) {
        m_db.execute(m_db.dialect().procedureCall(u"SP_PACKAGETOUR_CAMPAIGNCODE_INS"_s,
                         {u"@PORTALID"_s, u"@CAMPAIGNID"_s, u"@CODE"_s}),
            {m_portalId, cid, code});
    } else {
        // Any answer other than "1" must be a whole number before it can be looked up. "-203" is
        // shown and logged as an already used code; a text such as "abc" raises an error, and the
        // closing log line is then not written.
        bool ok = false;
        const int number = sonuc.toInt(&ok);
        if (!ok)
            throw NeskError(u"Servisin sonucu bir sayı değil: '%1'"_s.arg(sonuc));
        const QString message = SipDurum(number);
        m_prompt.message(message);
        logla(message);
    }
    logla(u"Code:"_s + code + u' ' + sonuc);
    return sonuc;
}

// Each deal is paired with its own campaign, so the code is registered under the deal that
// accepted it. A refusal by the first deal has already been shown when the second is asked, and
// the second result is the one returned. An error in the first check ends the method without
// trying the second.
QString YakalaCo::SipKontrol2(const QString &code)
{
    const QString first = SipKontrol(code, m_ayarlar.dealId, m_ayarlar.campaignId);
    if (first == u"1"_s)
        return first;
    return SipKontrol(code, m_ayarlar.dealId2, m_ayarlar.campaignId2);
}

// The answer is logged and handed back uninterpreted; the caller decides what it means.
QString YakalaCo::SipTamamla(const QString &code)
{
    // The deal site books every redemption on the first deal, also for second-deal codes.
    const QString value = istek(m_ayarlar.kodKullanimiUrl, PartnerAyarAnahtari::KodKullanimiUrl,
        {{u"serviceID"_s, m_ayarlar.serviceId}, {u"servUser"_s, m_ayarlar.servUser},
            {u"servPass"_s, m_ayarlar.servPass}, {u"authKey"_s, sharedAuthKey()},
            {u"dealID"_s, QString::number(m_ayarlar.dealId)}, {u"orderCode"_s, code},
            {u"isSubDeal"_s, subDeal()}});
    logla(u"Code:"_s + code + u' ' + value);
    return value;
}

// A number that is not listed gives an empty text, unlike TelekomMesaji, which falls back to the
// number itself.
QString YakalaCo::SipDurum(int sonuc)
{
    switch (sonuc) {
    case -207:
        return u"-207: Fırsat için Tanımsız Kullanıcı"_s;
    case -205:
        return u"-205: Yeterli Kredi Bulunmamaktadır. (Kuponları Tükenmiş)"_s;
    case -204:
        return u"-204: Fırsata Ait Böyle Bir Order Code Bulunamadı"_s;
    case -203:
        return u"-203: Order Code Daha Önce Kullanılmış"_s;
    case -202:
        return u"-202: İptal Edilmiş Kod "_s;
    default:
        return {};
    }
}

// destekEposta is used only in the text for 0. The text for 16 is not reached from katilim, which
// handles acceptance separately.
QString YakalaCo::TelekomMesaji(int sonuc, const QString &destekEposta)
{
    switch (sonuc) {
    case 0:
        return u"0: Sistem hatası oluştu. (Lütfen kampanya firmasının teknik ekibiyle %1 "
               u"adresinden "
               "iletişime geçiniz.)"_s.arg(destekEposta);
    case 1:
        return u"1: Sistemde çalışma var. Daha sonra tekrar deneyiniz."_s;
    case 2:
        return u"2: Zorunlu parametrelerden en az biri eksik."_s;
    case 3:
        return u"3: Geçersiz cep telefonu numarası (10 haneli  olmalı)"_s;
    case 4:
        return u"4: Şifre kriterlere uygun değil. (Sadece harf ve rakamlardan oluşabilir)"_s;
    case 5:
        return u"5: Yetkilendirme yapılamadı. Geçersiz yetki kodu girişi."_s;
    case 6:
        return u"6: Firma , cep telefonu ve şifre bilgileri eşleşmiyor. Bu cep telefonuna bu "
               "firmanın indiriminden yararlanması için bu şifre verilmemiş."_s;
    case 7:
        return u"7: Kampanya için toplam katılım limiti dolmuştur."_s;
    case 11:
        return u"11 : Kampanya sona erdi."_s;
    case 14:
        return u"14: Şifre kullanılmış, aynı şifre bilgisi ile daha önce indirim işlemi "
               "gerçekleştirilmiş."_s;
    case 16:
        return u"16: Firma , cep telefonu ve şifre bilgileri eşleşiyor. Bu cep telefonuna bu "
               "firmanın indiriminden yararlanması için bu şifre verilmiş."_s;
    default:
        return QString::number(sonuc);
    }
}

int YakalaCo::TelekomTamamla(const QString &gsm, const QString &sifre, const QString &confirmSale)
{
    return katilim(gsm, sifre, confirmSale, m_ayarlar.telekomSecurityCode, false);
}

// confirmSale is fixed to "1", so a manual query also registers the code when the operator accepts
// it.
int YakalaCo::Sorgula(const QString &gsm, const QString &sifre, const QString &securityCode)
{
    return katilim(gsm, sifre, u"1"_s, securityCode, true);
}

// Common path of the sale and the manual query. elIle changes only the success message: the bare
// code for the manual query, the code followed by "eklendi" for the sale. The operator's number is
// returned in either case, so 16 comes back even when no campaign was found to hold the code.
int YakalaCo::katilim(const QString &gsm, const QString &sifre, const QString &confirmSale,
    const QString &securityCode, bool elIle)
{
    // The test flag is read on each call, so switching it affects the next request. Address and
    // namespace are both checked before anything is sent.
    const QString &endpoint = m_test ? m_ayarlar.telekomTestUrl : m_ayarlar.telekomProdUrl;
    if (endpoint.trimmed().isEmpty())
        throw bosAyar(
            m_test ? PartnerAyarAnahtari::TelekomTestUrl : PartnerAyarAnahtari::TelekomProdUrl);
    if (m_ayarlar.telekomNamespace.trimmed().isEmpty())
        throw bosAyar(PartnerAyarAnahtari::TelekomNamespace);
    AvantajSoap soap(m_http, m_ayarlar.telekomNamespace);
    const int sonuc
        = soap.CheckParticipation(endpoint.trimmed(), securityCode, gsm, sifre, confirmSale);
    if (sonuc != 16) {
        m_prompt.message(TelekomMesaji(sonuc, m_ayarlar.telekomDestekEposta));
        return sonuc;
    }
    if (confirmSale == u"1"_s) {
        const QString code = gsm + sifre;
        if (telekomKoduKaydet(code))
            m_prompt.message(elIle ? code : code + u" eklendi"_s);
        else
            m_prompt.message(u"TTELEKOM Kampanya Kodu Bulunamadı"_s);
    }
    return sonuc;
}

// True means the code is registered, whether by this call or earlier, so repeating an accepted
// code is not reported as a failure.
bool YakalaCo::telekomKoduKaydet(const QString &code)
{
    const SqlDialect dialect = m_db.dialect();
    const QString hint = dialect.tableHint();
    const QString codeType = dialect.isTSql() ? u"NVARCHAR(50)"_s : u"VARCHAR(50)"_s;
    // One statement: the campaign lookup and the insert of a code not yet registered. The
    // portal id is 282 as the operator's campaign was set up for this park.
    const QString insert
        = u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, ISUSED, CREATEDATE) "
          "SELECT QVR.PORTALID, QVR.CAMPAIGNID, QVR.CODE, QVR.ISUSED, QVR.CREATEDATE FROM "
          "(SELECT 282 PORTALID, MIN(C.ID) CAMPAIGNID, CAST(? AS %1) CODE, 0 ISUSED, %2 CREATEDATE "
          "FROM PACKAGETOUR_CAMPAIGN C%3 WHERE C.CODE='TTELEKOM' HAVING COUNT(*) > 0) QVR "
          "LEFT OUTER JOIN PACKAGETOUR_CAMPAIGN_CODE CC%3 ON CC.PORTALID = QVR.PORTALID "
          "AND CC.CAMPAIGNID = QVR.CAMPAIGNID AND CC.CODE = QVR.CODE "
          "WHERE CC.CODE IS NULL"_s.arg(codeType, dialect.currentDateTime(), hint);
    if (m_db.execute(insert, {code}).numRowsAffected() > 0)
        return true;
    // Nothing inserted: the code was there already, or there is no campaign to hold it.
    RecordSet campaign;
    // This second lookup separates the two reasons for zero inserted rows: a row found means the
    // code was already there, and eof means there is no campaign.
    campaign.open(
        m_db, u"SELECT C.ID FROM PACKAGETOUR_CAMPAIGN C%1 WHERE C.CODE='TTELEKOM'"_s.arg(hint));
    return !campaign.eof();
}

QString YakalaCo::milKodu(const QString &code)
{
    return MilesAndSmilesIstegi(m_http, m_ayarlar.milesHost).istek(code);
}
