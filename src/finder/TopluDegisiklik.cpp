/*
 * Lists the tickets of one seller, product and validity date and changes them in bulk: a new date,
 * deletion or a new price. Bul reads a view, while the changes select on the base tables through
 * satirKumesi, whose FROM and WHERE text serves counting, reading and updating alike. Date change
 * and deletion share degistir, which asks first and then updates and recounts in one transaction.
 * FiyatDegistir also moves reservation totals and open accounts, so it makes a plan before the
 * question and a second one under locks. Refreshing and logging wait for the commit.
 */
#include "finder/TopluDegisiklik.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/SqlText.h"
#include "data/Transaction.h"
#include "finder/DegisiklikGirdisi.h"
#include "finder/RezervasyonSayimi.h"
#include "finder/Tahsilat.h"

using namespace Qt::StringLiterals;

namespace {

FinderList::Definition topluListe()
{
    return {u"tBiletToplu"_s, u"VW_TOURTICKETLIST"_s, u"RESID DESC, SERINO"_s,
        {u"RESID"_s, u"PNR"_s, u"SERINO"_s, u"VALIDEND"_s, u"TOURNAME"_s, u"NAME"_s, u"SURNAME"_s,
            u"TYPE"_s, u"PERSON_AMOUNT"_s, u"ISDISABLED"_s, u"TURNIKE"_s, u"GECISZAMANI"_s,
            u"SALECHANNEL"_s, u"CREATION_DATE"_s},
        {u"ISDISABLED"_s}};
}

const QString satirSonu = u"\r\n"_s;

} // namespace

// Starts at FROM so that callers can put their own SELECT list in front. The text holds
// placeholders, so kume.parameters has to go with it in the same order.
QString TopluDegisiklik::SatirKumesi::text() const
{
    return u"FROM "_s + from + satirSonu + u"WHERE "_s + where;
}

TopluDegisiklik::TopluDegisiklik(MainState &state)
    : tBiletToplu(topluListe())
    , m_state(state)
{
    tBiletToplu.set.setConnection(&m_state.connections.DB);
}

// The query must have exactly one placeholder, for the portal, and return the ID and the name as
// its first two columns.
QList<QPair<qint64, QString>> TopluDegisiklik::secenekler(const QString &sql)
{
    QList<QPair<qint64, QString>> liste;
    QSqlQuery q = m_state.connections.DB.execute(sql, {m_state.FPortalId});
    while (q.next())
        liste.append({q.value(0).toLongLong(), q.value(1).toString()});
    return liste;
}

QList<QPair<qint64, QString>> TopluDegisiklik::saticilar()
{
    return secenekler(
        u"SELECT ID, COMPANYNAME FROM PORTAL_SELLER WHERE ISDELETED=0 AND PORTALID = ? "
        "ORDER BY COMPANYNAME"_s);
}

QList<QPair<qint64, QString>> TopluDegisiklik::urunler()
{
    return secenekler(u"SELECT ID, NAME FROM PACKAGETOUR WHERE ISDISABLED =0 AND PORTALID = ? "
                      "AND PLU = 1 ORDER BY NAME"_s);
}

// Seller, product and validity date are required, and Bul and the three changes test this first,
// so none of them runs on a half-filled filter. The sale date may be missing.
bool TopluDegisiklik::tamam(const Filtre &filtre)
{
    return filtre.saticiId != 0 && filtre.urunId != 0 && filtre.skTarihi.isValid();
}

// The list takes its filter as plain text, so the values are written into it instead of bound.
// Without a sale date, 1=1 completes the trailing AND.
QString TopluDegisiklik::listeKosulu(const Filtre &filtre)
{
    return u"PORTALSELLERID = "_s + QString::number(filtre.saticiId) + u" AND VALIDEND = "_s
        + QuotedStr(filtre.skTarihi.toString(u"yyyy-MM-dd"_s)) + u" AND KULLANILDI=0 "_s
        + u" AND PACKAGETOURID ="_s + QString::number(filtre.urunId) + u" AND "_s
        + (filtre.satisTarihi ? u"CREATIONDATE = "_s + SqlDateLiteral(*filtre.satisTarihi)
                              : u"1=1"_s);
}

