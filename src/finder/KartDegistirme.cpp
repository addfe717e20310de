/*
 * Gives the finder's focused card a newly read number. YeniKartOkut gets the number from the
 * kartNoSor callback, checks and updates inside one transaction, then records the old and new
 * numbers and refreshes the card list. A number that is already held gets the same refusal whether
 * the check or the database finds it.
 */
#include "finder/KartDegistirme.h"

#include "app/MainState.h"
#include "booth/CanliKartNumarasi.h"
#include "data/DbError.h"
#include "data/Prompt.h"
#include "data/Transaction.h"
#include "finder/DegisiklikGirdisi.h"
#include "finder/KartBul.h"

using namespace Qt::StringLiterals;

KartDegistirme::KartDegistirme(MainState &state, KartBul &bul)
    : m_state(state)
    , m_bul(bul)
{
}

QString KartDegistirme::kartTanimliSorgusu(const SqlDialect &dialect)
{
    // No holder is left out of the search, so reading the focused live card's own number again is
    // refused too.
    return u"SELECT "_s + dialect.topClause(1) + u"1 FROM PACKAGETOUR_RESERVATION_GUEST"_s
        + dialect.tableHint() + u" WHERE ISDISABLED=0 AND "_s + CanliKartNumarasi::ayniNumara(dialect)
        + dialect.limitClause(1);
}

QString KartDegistirme::kartNoSorgusu(const SqlDialect &dialect)
{
    return u"UPDATE "_s + dialect.quoteIdentifier(u"PACKAGETOUR_RESERVATION_GUEST"_s)
        + u" SET CARDNO = ? WHERE UID = ?"_s;
}

bool KartDegistirme::tanimli(const QString &kartNo)
{
    Connection &db = m_state.connections.DB;
    return db.execute(kartTanimliSorgusu(db.dialect()), {kartNo}).next();
}

void KartDegistirme::reddet(const QString &kartNo)
{
    m_state.prompt.message(u"Bu kartı zaten tanımladınız! Kart No :"_s + kartNo);
}

bool KartDegistirme::YeniKartOkut()
{
    // Without a dialog set, this behaves like a cancelled one.
    const std::optional<QString> okunan = kartNoSor ? kartNoSor() : std::nullopt;
    if (!okunan)
        return false;
    const QString kartNo = DegisiklikGirdisi::kartNo(*okunan);
    if (kartNo.isEmpty())
        return false;
    const QString uid = m_bul.GetKartUID();
    // Taken before the update, because the change record below needs the old number.
    const QString eskiKartNo = m_bul.tKart2.odakDegeri(u"CARDNO"_s).toString();

    Connection &db = m_state.connections.DB;
    try {
        Transaction tx(db);
        if (tanimli(kartNo)) {
            // The transaction ends before the message opens, so it is not held while the person
            // reads.
            tx.rollback();
            reddet(kartNo);
            return false;
        }
        db.execute(kartNoSorgusu(db.dialect()), {kartNo, uid});
        tx.commit();
    } catch (const DbError &) {
        // Another booth gave the number to a live holder between the check and the change:
        // the unique index refused ours.
        if (!tanimli(kartNo))
            throw;
        reddet(kartNo);
        return false;
    }
    DegisiklikGirdisi::kaydet(m_state, u"KartTanimla"_s, uid, eskiKartNo, kartNo);
    DegisiklikGirdisi::yenile(m_bul.tKart2);
    return true;
}
