/*
 * Asks for a reason and marks the guest row of a card or ticket as disabled. Both entry points
 * hand the prompt, the text check and the UPDATE to pasifYap, and only when it returns true do
 * they write the log entry and refresh their list. The UID is read once before the prompt, so the
 * update and the log name the same holder even if the focus moves.
 */
#include "finder/PasifYapma.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/Prompt.h"
#include "finder/DegisiklikGirdisi.h"
#include "finder/KartBul.h"

using namespace Qt::StringLiterals;

PasifYapma::PasifYapma(MainState &state, KartBul &bul)
    : m_state(state)
    , m_bul(bul)
{
}

QString PasifYapma::sorgu(const SqlDialect &dialect)
{
    return u"UPDATE "_s + dialect.quoteIdentifier(u"PACKAGETOUR_RESERVATION_GUEST"_s)
        + u" SET ISDISABLED = 1,DISABLE_REASON=? WHERE UID = ?"_s;
}

// A cancelled prompt, or a reason that comes back empty from DegisiklikGirdisi::neden, ends in
// false without a message; an unsuitable character is reported first.
bool PasifYapma::pasifYap(const QString &uid, const QString &baslik, const QString &soru)
{
    const std::optional<QString> cevap = m_state.prompt.input(baslik, soru);
    if (const auto uygunsuz
        = cevap ? MetinGirdisi::uygunsuzKarakter(baslik, *cevap) : std::nullopt) {
        m_state.prompt.message(*uygunsuz);
        return false;
    }
    const QString neden = cevap ? DegisiklikGirdisi::neden(*cevap) : QString();
    if (neden.isEmpty())
        return false;
    Connection &db = m_state.connections.DB;
    db.execute(sorgu(db.dialect()), {neden, uid});
    return true;
}

bool PasifYapma::KartPasif()
{
    const QString uid = m_bul.GetKartUID();
    if (!pasifYap(uid, u"Kartı Pasife Al"_s, u"Lütfen Kartı Neden Pasife Aldığınızı Yazın."_s))
        return false;
    DegisiklikGirdisi::kaydet(m_state, u"KartDisable"_s, uid);
    DegisiklikGirdisi::yenile(m_bul.tKart2);
    return true;
}

// Tickets pass two checks that cards do not, the channel authority and the "Aktif" status, both
// before a reason is asked for.
bool PasifYapma::BiletPasif()
{
    if (!m_bul.KanalYetkiKontrol())
        return false;
    if (m_bul.tBilet2.odakDegeri(u"BILETDURUMU"_s).toString() != u"Aktif"_s) {
        m_state.prompt.message(u"Sadece Aktif Biletler İptal Edilebilir."_s);
        return false;
    }
    const QString uid = m_bul.GetBiletUID();
    if (!pasifYap(uid, u"Bileti Pasife Al"_s, u"Lütfen Bileti Neden Pasife Aldığınızı Yazın."_s))
        return false;
    DegisiklikGirdisi::kaydet(m_state, u"BiletDisable"_s, uid);
    DegisiklikGirdisi::yenile(m_bul.tBilet2);
    return true;
}
