#include "finder/EskiSatisFisi.h"

#include "app/MainState.h"
#include "finder/DegisiklikGirdisi.h"

using namespace Qt::StringLiterals;

EskiSatisFisi::EskiSatisFisi(MainState &state)
    : m_state(state)
{
}

QString EskiSatisFisi::sorgu(const SqlDialect &dialect)
{
    SqlDialect::JoinedUpdate update;
    update.table = dialect.quoteIdentifier(u"PACKAGETOUR_RESERVATION"_s);
    update.alias = u"PR"_s;
    update.set = u"REPRINT_RECEIPT = 0"_s;
    update.from = dialect.quoteIdentifier(u"PACKAGETOUR_RESERVATION"_s)
        + u" PR  INNER JOIN PACKAGETOUR_RESERVATION_GUEST PRG "_s + dialect.tableHint()
        + u" ON PR.ID = PRG.RESID"_s;
    update.where = u"PRG.UID = ?"_s;
    return dialect.joinedUpdate(update);
}

bool EskiSatisFisi::FisKes(const QString &uid)
{
    if (!fisBas || !fisBas(uid))
        return false;
    Connection &db = m_state.connections.DB;
    db.execute(sorgu(db.dialect()), {uid});
    DegisiklikGirdisi::kaydet(m_state, u"FisKes2"_s, uid);
    return true;
}