TopluDegisiklik::SatirKumesi TopluDegisiklik::satirKumesi(
    const SqlDialect &dialect, const Filtre &filtre, bool klonsuz)
{
    SatirKumesi kume;
    // The guest rows are the UPDATE's target, which takes no NOLOCK hint on the park's server.
    kume.from = u"PACKAGETOUR_RESERVATION PR"_s + dialect.tableHint()
        + u" inner join PACKAGETOUR_RESERVATION_GUEST PRG on PR.ID = PRG.RESID"_s
        + u" left outer join PACKAGETOUR_RESERVATION_GUEST_PASSLOG PL"_s + dialect.tableHint()
        + u" on PL.RESGUESTID = PRG.ID"_s;
    // PL.ID IS NULL keeps the guests for whom the left join found no pass log. Such a guest
    // appears once, so COUNT(*) counts tickets. The isNull() wrappers let NULL flags pass as 0.
    QStringList kosullar {u"PR.PORTALSELLERID = ?"_s, u"PRG.VALIDEND = ?"_s,
        u"PR.PACKAGETOURID = ?"_s, u"PL.ID IS NULL"_s,
        dialect.isNull(u"PRG.ISDELETED"_s, u"0"_s) + u"=0 AND "_s
            + dialect.isNull(u"PRG.ISDISABLED"_s, u"0"_s) + u"=0"_s,
        dialect.isNull(u"PR.RESSTATEID"_s, u"0"_s) + u"=0"_s,
        dialect.isNull(u"PR.ISDELETED"_s, u"0"_s) + u"=0"_s};
    // The values follow the order of the placeholders in kosullar; a new condition with a
    // placeholder needs its value at the same position.
    kume.parameters = {filtre.saticiId, filtre.skTarihi, filtre.urunId};
    if (filtre.satisTarihi) {
        kosullar << u"PR.CREATIONDATE = ?"_s;
        kume.parameters << *filtre.satisTarihi;
    } else {
        kosullar << u"1=1"_s;
    }
    // Leaves out reservations that have a CLONEDFROMID. The date change and the deletion ask for
    // this, the price change does not.
    if (klonsuz)
        kosullar << u"PR.CLONEDFROMID IS NULL"_s;
    kume.where = kosullar.join(satirSonu + u"AND "_s);
    return kume;
}

// The user ID is the first placeholder, followed by those in set and then those of the WHERE, so
// callers bind user, set values and kume.parameters in that order.
QString TopluDegisiklik::guncelleme(
    const SqlDialect &dialect, const SatirKumesi &kume, const QString &set)
{
    SqlDialect::JoinedUpdate update;
    update.table = u"PACKAGETOUR_RESERVATION_GUEST"_s;
    update.alias = u"PRG"_s;
    update.set = u"LASTUPDATE = "_s + dialect.currentDateTime() + u", LASTUPUSERID= ?, "_s + set;
    update.from = kume.from;
    update.where = kume.where;
    return dialect.joinedUpdate(update);
}

void TopluDegisiklik::sqlleriGoster(const SatirKumesi &kume)
{
    const QString liste = tBiletToplu.set.SelectStatement(m_state.connections.DB.dialect());
    m_state.prompt.message(kume.text() + satirSonu + satirSonu + liste);
    if (panoya)
        panoya(kume.text() + satirSonu + liste);
}

// An incomplete filter leaves the list as it is, without a message.
void TopluDegisiklik::Bul(const Filtre &filtre)
{
    if (!tamam(filtre))
        return;
    tBiletToplu.set.eTop.clear();
    tBiletToplu.set.eFilter = listeKosulu(filtre);
    if (sqlGoster)
        m_state.prompt.message(tBiletToplu.set.SelectStatement(m_state.connections.DB.dialect()));
    DegisiklikGirdisi::yenile(tBiletToplu);
}

