/*
 * Builds the SQL for the products on sale and for the agencies, campaigns and ticket types, in
 * T-SQL or PostgreSQL as the connection's dialect asks. TUrunAc runs the product query and
 * replaces TUrun in the state, while referanslariAc opens the other three into the datasets owned
 * here. The query builders are given all they need as arguments and touch no state.
 */
#include "sale/UrunKatalogu.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"

using namespace Qt::StringLiterals;

namespace {

// "PACKAGETOUR T WITH (NOLOCK)" as the park's statements write their read hints.
QString noLock(const SqlDialect &dialect)
{
    // The hint lets T-SQL read without waiting for the row locks of running sales, at the price of
    // seeing uncommitted values. Other dialects get nothing.
    return dialect.isTSql() ? u" WITH (NOLOCK)"_s : QString();
}

} // namespace

UrunKatalogu::UrunKatalogu(MainState &state)
    : m_state(state)
{
    TAcente.setName(u"TAcente"_s);
    TKampanya.setName(u"TKampanya"_s);
    TBiletTipi.setName(u"TBiletTipi"_s);
}

int UrunKatalogu::imageIndex(const QString &urunAdi, bool kartMi)
{
    // The name is tested before the card flag, so a card with "jungle" in its name also gets 2.
    if (urunAdi.toLower().contains(u"jungle"_s))
        return 2;
    return kartMi ? 1 : 0;
}

QString UrunKatalogu::urunSorgusu(const SqlDialect &dialect, const QString &portalId,
    const QString &neskNo, bool productsByDestination, int grup, const QDate &tarih)
{
    bool portalOk = false;
    // The portal goes into the statement as a parsed number, so text that is not a number ends in
    // an error and never in the SQL.
    const qlonglong portal = portalId.toLongLong(&portalOk);
    if (!portalOk)
        throw NeskError(u"Portal numarası sayı değil: %1"_s.arg(portalId));

    // The commas on both sides make the match exact: booth 7 is found in ",3,7,12," but not in
    // ",17,". The other branch takes products without a destination, or whose destination contains
    // a semicolon.
    const QString destination = productsByDestination
        ? u"T.DESTINATIONLOCATION LIKE "_s + QuotedStr(u"%,"_s + neskNo + u",%"_s)
        : u"( "_s + dialect.isNull(u"T.DESTINATIONLOCATION"_s, u"''"_s)
            + u"='' OR T.DESTINATIONLOCATION LIKE '%;%')"_s;
    // A grup of 1 or 2 selects that PLU alone, and anything above 2 selects the remaining PLUs: 3
    // gives NOT IN (1,2). A NULL PLU satisfies neither form.
    const QString group = grup > 2 ? u"NOT IN (1,2)"_s : u"IN (%1)"_s.arg(grup);
    const QString now = dialect.currentDateTime();
    // T-SQL declares the visit date once; PostgreSQL has no batch variables.
    const QString date
        = dialect.isTSql() ? u"@DATE"_s : u"CAST(%1 AS DATE)"_s.arg(SqlDateLiteral(tarih));

    QString sql;
    if (dialect.isTSql())
        sql += u"DECLARE @DATE DATE = %1\n"_s.arg(SqlDateLiteral(tarih));
    sql += u"SELECT T.ID, T.NAME AS URUNADI, T.VALIDPERIOD AS GECERLIGUN, T.PLU, "
           "T.ISCARDREQUIRED AS KARTMI, C.CODE3 AS DOVIZ\n"_s;
    sql += u"FROM PACKAGETOUR T"_s + noLock(dialect) + u"\n"_s;
    sql += u"LEFT JOIN STDCURCODE C"_s + noLock(dialect) + u" ON C.ID = T.CURRENCYID\n"_s;
    sql += u"WHERE T.PORTALID = %1\n"_s.arg(portal);
    // The selling window is compared with the present moment and the season below with the visit
    // date, so a ticket can be sold today for a later season. A NULL bound leaves that side open.
    sql += u"AND (T.SELLFROM <= %1 OR T.SELLFROM IS NULL) AND (T.SELLTO >= %1 OR T.SELLTO IS NULL)\n"_s
               .arg(now);
    sql += u"AND (T.SEASONFROM <= %1 OR T.SEASONFROM IS NULL) AND (T.SEASONTO >= %1 OR T.SEASONTO IS NULL)\n"_s
               .arg(date);
    // A product disappears once its quota is used up: 50 with 49 reserved is listed, 50 with 50 is
    // not. A NULL RESCOUNT counts as none reserved.
    sql += u"AND T.QUOTA - "_s + dialect.isNull(u"T.RESCOUNT"_s, u"0"_s) + u" > 0\n"_s;
    sql += u"AND T.ISDISABLED = 0\n"_s;
    sql += u"AND T.BOOTHENABLED = 1\n"_s;
    sql += u"AND T.PLU "_s + group + u"\n"_s;
    sql += u"AND "_s + destination + u"\n"_s;
    sql += u"ORDER BY T.PORTALORDER DESC, T.NAME DESC"_s;
    return sql;
}

