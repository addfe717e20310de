/*
 * Checks a campaign code step by step and leaves the outcome in MainState::secim. kontrol refuses
 * unsuitable characters, lets the chosen partner reject the code, asks for a miles code when it
 * starts with TK, and then lets veritabaniKontrolu settle the campaign, its limits and the agency.
 * A check started before the guest's origin is known is noted in KampanyaKontrolBekliyor and run
 * by misafirDegisti. Once the sale is stored, partnerTamamla looks the used code up again and
 * reports it to the partner.
 */
#include "sale/KampanyaKoduKontrol.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/SqlDialect.h"
#include "sale/KampanyaOrtagi.h"
#include "sale/SatisKilidi.h"
#include "sale/UrunKatalogu.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

constexpr int yakalaCo = 31;
constexpr int turkTelekom = 75;
// The mobile operator's answer for a valid code.
constexpr int telekomBasarili = 16;
// @CODE of the campaign procedure is 50 characters wide.
constexpr int kodParametreUzunlugu = 50;

QString ortakYokMesaji()
{
    return u"Kampanya ortağı servisleri bağlı değil: kod ortakla kontrol edilemez."_s;
}

} // namespace

KampanyaKoduKontrol::KampanyaKoduKontrol(MainState &state, UrunKatalogu &katalog)
    : m_state(state)
    , m_katalog(katalog)
{
}

QList<KampanyaKoduKontrol::WebServis> KampanyaKoduKontrol::webServisler()
{
    // The order matters: cbWebServis stores the index, servisYok (2) must be the entry with -1,
    // and partnerTamamla tests for indexes 0 and 1.
    return {
        {u"Turk Telekom"_s, turkTelekom}, {u"Yakala Co"_s, yakalaCo}, {u"Servis Seçiniz"_s, -1}};
}

int KampanyaKoduKontrol::webServisDegeri(int index)
{
    const QList<WebServis> servisler = webServisler();
    // An index outside the list gives -1, the same as "Servis Seçiniz", so no partner is asked.
    return index >= 0 && index < servisler.size() ? servisler[index].value : -1;
}

void KampanyaKoduKontrol::bildir()
{
    // Calling an empty std::function throws, so a window that set no handler is skipped.
    if (degisti)
        degisti();
}

int KampanyaKoduKontrol::portalId() const
{
    bool ok = false;
    const int id = m_state.FPortalId.trimmed().toInt(&ok);
    // Within a check this reaches the catch in kontrol and is shown as an error box.
    if (!ok)
        throw NeskError(u"Portal numarası sayı değil: %1"_s.arg(m_state.FPortalId));
    return id;
}

QString KampanyaKoduKontrol::katalogMetni(const RecordSet &set, int id, const QString &alan)
{
    if (!set.isActive())
        return {};
    const int idAlani = set.fieldIndex(u"ID"_s);
    const int metinAlani = set.fieldIndex(alan);
    // The first row with the id wins; a closed list or an unknown id gives an empty text.
    for (int row = 0; row < set.recordCount(); ++row) {
        if (set.valueAt(row, idAlani).toInt() == id)
            return set.valueAt(row, metinAlani).toString();
    }
    return {};
}

void KampanyaKoduKontrol::setWebServis(int index)
{
    // An index outside the list is stored as servisYok, so later steps find a valid entry.
    m_state.secim.cbWebServis = index >= 0 && index < webServisler().size() ? index : servisYok;
    bildir();
}

void KampanyaKoduKontrol::txtKampanyaExit()
{
    SatisSecimleri &c = m_state.secim;
    // The code of a stored sale cannot have changed (the box refuses it), so there is nothing
    // to check again.
    if (SatisKilidi::kilitli(m_state))
        return;
    // Emptying the box also drops the campaign found for the earlier code.
    if (c.kampanyaKodu.isEmpty()) {
        c.kampanyaId.reset();
        c.kampanyaAdi.clear();
        bildir();
        return;
    }
    // -1 means no origin is chosen yet; the flag makes misafirDegisti run the check later.
    if (c.misafir == -1) {
        m_state.prompt.message(u"Lütfen misafiniz yerli mi yabancı mı seçin."_s);
        c.KampanyaKontrolBekliyor = true;
        return;
    }
    kontrol();
}

