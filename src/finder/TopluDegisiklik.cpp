#include "finder/TopluDegisiklik.h"

#include "app/MainState.h"
#include "data/Prompt.h"
#include "data/SqlText.h"
#include "data/Transaction.h"
#include "finder/DegisiklikGirdisi.h"
#include "finder/RezervasyonSayimi.h"

#include <QSet>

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

bool TopluDegisiklik::tamam(const Filtre &filtre)
{
    return filtre.saticiId != 0 && filtre.urunId != 0 && filtre.skTarihi.isValid();
}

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
    QStringList kosullar {u"PR.PORTALSELLERID = ?"_s, u"PRG.VALIDEND = ?"_s,
        u"PR.PACKAGETOURID = ?"_s, u"PL.ID IS NULL"_s,
        dialect.isNull(u"PRG.ISDELETED"_s, u"0"_s) + u"=0 AND "_s
            + dialect.isNull(u"PRG.ISDISABLED"_s, u"0"_s) + u"=0"_s,
        dialect.isNull(u"PR.RESSTATEID"_s, u"0"_s) + u"=0"_s,
        dialect.isNull(u"PR.ISDELETED"_s, u"0"_s) + u"=0"_s};
    kume.parameters = {filtre.saticiId, filtre.skTarihi, filtre.urunId};
    if (filtre.satisTarihi) {
        kosullar << u"PR.CREATIONDATE = ?"_s;
        kume.parameters << *filtre.satisTarihi;
    } else {
        kosullar << u"1=1"_s;
    }
    if (klonsuz)
        kosullar << u"PR.CLONEDFROMID IS NULL"_s;
    kume.where = kosullar.join(satirSonu + u"AND "_s);
    return kume;
}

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

int TopluDegisiklik::degistir(const Filtre &filtre, bool klonsuz, const QString &ipucu,
    const QString &set, const QVariantList &setParameters, bool fiyat)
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

    struct Satir
    {
        qint64 id;
        QString eskiFiyat;
    };
    QList<Satir> satirlar;
    QList<qint64> rezervasyonlar;
    int degisen = 0;
    {
        Transaction tx(db);
        QSqlQuery q = db.execute(
            u"SELECT PRG.ID, PRG.RESID, PRG.PERSON_AMOUNT "_s + kume.text(), kume.parameters);
        QSet<qint64> gorulen;
        while (q.next()) {
            satirlar.append({q.value(0).toLongLong(), q.value(2).toString()});
            const qint64 resId = q.value(1).toLongLong();
            if (!gorulen.contains(resId)) {
                gorulen.insert(resId);
                rezervasyonlar.append(resId);
            }
        }
        q.finish();
        QSqlQuery update = db.execute(guncelleme(db.dialect(), kume, set),
            QVariantList {m_state.FUserId} + setParameters + kume.parameters);
        degisen = update.numRowsAffected();
        update.finish();
        RezervasyonSayimi::say(db, rezervasyonlar);
        RezervasyonSayimi::toplamiDuzelt(db, rezervasyonlar);
        tx.commit();
    }
    if (fiyat) {
        const QString yeni = setParameters.value(0).toString();
        for (const Satir &s : satirlar)
            DegisiklikGirdisi::kaydet(m_state, u"BiletFiyat"_s, s.id, s.eskiFiyat, yeni);
    }
    DegisiklikGirdisi::yenile(tBiletToplu);
    return degisen;
}

int TopluDegisiklik::SKTarihiDegistir(const Filtre &filtre, const QDate &yeniTarih)
{
    if (!tamam(filtre) || !yeniTarih.isValid())
        return 0;
    return degistir(filtre, true, u"Biletin S.K. Tarihi Değiştirilecek"_s, u"VALIDEND = ?"_s,
        {yeniTarih}, false);
}

int TopluDegisiklik::BiletleriSil(const Filtre &filtre)
{
    if (!tamam(filtre))
        return 0;
    return degistir(
        filtre, true, u"Bilet Silinecek"_s, u"ISDELETED = 1 ,ISDISABLED = 1"_s, {}, false);
}

int TopluDegisiklik::FiyatDegistir(const Filtre &filtre, double fiyat)
{
    // A price of 0 or less would pay back on a refund what was never paid.
    if (!tamam(filtre) || !(fiyat > 0))
        return 0;
    return degistir(
        filtre, false, u"Biletin Fiyatı Değiştirilecek"_s, u"PERSON_AMOUNT = ?"_s, {fiyat}, true);
}