void UrunKatalogu::TUrunAc(int grup, const QDate &tarih)
{
    MainState &s = m_state;
    const QString sql = urunSorgusu(s.connections.DB.dialect(), s.FPortalId, s.FNeskNo,
        s.FNeskUrunFarkli == u"1"_s, grup, tarih);
    const auto query = s.queries.QRun(sql);
    QList<TUrunKaydi> urunler;
    for (query->first(); !query->eof(); query->next()) {
        TUrunKaydi urun;
        urun.ID = query->value(u"ID"_s).toInt();
        urun.URUNADI = query->value(u"URUNADI"_s).toString();
        urun.GECERLIGUN = query->value(u"GECERLIGUN"_s).toInt();
        urun.PLU = query->value(u"PLU"_s).toInt();
        urun.KARTMI = query->value(u"KARTMI"_s).toInt() != 0;
        urun.DOVIZ = query->value(u"DOVIZ"_s).toString().trimmed();
        urun.IMAGEINDEX = imageIndex(urun.URUNADI, urun.KARTMI);
        // Each row goes in front of the one before: the list ends in reverse query order.
        urunler.prepend(urun);
    }
    // The list is swapped in one step after the last row is read, so an exception on the way
    // leaves the earlier products in place.
    s.TUrun = urunler;
}

// The inner join drops agencies without a price seller, while the left join keeps those without a
// group. EXISTS only asks whether the price seller has a rate enabled for booths, so several rates
// do not repeat the agency.
QString UrunKatalogu::acenteSorgusu(const SqlDialect &dialect)
{
    return u"SELECT DISTINCT PS2.ID, UPPER(PS2.COMPANYNAME) AS COMPANYNAME, G.NAME AS GRUP, "
           "PS.COMPANYNAME AS PRICEPORTALSELLERNAME\n"
           "FROM PORTAL_SELLER PS2"_s
        + noLock(dialect) + u"\nJOIN PORTAL_SELLER PS"_s + noLock(dialect)
        + u" ON PS2.PRICEPORTALSELLERID = PS.ID\n"
          "LEFT JOIN PORTAL_SELLER_GROUP G"_s
        + noLock(dialect)
        + u" ON G.ID = PS2.GROUPID\n"
          "WHERE PS.PORTALID = 282\n"
          "AND EXISTS (SELECT 1 FROM PACKAGETOUR_EXCURSIONRATES R"_s
        + noLock(dialect)
        + u" WHERE R.PORTALSELLERID = PS.ID AND R.BOOTHENABLED = 1)\n"
          "AND "_s
        + dialect.isNull(u"PS2.ISDELETED"_s, u"0"_s) + u" = 0 AND "_s
        + dialect.isNull(u"PS2.ISDISABLED"_s, u"0"_s) + u" = 0\nORDER BY COMPANYNAME"_s;
}

QString UrunKatalogu::kampanyaSorgusu(const SqlDialect &dialect)
{
    const QString now = dialect.currentDateTime();
    // arg binds to the last literal alone and fills both of its %1 places with the same time
    // expression.
    return u"SELECT ID, NAME, CODE, NOTES, TYPE FROM PACKAGETOUR_CAMPAIGN"_s + noLock(dialect)
        + u"\nWHERE ISDELETED = 0 AND PORTALID = 282\n"
          "AND (SELLFROM <= %1 OR SELLFROM IS NULL) AND (SELLTO >= %1 OR SELLTO IS NULL)"_s.arg(
              now);
}

QString UrunKatalogu::biletTipiSorgusu(const SqlDialect &dialect)
{
    return u"SELECT ID, TICKETTYPE, ROLEID, REASONREQUIRED FROM PACKAGETOUR_TICKETTYPE"_s
        + noLock(dialect) + u"\nWHERE PORTALID = 282 AND "_s
        + dialect.isNull(u"ISDELETED"_s, u"0"_s) + u" = 0 AND "_s
        + dialect.isNull(u"ISDISABLED"_s, u"0"_s) + u" = 0\nORDER BY TICKETTYPE"_s;
}

// Opens the three lists one after another on the same connection; an exception from one leaves
// those after it unopened.
void UrunKatalogu::referanslariAc()
{
    Connection &db = m_state.connections.DB;
    const SqlDialect dialect = db.dialect();
    TAcente.open(db, acenteSorgusu(dialect));
    TKampanya.open(db, kampanyaSorgusu(dialect));
    TBiletTipi.open(db, biletTipiSorgusu(dialect));
}