// The count serves only the question. The UPDATE selects again, so the returned number can differ
// from the one the person agreed to.
int TopluDegisiklik::degistir(const Filtre &filtre, bool klonsuz, const QString &ipucu,
    const QString &set, const QVariantList &setParameters)
{
    Connection &db = m_state.connections.DB;
    const SatirKumesi kume = satirKumesi(db.dialect(), filtre, klonsuz);
    if (sqlGoster)
        sqlleriGoster(kume);
    QSqlQuery sayim = db.execute(u"SELECT COUNT(*) "_s + kume.text(), kume.parameters);
    const qint64 adet = sayim.next() ? sayim.value(0).toLongLong() : 0;
    sayim.finish();
    if (!m_state.prompt.question(
            QString::number(adet) + u" Adet "_s + ipucu + u" Devam Edilsin mi?"_s))
        return 0;

    QList<qint64> rezervasyonlar;
    int degisen = 0;
    {
        Transaction tx(db);
        // The reservation IDs have to be read before the UPDATE: afterwards the rows carry a new
        // VALIDEND or ISDELETED = 1 and would no longer match the same conditions.
        QSqlQuery q = db.execute(u"SELECT DISTINCT PRG.RESID "_s + kume.text(), kume.parameters);
        while (q.next())
            rezervasyonlar.append(q.value(0).toLongLong());
        q.finish();
        QSqlQuery update = db.execute(guncelleme(db.dialect(), kume, set),
            QVariantList {m_state.FUserId} + setParameters + kume.parameters);
        degisen = update.numRowsAffected();
        update.finish();
        // The counts follow the live guests; TOTAL stays what was sold, as the payments do.
        RezervasyonSayimi::say(db, rezervasyonlar);
        tx.commit();
    }
    DegisiklikGirdisi::yenile(tBiletToplu);
    return degisen;
}

// A returned 0 can mean an incomplete filter, an invalid date, a declined question or no matching
// ticket.
int TopluDegisiklik::SKTarihiDegistir(const Filtre &filtre, const QDate &yeniTarih)
{
    if (!tamam(filtre) || !yeniTarih.isValid())
        return 0;
    return degistir(
        filtre, true, u"Biletin S.K. Tarihi Değiştirilecek"_s, u"VALIDEND = ?"_s, {yeniTarih});
}

// The rows stay in the table with both flags set. The recount in degistir then lowers the
// reservation's counts, since it takes only guests with ISDELETED = 0.
int TopluDegisiklik::BiletleriSil(const Filtre &filtre)
{
    if (!tamam(filtre))
        return 0;
    return degistir(filtre, true, u"Bilet Silinecek"_s, u"ISDELETED = 1 ,ISDISABLED = 1"_s, {});
}

// Adds a signed difference, so the part of TOTAL that belongs to unchanged tickets is kept. Binds
// the difference, the user and the row's ID.
QString TopluDegisiklik::toplamFarkiSorgusu(const SqlDialect &dialect)
{
    return u"UPDATE PACKAGETOUR_RESERVATION SET TOTAL = TOTAL + ?, UPDATEUSER = ?, "
           "LASTUPDATE_DATE = "_s
        + dialect.currentDateTime() + u" WHERE ID = ?"_s;
}

// A NULL open account starts from 0; otherwise NULL plus the difference would stay NULL.
QString TopluDegisiklik::acikHesapFarkiSorgusu(const SqlDialect &dialect)
{
    return u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTOPEN = "_s
        + dialect.isNull(u"PAYMENTOPEN"_s, u"0"_s) + u" + ?, UPDATEUSER = ?, LASTUPDATE_DATE = "_s
        + dialect.currentDateTime() + u" WHERE ID = ?"_s;
}

QString TopluDegisiklik::reddedilenMesaji(const QStringList &satirlar, bool yapildi)
{
    return u"Fiyat farkı şu satışların açık hesabına yazılamadığı için biletlerinin fiyatı "_s
        + (yapildi ? u"değiştirilmedi:"_s : u"değiştirilmeyecek:"_s) + u"\n"_s
        + satirlar.join(u'\n');
}