void KampanyaKoduKontrol::txtKampanyaPropertiesButtonClick()
{
    kontrol();
}

void KampanyaKoduKontrol::misafirDegisti()
{
    if (m_state.secim.KampanyaKontrolBekliyor)
        kontrol();
}

void KampanyaKoduKontrol::kontrol()
{
    if (!SatisKilidi::degistirilebilir(m_state))
        return;
    // Set up after the lock test, so a locked sale sends no notice, while each return below it
    // refreshes the window.
    const auto goster = qScopeGuard([this] { bildir(); });
    // As typed: blanks and letter case are part of a partner's code.
    const QString kod = m_state.secim.kampanyaKodu;
    if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(u"Kampanya Kodu"_s, kod)) {
        // The sale must not carry the refused code on to the database when it is stored.
        SatisSecimleri &c = m_state.secim;
        c.kampanyaKodu.clear();
        c.kampanyaId.reset();
        c.kampanyaAdi.clear();
        m_state.prompt.message(*uygunsuz);
        return;
    }
    // A code the partner does not confirm never reaches the campaign procedure.
    if (!ortakOnKontrolu(kod))
        return;
    // The comparison is case-sensitive: "TK12" asks for miles, "tk12" does not.
    if (kod.startsWith(u"TK"_s))
        milKodu(kod);
    SatisSecimleri &c = m_state.secim;
    // Limits of the previous campaign are cleared first, so a failed lookup leaves none of them
    // behind.
    c.kampanyaLimitleri = false;
    c.kampanyaMinKisi = 0;
    c.kampanyaMaxKisi = 0;
    try {
        veritabaniKontrolu(kod);
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}

bool KampanyaKoduKontrol::ortakOnKontrolu(const QString &kod)
{
    SatisSecimleri &c = m_state.secim;
    const int servis = webServisDegeri(c.cbWebServis);
    // With no partner service chosen there is nothing to ask, and the check goes on to the
    // database.
    if (servis != yakalaCo && servis != turkTelekom)
        return true;
    // Stays false unless the partner confirms, so a missing connection or a NeskError counts as a
    // refusal.
    bool gecerli = false;
    if (!m_ortak) {
        m_state.prompt.error(ortakYokMesaji());
    } else {
        try {
            if (servis == yakalaCo) {
                // The code is set and the session fetched before the question is asked.
                m_ortak->setKod(kod);
                m_ortak->SessionAl();
                gecerli = m_ortak->SipKontrol2(kod) == u"1"_s;
            } else {
                // An 18-character code is split into characters 0 to 9 and 10 to 17. The last
                // argument is "1" here and "2" in partnerTamamla.
                gecerli = m_ortak->TelekomTamamla(gsm(kod), sifre(kod), u"1"_s) == telekomBasarili;
            }
        } catch (const NeskError &e) {
            m_state.prompt.error(e.text());
        }
    }
    if (!gecerli)
        c.cbWebServis = servisYok;
    return gecerli;
}

