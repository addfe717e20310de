/*
 * Loads the currency list and the day's rate row into two data sets and answers lookups from them
 * without another query. The rate row has a column for each currency, so kur uses the currency
 * code as a field name. Until ac has opened the sets, kur knows only lira, and adi and kodlar
 * return nothing.
 */
#include "sale/DovizKurlari.h"

#include "app/MainState.h"

#include <cmath>

using namespace Qt::StringLiterals;

DovizKurlari::DovizKurlari(MainState &state)
    : m_state(state)
{
    tStdCurCode.setName(u"tStdCurCode"_s);
    tStdCurCode.eTableName = u"STDCURCODE"_s;
    tStdCurCode.eAllowedUpdateKinds = {};
    tSTDEXCHANGERATES.setName(u"tSTDEXCHANGERATES"_s);
    tSTDEXCHANGERATES.eTableName = u"STDEXCHANGERATES"_s;
}

QString DovizKurlari::kurFiltresi(const SqlDialect &dialect)
{
    return u"PORTALID = 282 AND DATE = "_s + dialect.currentDate();
}

void DovizKurlari::ac()
{
    Connection &db = m_state.connections.DB;
    tStdCurCode.setConnection(&db);
    tStdCurCode.setPrompt(&m_state.prompt);
    // Closed first so that a set already open is read again.
    tStdCurCode.close();
    tStdCurCode.open();
    tSTDEXCHANGERATES.setConnection(&db);
    tSTDEXCHANGERATES.setPrompt(&m_state.prompt);
    tSTDEXCHANGERATES.close();
    tSTDEXCHANGERATES.eFilter = kurFiltresi(db.dialect());
    tSTDEXCHANGERATES.open();
    // With no rate row the date is null and never equals today, so each gunDegistiyseYenile call
    // tries again until a row is found.
    m_kurTarihi
        = tSTDEXCHANGERATES.isEmpty() ? QDate() : tSTDEXCHANGERATES.value(u"DATE"_s).toDate();
}

void DovizKurlari::gunDegistiyseYenile()
{
    if (m_kurTarihi != QDate::currentDate())
        ac();
}

std::optional<double> DovizKurlari::kur(const QString &code3) const
{
    if (code3 == u"TRY"_s)
        return 1.0;
    if (!tSTDEXCHANGERATES.isActive() || tSTDEXCHANGERATES.isEmpty())
        return std::nullopt;
    const int index = tSTDEXCHANGERATES.fieldIndex(code3);
    // The length test keeps other columns, such as DATE or PORTALID, from being read as a rate.
    if (code3.size() != 3 || index < 0)
        return std::nullopt;
    const QVariant value = tSTDEXCHANGERATES.value(index);
    if (value.isNull())
        return std::nullopt;
    const double rate = value.toDouble();
    // A rate of 0.025 means 40 lira for one unit; zero would make that division impossible.
    if (!std::isfinite(rate) || rate <= 0)
        return std::nullopt;
    return rate;
}

QString DovizKurlari::adi(const QString &code3) const
{
    if (!tStdCurCode.isActive())
        return {};
    for (int row = 0; row < tStdCurCode.recordCount(); ++row) {
        if (tStdCurCode.valueAt(row, tStdCurCode.fieldIndex(u"CODE3"_s)).toString().trimmed()
            == code3)
            return tStdCurCode.valueAt(row, tStdCurCode.fieldIndex(u"NAME"_s)).toString();
    }
    return {};
}

QStringList DovizKurlari::kodlar() const
{
    QStringList codes;
    if (!tStdCurCode.isActive())
        return codes;
    const int index = tStdCurCode.fieldIndex(u"CODE3"_s);
    for (int row = 0; row < tStdCurCode.recordCount(); ++row)
        codes << tStdCurCode.valueAt(row, index).toString().trimmed();
    return codes;
}
