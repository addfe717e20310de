/*
 * Prices one guest through a table function of the database. fiyat first writes the agency to the
 * portal session, then runs the statement built by fiyatSorgusu and reads the first row. Values
 * are written into the statement text rather than bound, so text settings used as numbers pass
 * through sayi, and the session and date through QuotedStr and SqlDateLiteral.
 */
#include "sale/FiyatSorgusu.h"

#include "app/MainState.h"
#include "booth/KisiTipi.h"
#include "data/NeskError.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"

using namespace Qt::StringLiterals;

namespace {

// Settings that go into the statement as numbers must be numbers.
qlonglong sayi(const QString &text, const QString &what)
{
    // " 282 " is accepted as 282; an empty text or "12a" raises a NeskError that names the
    // setting.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw NeskError(u"%1 sayı değil: %2"_s.arg(what, text));
    return value;
}

QString sayiVeyaNull(std::optional<int> value)
{
    // Only a missing value becomes NULL; 0 is written as 0.
    return value ? QString::number(*value) : u"NULL"_s;
}

} // namespace

QString FiyatSorgusu::oturumGuncelleme(
    const SqlDialect &dialect, const QString &session, std::optional<int> acenteId)
{
    // The session id is the table's key: TOP(1) only guards the park's server.
    const QString update
        = dialect.isTSql() ? u"UPDATE TOP(1) PORTAL_SESSION"_s : u"UPDATE PORTAL_SESSION"_s;
    // Without an agency the column is set to NULL, so the agency of an earlier sale does not stay
    // on the session.
    const QString seller
        = acenteId ? u"PORTALSELLERID = %1 "_s.arg(*acenteId) : u"PORTALSELLERID = NULL  "_s;
    return update + u" SET "_s + seller + u"WHERE ID = "_s + QuotedStr(session) + u" --SESSIONID"_s;
}

QString FiyatSorgusu::fiyatSorgusu(const SqlDialect &dialect, const QString &portalId,
    const QString &session, const QString &marketId, const Istek &istek)
{
    // For a child, CHILD is 1 and the other counts are 0, so the function prices a single guest.
    const auto count = [&](int type) { return istek.kisiTipi == type ? u"1"_s : u"0"_s; };
    // A campaign id counts only together with its code: id 12 with an empty code sends NULL.
    const bool campaign = istek.kampanyaId && !istek.kampanyaKodu.isEmpty();
    const QStringList arguments = {
        QString::number(sayi(portalId, u"Portal numarası"_s)) + u" --PORTALID"_s,
        QString::number(istek.urunId) + u" --TOURID"_s,
        u"NULL --TOURDATEID"_s,
        SqlDateLiteral(istek.tarih) + u" --FORDATE"_s,
        u"'TRY' --PRICECURRENCY"_s,
        count(KisiTipi::Yetiskin) + u" --ADULT"_s,
        u"0 --TEEN"_s,
        count(KisiTipi::Cocuk) + u" --CHILD"_s,
        count(KisiTipi::Bebek) + u" --BABY"_s,
        u"0 --SENIOR"_s,
        u"0 --STUDENT"_s,
        u"0 --CHILDNOBED"_s,
        u"0 --BABYNOBED"_s,
        QuotedStr(session) + u" --SESSION"_s,
        sayiVeyaNull(istek.acenteId) + u" --PORTALSELLERID"_s,
        QString::number(sayi(marketId, u"Market numarası"_s)) + u" --MARKETID"_s,
        count(KisiTipi::Engelli) + u" --SP1"_s,
        count(KisiTipi::Rehber) + u" --SP2"_s,
        u"0 --SP3"_s,
        sayiVeyaNull(istek.biletTipiId) + u" --TICKETTYPEID"_s,
        (campaign ? QString::number(*istek.kampanyaId) : u"NULL"_s) + u" --CAMPAIGNID"_s,
    };
    // A comment runs to the end of its line, so the comma goes before it.
    QString sql = dialect.isTSql() ? u"SELECT * FROM [dbo].[FN_PORTAL_TOURPRICE] (\n"_s
                                   : u"SELECT * FROM fn_portal_tourprice (\n"_s;
    // "5 --TOURID" becomes "5, --TOURID"; the last argument gets no comma.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString line = arguments[i];
        if (i + 1 < arguments.size())
            line.insert(line.indexOf(u" --"_s), u',');
        sql += line + u'\n';
    }
    sql += u')';
    return sql;
}

std::optional<FiyatSorgusu::Sonuc> FiyatSorgusu::fiyat(const Istek &istek)
{
    MainState &s = m_state;
    Connection &db = s.connections.DB;
    const SqlDialect dialect = db.dialect();
    // Must come before the price query, which passes the same session id to the function.
    db.execute(oturumGuncelleme(dialect, s.FSession, istek.acenteId));
    // Only 0 picks FYabanci; any other value picks FYerli.
    const QString market = istek.misafirTipi != 0 ? s.FYerli : s.FYabanci;
    const auto query
        = s.queries.QRun(fiyatSorgusu(dialect, s.FPortalId, s.FSession, market, istek));
    if (query->isEmpty())
        return std::nullopt;
    query->first();
    // A null column reads as 0, so a price of 0 is a result and differs from nullopt.
    return Sonuc {
        query->value(u"PRICE"_s).toDouble(), query->value(u"AGENCY_COMMISSION"_s).toDouble()};
}
