#include "finder/BiletIade.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/Prompt.h"
#include "data/Transaction.h"
#include "finder/DegisiklikGirdisi.h"
#include "sale/BekleyenSatis.h"

using namespace Qt::StringLiterals;

BiletIade::BiletIade(MainState &state, KartBul &bul)
    : m_state(state)
    , m_bul(bul)
{
}

QString BiletIade::sorgu(const SqlDialect &dialect)
{
    return dialect.procedureCall(u"SP_CANCEL_PACKAGETOUR_RESERVATION"_s,
        {u"@TICKETID"_s, u"@REASON"_s, u"@STDUSERID"_s, u"@BOOTHNO"_s});
}

bool BiletIade::IadeEt(KartBul::Liste liste)
{
    const qint64 guestId = liste == KartBul::Liste::Kart ? m_bul.GetKartID() : m_bul.GetBiletID();
    // A sale still waiting for its receipt is ended without it only by a supervisor.
    BekleyenSatis bekleyenler(m_state);
    const std::optional<qint64> bekleyen = bekleyenler.misafirinBekleyenIslemi(guestId);
    if (bekleyen)
        m_state.gates.require(AuthorityGates::Gate::BekleyenSatisIadesi, m_state.FAdminLevel);
    const std::optional<QString> cevap
        = m_state.prompt.input(u"İade Et"_s, u"Lütfen İade İşleminizin Nedenini Yazın."_s);
    if (const auto uygunsuz
        = cevap ? MetinGirdisi::uygunsuzKarakter(u"İade Et"_s, *cevap) : std::nullopt) {
        m_state.prompt.message(*uygunsuz);
        return false;
    }
    const QString neden = cevap ? DegisiklikGirdisi::neden(*cevap) : QString();
    if (neden.isEmpty())
        return false;
    Connection &db = m_state.connections.DB;
    QString msj;
    bool bekleyenBitti = false;
    {
        Transaction tx(db);
        const QVariant boothNo = m_state.FNeskNo.isEmpty()
            ? QVariant(QMetaType::fromType<QString>())
            : QVariant(m_state.FNeskNo);
        QSqlQuery q = db.execute(sorgu(db.dialect()), {guestId, neden, m_state.FUserId, boothNo});
        if (q.next())
            msj = q.value(0).toString();
        q.finish();
        bekleyenBitti = bekleyen && bekleyenler.iadeEdildiyseKapat(*bekleyen);
        tx.commit();
    }
    if (bekleyenBitti)
        m_state.tLog.append({u"BekleyenSatisIade"_s, QString::number(*bekleyen), msj, neden});
    m_state.prompt.message(msj);
    DegisiklikGirdisi::yenile(m_bul.liste(liste));
    return true;
}