// Works out a price change without writing it: the tickets to change, the difference for each
// reservation row and the difference for each sale. A sale is accepted or refused whole, so one
// refusal drops all its tickets. With kilitle the operation rows are locked too, which makes sense
// only inside a transaction.
TopluDegisiklik::FiyatPlani TopluDegisiklik::fiyatPlani(
    Connection &db, const SatirKumesi &kume, qint64 yeniFiyat, bool kilitle)
{
    const SqlDialect d = db.dialect();
    struct Satir
    {
        qint64 id, resId, opId, eskiFiyat;
    };
    QList<Satir> satirlar;
    // QMap iterates in ascending key order, and the locking loop below depends on that; an
    // unordered hash would break it.
    QMap<qint64, qint64> satisFarklari;
    QSqlQuery q = db.execute(u"SELECT PRG.ID, PRG.RESID, "_s
            + d.isNull(u"PR.OPERATIONID"_s, u"PR.ID"_s) + u", PRG.PERSON_AMOUNT "_s + kume.text(),
        kume.parameters);
    while (q.next()) {
        const Satir satir {q.value(0).toLongLong(), q.value(1).toLongLong(),
            q.value(2).toLongLong(), Kurus(q.value(3).toDouble())};
        satirlar.append(satir);
        // A new entry starts at 0 and sums over the sale's tickets: three going from 100 to 120 TL
        // give 3 * 2000 = 6000 kuruş.
        satisFarklari[satir.opId] += yeniFiyat - satir.eskiFiyat;
    }
    q.finish();

    FiyatPlani plan;
    // In key order, as the sale and the refund lock their rows, so that none waits in a circle.
    for (auto it = satisFarklari.cbegin(); it != satisFarklari.cend(); ++it) {
        // Locked before the open account is read, so that the balance tested below is the one the
        // later UPDATE adds to.
        if (kilitle)
            db.execute(d.lockRowsInKeyOrder(u"PACKAGETOUR_RESERVATION"_s, u"ID"_s, 1), {it.key()});
        QSqlQuery op = db.execute(u"SELECT PNR, "_s + d.isNull(u"PORTALSELLERID"_s, u"0"_s)
                + u", "_s + d.isNull(u"PAYMENTOPEN"_s, u"0"_s)
                + u" FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
            {it.key()});
        const qint64 fark = it.value();
        if (!op.next()) {
            plan.reddedilenler.insert(
                it.key(), QString::number(it.key()) + u": satışın ilk satırı bulunamadı."_s);
            continue;
        }
        const QString pnr = op.value(0).toString().trimmed();
        const qint64 acikHesap = Kurus(op.value(2).toDouble());
        // An open account of 5000 kuruş refuses a difference of -6000 but accepts -5000, which
        // leaves 0. A difference of 0, as when tickets of 80 and 120 TL both become 100, needs no
        // open account update, yet its tickets are still changed.
        if (op.value(1).toLongLong() <= 0)
            plan.reddedilenler.insert(it.key(), pnr + u": satışın acentesi, açık hesabı yok."_s);
        else if (acikHesap + fark < 0)
            plan.reddedilenler.insert(it.key(),
                pnr + u": açık hesabı "_s + TutarMetni(acikHesap) + u", fiyat farkı "_s
                    + TutarMetni(fark) + u"; açık hesap eksiye düşemez."_s);
        else if (fark != 0)
            plan.satisFarklari.insert(it.key(), fark);
    }
    // Differences are now summed by reservation row, because TOTAL stands on each row while the
    // open account stands on the operation row alone.
    for (const Satir &satir : std::as_const(satirlar)) {
        if (plan.reddedilenler.contains(satir.opId))
            continue;
        plan.misafirler.append({satir.id, satir.eskiFiyat});
        plan.satirFarklari[satir.resId] += yeniFiyat - satir.eskiFiyat;
    }
    return plan;
}

