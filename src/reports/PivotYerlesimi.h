#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Where the fields of an analysis stand: the row fields (outermost first), the column fields,
// the data fields (summed) and the filter fields with the values each filter leaves out.
// Stored as an INI file of our own; a file of another program or a truncated one is refused.
struct PivotYerlesimi
{
    QStringList satirlar;
    QStringList sutunlar;
    QStringList veriler;
    QStringList filtreler;
    // Filter field -> the shown texts of the values it leaves out.
    QHash<QString, QSet<QString>> disarida;

    // Every field that groups rows: rows, columns and filters.
    QStringList gruplayanlar() const { return satirlar + sutunlar + filtreler; }

    // Throws NeskError naming the file when it cannot be written.
    void kaydet(const QString &path) const;
    // Throws NeskError naming the file when it is not a layout of this program, is cut short,
    // or names a field that is not in alanlar or a measure outside the data area.
    static PivotYerlesimi yukle(
        const QString &path, const QStringList &alanlar, const QStringList &olculer);
    // Whether the fields stand where they may: each field once, measures only in the data
    // area and only measures there. Empty when it is sound; otherwise what is wrong.
    QString hata(const QStringList &alanlar, const QStringList &olculer) const;

    bool operator==(const PivotYerlesimi &other) const = default;
};
