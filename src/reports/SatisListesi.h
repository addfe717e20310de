#pragma once

#include "data/RecordSet.h"
#include "finder/FilterCriteria.h"
#include "finder/FilterGridList.h"

#include <QDate>
#include <QString>
#include <functional>

class MainState;
class SqlDialect;

// The list of sales made through the administration channel (channel 4) between two days,
// from the sales-income view of the connection's own database, with the grid's filter row
// applied by the database and the export of every row to a spreadsheet.
class SatisListesi : public FilterGridList
{
public:
    static constexpr int PortalIdTasarim = 282;

    explicit SatisListesi(MainState &state);

    RecordSet set;
    QDate ilkTarih;
    QDate sonTarih;

    // The statement; its parameters are PORTALID, D1 and D2 in that order. gridFilter is a
    // condition GridFilterSql wrote over the list's own column names, or empty.
    static QString sorgu(const QString &gridFilter);

    // "Filitrele": opens the list for the two days. Throws NeskError when the first day comes
    // after the second or the database fails; the list then keeps its rows.
    void Filitrele();
    // The filter row changed: the list reopens with it when its condition changed.
    void izgaraSuzgeci(const FilterList &criteria);

    RecordSet &rows() override { return set; }
    ColumnKind columnKind(const QString &field) const override;
    // The distinct values of a column among the rows the list holds, sorted, at most 100.
    QVariantList farkliDegerler(const QString &field) const override;

    // Told every few hundred rows of an export: rows written, rows in all. False stops the
    // export, and no file is left.
    using Ilerleme = std::function<bool(int yazilan, int toplam)>;

    // "Excel'e aktar": asks for the file and writes every row there. False when the person
    // cancelled the file or the export. Throws NeskError when the file cannot be written.
    bool ExcelAktar(const Ilerleme &ilerleme = {});
    // False when the progress stopped it: then nothing was written.
    bool xlsxYaz(const QString &path, const Ilerleme &ilerleme = {}) const;

    static constexpr int ilerlemeAdimi = 500;

private:
    MainState &m_state;
    QString m_gridFilter;
};
