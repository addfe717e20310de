/*
 * Holds a day range and a grid condition, turns them into one SELECT, and keeps the result in a
 * record set that the grid, the column value lists and the spreadsheet export read. A changed
 * filter row becomes SQL text first, and the query runs again when that text differs from the
 * stored one or the set is closed. The export walks the rows already loaded and does not query
 * again, so it contains what the last successful opening brought.
 */
#include "reports/SatisListesi.h"

#include "app/MainState.h"
#include "data/ReadConnection.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "finder/GridFilterSql.h"
#include "reports/XlsxDosyasi.h"

#include <QCollator>

#include <algorithm>

using namespace Qt::StringLiterals;

SatisListesi::SatisListesi(MainState &state)
    : ilkTarih(QDate::currentDate())
    , sonTarih(QDate::currentDate())
    , m_state(state)
{
    set.setName(u"qSatisListesi"_s);
    // These names must match the column aliases in sorgu(), since the format is attached by field
    // name.
    for (const QString &tutar : {u"BirimFiyat"_s, u"GorunenFiyat"_s})
        set.setDisplayFormat(tutar, u"#,##0.00"_s);
}

// Both days are compared as plain dates, so a sale at 23:59 on the last day still counts. An
// INCOMETYPE outside 0 to 3 gives a NULL GelirTipi.
QString SatisListesi::sorgu(const QString &gridFilter)
{
    // The view is read from the connection's own database, never from a database named here:
    // the booth's catalogue is whatever its connection string says. The entry time comes as
    // its "hh:mm:ss" text, which the filter row matches by prefix as the cashier types it.
    const QString liste = uR"(SELECT CAST(PORTALSELLER AS VARCHAR(50)) AS Satici,
 CAST(PORTALSELLERGROUP AS VARCHAR(50)) AS Grubu,
 CAST(SALEDATE AS DATE) AS SatisTarihi,
 VALIDEND AS GecerliTarihi,
 CAST(PNR AS CHAR(6)) AS PNR,
 SORTORDER AS SeriNumarasi,
 PRICE AS BirimFiyat,
 CASE WHEN LOGTIME IS NULL THEN 'Aktif' ELSE 'Kullanilmis' END AS Durumu,
 CAST(LOGTIME AS DATE) AS GirisTarihi,
 CAST(CAST(LOGTIME AS TIME(0)) AS VARCHAR(8)) AS GirisSaati,
 CAST(PRINTEDNAME AS VARCHAR(100)) AS GorunenAd,
 PRINTEDPRICE AS GorunenFiyat,
 CASE INCOMETYPE WHEN 0 THEN 'Satis ve Gelir Satista'
  WHEN 1 THEN 'Satis ve Gelir Giriste'
  WHEN 2 THEN 'Satis Satista, Gelir Giriste veya Bitis Tarihinde'
  WHEN 3 THEN 'Satis ve Gelir Giriste veya Bitis Tarihinde' END AS GelirTipi
FROM VW_TOUR_TICKETS_SALESINCOME
WHERE PORTALID=? AND SALECHANNELID=4
 AND CAST(SALEDATE AS DATE) BETWEEN CAST(? AS DATE) AND CAST(? AS DATE))"_s;
    if (gridFilter.trimmed().isEmpty())
        return liste;
    // The wrapping lets the condition use aliases such as Durumu, which a WHERE beside the same
    // SELECT could not see. Both texts go in through one arg() call, so a "%1" typed inside the
    // condition is not replaced. The three parameters keep their order.
    return u"SELECT * FROM (%1) Q WHERE %2"_s.arg(liste, gridFilter);
}

void SatisListesi::Filitrele()
{
    // Checked before the set is closed, so a refused range leaves the current rows open.
    if (ilkTarih.isValid() && sonTarih.isValid() && ilkTarih > sonTarih)
        throw NeskError(u"İlk Tarih Son Tarihten sonra olamaz."_s);
    const auto gun = [](const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); };
    m_state.connections.read.run([&](Connection &db) {
        set.close();
        set.open(db, sorgu(m_gridFilter), {PortalIdTasarim, gun(ilkTarih), gun(sonTarih)});
    });
}