// Written as !(fiyat > 0), the price test refuses NaN as well.
int TopluDegisiklik::FiyatDegistir(const Filtre &filtre, double fiyat)
{
    // A price of 0 or less would pay back on a refund what was never paid.
    if (!tamam(filtre) || !(fiyat > 0))
        return 0;
    Connection &db = m_state.connections.DB;
    const SqlDialect d = db.dialect();
    const qint64 yeniFiyat = Kurus(fiyat);
    const SatirKumesi kume = satirKumesi(d, filtre, false);
    if (sqlGoster)
        sqlleriGoster(kume);
    // This plan only feeds the refusal message and the question, and it takes no locks, so nobody
    // is blocked while the dialog waits.
    const FiyatPlani once = fiyatPlani(db, kume, yeniFiyat, false);
    if (!once.reddedilenler.isEmpty())
        m_state.prompt.message(reddedilenMesaji(once.reddedilenler.values(), false));
    if (once.misafirler.isEmpty())
        return 0;
    if (!m_state.prompt.question(QString::number(once.misafirler.size())
            + u" Adet Biletin Fiyatı Değiştirilecek Devam Edilsin mi?"_s))
        return 0;

    // Declared outside the block because the log entries after the commit still need its tickets
    // and old prices.
    FiyatPlani plan;
    {
        Transaction tx(db);
        // Sales may have changed while the question was open, so the plan is made again under
        // locks, and only this one is written.
        plan = fiyatPlani(db, kume, yeniFiyat, true);
        SatirKumesi degisen = kume;
        if (!plan.reddedilenler.isEmpty()) {
            // kume still matches the tickets of refused sales, so these are excluded by operation
            // ID, using the same expression the plan grouped by. Two refused sales give NOT IN (?,
            // ?), with their IDs bound last because the condition ends the WHERE.
            degisen.where += satirSonu + u"AND "_s + d.isNull(u"PR.OPERATIONID"_s, u"PR.ID"_s)
                + u" NOT IN ("_s + QStringList(plan.reddedilenler.size(), u"?"_s).join(u", "_s)
                + u")"_s;
            for (qint64 opId : plan.reddedilenler.keys())
                degisen.parameters << opId;
        }
        QSqlQuery update = db.execute(guncelleme(d, degisen, u"PERSON_AMOUNT = ?"_s),
            QVariantList {m_state.FUserId, Lira(yeniFiyat)} + degisen.parameters);
        // A ticket used or refunded since the plan was read would leave the differences wrong.
        if (update.numRowsAffected() != plan.misafirler.size())
            throw NeskError(
                u"Biletler bu arada değişti; fiyatlar değiştirilmedi, tekrar deneyiniz."_s);
        update.finish();
        // The row differences of a sale add up to its open account difference, so TOTAL and
        // PAYMENTOPEN move by the same amount and the balance in Tahsilat::fark is unchanged.
        for (auto it = plan.satirFarklari.cbegin(); it != plan.satirFarklari.cend(); ++it)
            db.execute(toplamFarkiSorgusu(d), {Lira(it.value()), m_state.FUserId, it.key()});
        for (auto it = plan.satisFarklari.cbegin(); it != plan.satisFarklari.cend(); ++it)
            db.execute(acikHesapFarkiSorgusu(d), {Lira(it.value()), m_state.FUserId, it.key()});
        tx.commit();
    }
    // Sales refused by the first plan were already reported before the question; only those newly
    // refused under the locks are shown now.
    QStringList yeniReddedilenler;
    for (auto it = plan.reddedilenler.cbegin(); it != plan.reddedilenler.cend(); ++it) {
        if (!once.reddedilenler.contains(it.key()))
            yeniReddedilenler << it.value();
    }
    if (!yeniReddedilenler.isEmpty())
        m_state.prompt.message(reddedilenMesaji(yeniReddedilenler, true));
    // One log entry for each changed ticket, with its old and new price in lira. As this runs
    // after the commit, a rolled back change logs nothing.
    const QString yeni = QString::number(Lira(yeniFiyat));
    for (const FiyatPlani::Misafir &m : std::as_const(plan.misafirler))
        DegisiklikGirdisi::kaydet(
            m_state, u"BiletFiyat"_s, m.id, QString::number(Lira(m.eskiFiyat)), yeni);
    DegisiklikGirdisi::yenile(tBiletToplu);
    return int(plan.misafirler.size());
}