void KampanyaKoduKontrol::milKodu(const QString &kod)
{
    // Only informative: the campaign lookup decides, so a failure does not stop the check.
    if (!m_ortak) {
        m_state.prompt.error(u"Kampanya ortağı servisleri bağlı değil: mil kodu istenemedi."_s);
        return;
    }
    try {
        m_state.prompt.message(m_ortak->milKodu(kod));
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}

void KampanyaKoduKontrol::veritabaniKontrolu(const QString &kod)
{
    MainState &s = m_state;
    SatisSecimleri &c = s.secim;
    const SqlDialect dialect = s.connections.DB.dialect();
    const int portal = portalId();

    // Only this call gets the code cut to the parameter's width; the lookups below bind it whole.
    const auto sonuc = s.queries.QRun(dialect.procedureCall(u"SP_PORTAL_TOUR_USECAMPAIGN"_s,
                                          {u"@PORTALID"_s, u"@CODE"_s, u"@SESSION"_s}),
        {portal, kod.left(kodParametreUzunlugu), s.FSession});
    // No row and a null SUCCESS both count as failure.
    const bool basarili = !sonuc->isEmpty() && sonuc->value(u"SUCCESS"_s).toBool();

    if (!basarili) {
        // A failure while the waiting flag is set only clears the flag; the message and the
        // emptying of the box belong to a failure without it.
        if (c.KampanyaKontrolBekliyor) {
            c.KampanyaKontrolBekliyor = false;
            return;
        }
        c.kampanyaEnabled = false;
        s.prompt.message(u"Kampanya kodu bulunamadı!"_s);
        c.kampanyaId.reset();
        c.kampanyaAdi.clear();
        if (kodKutusunaOdak)
            kodKutusunaOdak();
        c.kampanyaKodu.clear();
        c.cbWebServis = servisYok;
        return;
    }

    // Sets id and name together so that they cannot belong to different campaigns; nullopt clears
    // both.
    const auto kampanyaSec = [&](std::optional<int> id) {
        c.kampanyaId = id;
        c.kampanyaAdi = id ? katalogMetni(m_katalog.TKampanya, *id, u"NAME"_s) : QString();
    };
    // The procedure's campaign is taken first; the lookup further down replaces it when it finds a
    // row.
    kampanyaSec(sonuc->value(u"CAMPAIGNID"_s).toInt());
    c.kampanyaLimitleri = true;
    c.kampanyaMaxKisi = sonuc->value(u"MAXPAX"_s).toInt();
    c.kampanyaMinKisi = sonuc->value(u"MINPAX"_s).toInt();

    const auto kodlar = s.queries.QRun(tekKullanimlikKodSorgusu(dialect), {kod});
    // Two unused rows for the code open the campaign list for a choice; a single one leaves it
    // disabled.
    c.kampanyaEnabled = kodlar->recordCount() > 1;
    if (c.kampanyaEnabled) {
        // Sent before the message, so the window already shows the enabled list while the message
        // is up.
        bildir();
        s.prompt.message(
            u"Kampanya Kodu Birden Fazla Kampanya da var. Lütfen Kampanyayı Seçiniz."_s);
        if (kampanyaListesineOdak)
            kampanyaListesineOdak();
    }

    // The code is bound twice, once for the single-use code and once for the campaign's own code.
    const auto kampanya = s.queries.QRun(kampanyaSorgusu(dialect, portal), {kod, kod});
    if (kampanya->isEmpty()) {
        s.prompt.message(u"Kampanya Kodu Bulunamadı"_s);
        return;
    }
    // The CC.CODE branch of the statement admits unused rows only, so a used row arrives through a
    // match on C.CODE.
    if (kampanya->value(u"ISUSED"_s).toBool()) {
        s.prompt.message(u"Bu kampanya kodu daha önce kullanılmış!"_s);
        kampanyaSec(std::nullopt);
        return;
    }
    kampanyaSec(kampanya->value(u"CAMPAIGNID"_s).toInt());
    // A null seller reads as 0, and the question about the account is skipped.
    const int cari = kampanya->value(u"PORTALSELLERID"_s).toInt();
    if (cari > 0) {
        // Set and shown before the question; the last line of the method works the flag out again
        // from the agency.
        s.acikHesapmi = true;
        bildir();
        if (AskYesNo(s.prompt,
                u"Satış Kampanya Kodunun Bağlı Olduğu Cari Hesaba Açık Hesap Olarak İşlensin mi?"_s)) {
            c.acenteId = cari;
            c.acenteAdi = katalogMetni(m_katalog.TAcente, cari, u"COMPANYNAME"_s);
        } else {
            s.acikHesapmi = false;
        }
    }
    // The agency has the last word: after a "no", an agency with id 40 chosen earlier still gives
    // true, and no agency gives false.
    s.acikHesapmi = c.acenteId.value_or(0) > 0;
}

void KampanyaKoduKontrol::partnerTamamla()
{
    MainState &s = m_state;
    const int index = s.secim.cbWebServis;
    if (index != 0 && index != 1)
        return;
    const int servis = webServisDegeri(index);
    const QString kod = s.secim.kampanyaKodu;
    if (!m_ortak) {
        s.prompt.error(u"Kampanya ortağı servisleri bağlı değil: kullanılan kod ortağa "
                       "bildirilemedi."_s);
        return;
    }
    // A second-deal code is registered under the second deal's campaign, yet the deal site
    // still has to hear that it was used.
    const QList<int> kampanyalar
        = servis == yakalaCo ? m_ortak->firsatKampanyalari() : QList<int> {turkTelekom};
    try {
        // The statement asks for ISUSED=1, so a code the stored sale did not mark as used is not
        // reported to the partner.
        const auto kayit = s.queries.QRun(
            ortakKoduSorgusu(s.connections.DB.dialect(), servis, kampanyalar), {kod});
        if (kayit->isEmpty())
            return;
        if (servis == yakalaCo)
            m_ortak->SipTamamla(kod);
        else
            m_ortak->TelekomTamamla(
                kayit->value(u"GSM"_s).toString(), kayit->value(u"SIFRE"_s).toString(), u"2"_s);
    } catch (const NeskError &e) {
        s.prompt.error(e.text());
    }
}

QString KampanyaKoduKontrol::tekKullanimlikKodSorgusu(const SqlDialect &dialect)
{
    // A null ISUSED counts as unused in both forms.
    if (dialect.isTSql())
        return u"SELECT ID FROM [PACKAGETOUR_CAMPAIGN_CODE] WITH (nolock) WHERE ISNULL(ISUSED,0) "
               u"=0 "
               "AND CODE=?"_s;
    return u"SELECT ID FROM PACKAGETOUR_CAMPAIGN_CODE WHERE COALESCE(ISUSED,0) =0 AND CODE=?"_s;
}

QString KampanyaKoduKontrol::kampanyaSorgusu(const SqlDialect &dialect, int portalId)
{
    const bool t = dialect.isTSql();
    const QString now = dialect.currentDateTime();
    // T-SQL limits rows with TOP after SELECT and other dialects with LIMIT at the end, hence a
    // clause in both places. A null SELLFROM or SELLTO leaves that side of the sales period open.
    return u"SELECT "_s + dialect.topClause(1)
        + (t ? u"CC.[ID], C.[ID] as [CAMPAIGNID], CC.[ISUSED], "_s
             : u"CC.ID, C.ID as CAMPAIGNID, CC.ISUSED, "_s)
        + dialect.isNull(u"C.MAXPAX"_s, u"0"_s).remove(u' ') + u" MAXPAX, C.PORTALSELLERID FROM "_s
        + (t ? u"[PACKAGETOUR_CAMPAIGN] C WITH(NOLOCK) LEFT JOIN [PACKAGETOUR_CAMPAIGN_CODE] CC"_s
             : u"PACKAGETOUR_CAMPAIGN C LEFT JOIN PACKAGETOUR_CAMPAIGN_CODE CC"_s)
        + u" ON C.ID = CC.CAMPAIGNID WHERE C.PORTALID = "_s + QString::number(portalId)
        + u" AND ( (CC.CODE = ? AND "_s + dialect.isNull(u"CC.ISUSED"_s, u"0"_s).remove(u' ')
        + u"=0) OR C.CODE = ? ) AND C."_s + (t ? u"[ISDELETED]"_s : u"ISDELETED"_s)
        + u" = 0 AND (C.SELLFROM <= "_s + now + u" OR C.SELLFROM IS NULL) AND (C.SELLTO >= "_s + now
        + u" OR C.SELLTO IS NULL)"_s + dialect.limitClause(1);
}

QString KampanyaKoduKontrol::ortakKoduSorgusu(
    const SqlDialect &dialect, int webServisDegeri, const QList<int> &kampanyalar)
{
    // For an 18-character code, LEFT 10 and RIGHT 8 give the same two parts as gsm and sifre.
    const QString sutunlar = webServisDegeri == turkTelekom
        ? u"ID,LEFT(CODE,10) GSM, RIGHT(CODE,8) SIFRE  "_s
        : u"ID "_s;
    QStringList idler;
    for (const int id : kampanyalar)
        idler << QString::number(id);
    // One id gives "CAMPAIGNID=75", two give "CAMPAIGNID IN (31,40)"; the list must hold at least
    // one id, since an empty IN () is not valid SQL here.
    const QString kampanya = idler.size() == 1 ? u"CAMPAIGNID="_s + idler.first()
                                               : u"CAMPAIGNID IN ("_s + idler.join(u',') + u')';
    return u"SELECT "_s + dialect.topClause(1) + sutunlar + u"FROM PACKAGETOUR_CAMPAIGN_CODE PCC"_s
        + dialect.tableHint() + u" WHERE "_s + kampanya + u" AND ISUSED=1 AND CODE=?"_s
        + dialect.limitClause(1);
}