void SatisListesi::izgaraSuzgeci(const FilterList &criteria)
{
    const QString filter
        = GridFilterSql(criteria, m_state.connections.DB.dialect(), QDate::currentDate());
    // The set must also be open: an unchanged condition on a closed list still has to load it.
    if (filter == m_gridFilter && set.isActive())
        return;
    const QString onceki = m_gridFilter;
    m_gridFilter = filter;
    try {
        Filitrele();
    } catch (...) {
        // Without this, the refused condition would look applied, and the next Filitrele() would
        // send it again.
        m_gridFilter = onceki;
        throw;
    }
}

ColumnKind SatisListesi::columnKind(const QString &field) const
{
    const int index = set.isActive() ? set.fieldIndex(field) : -1;
    return columnKindOf(index < 0 ? nullptr : &set.field(index),
        {.booleansAsYesNo = false, .timesAsDateTime = false});
}

QVariantList SatisListesi::farkliDegerler(const QString &field) const
{
    const int index = set.isActive() ? set.fieldIndex(field) : -1;
    if (index < 0)
        return {};
    QVariantList values;
    // Stops once 101 distinct values are found, taken in row order; NULLs are not counted.
    for (int row = 0; row < set.recordCount() && values.size() <= 100; ++row) {
        const QVariant v = set.valueAt(row, index);
        if (!v.isNull() && v.isValid() && !values.contains(v))
            values << v;
    }
    QCollator collator;
    std::sort(values.begin(), values.end(), [&collator](const QVariant &a, const QVariant &b) {
        // Text follows the collator's language order, which a plain variant comparison would not
        // give.
        if (a.metaType().id() == QMetaType::QString)
            return collator.compare(a.toString(), b.toString()) < 0;
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    });
    // With 101 values collected, the one sorted last is cut; shorter lists keep their size.
    values.resize(std::min<qsizetype>(values.size(), 100));
    return values;
}

bool SatisListesi::ExcelAktar(const Ilerleme &ilerleme)
{
    const std::optional<QString> path
        = m_state.prompt.chooseFile(u"Excel'e aktar"_s, u"Excel (xlsx) Dosyaları (*.xlsx)"_s, true);
    if (!path)
        return false;
    return xlsxYaz(*path, ilerleme);
}

bool SatisListesi::xlsxYaz(const QString &path, const Ilerleme &ilerleme) const
{
    XlsxDosyasi xlsx(path, u"Admin Satışları"_s);
    QStringList basliklar;
    QList<XlsxDosyasi::Tur> turler;
    for (const FieldDef &f : set.fields()) {
        basliklar << f.name;
        // Passing false leaves whole numbers such as SeriNumarasi without decimals; floating-point
        // columns become amounts anyway.
        turler << XlsxDosyasi::turu(f.type, false);
    }
    xlsx.baslik(0, basliklar);
    xlsx.sabitle(1, 0);
    for (int column = 0; column < basliklar.size(); ++column)
        xlsx.sutunGenisligi(column, turler.at(column) == XlsxDosyasi::Tur::Metin ? 24 : 14);
    const int toplam = set.isActive() ? set.recordCount() : 0;
    for (int row = 0; row < toplam; ++row) {
        // For 1200 rows this reports at 0, 500 and 1000, and the call after the loop reports 1200.
        // Returning early skips kaydet(), so the destructor of xlsx removes the file.
        if (ilerleme && row % ilerlemeAdimi == 0 && !ilerleme(row, toplam))
            return false;
        for (int column = 0; column < basliklar.size(); ++column)
            xlsx.hucre(row + 1, column, set.valueAt(row, column), turler.at(column));
    }
    if (ilerleme && !ilerleme(toplam, toplam))
        return false;
    xlsx.kaydet();
    return true;
}
