/*
 * Presents the pivot model to Qt views as a flat table and holds no data of its own beyond a
 * reference, so the pivot model must outlive it. Columns below baslikSutunu show the row tree; the
 * rest map to value columns by subtracting that count. A click changes the pivot model first and
 * then resets the table, since the row count changes with it.
 */
#include "reports/PivotTabloModeli.h"

#include "reports/PivotModeli.h"

#include <QFont>
#include <QLocale>

using namespace Qt::StringLiterals;

PivotTabloModeli::PivotTabloModeli(PivotModeli &model, QObject *parent)
    : QAbstractTableModel(parent)
    , m_model(model)
{
}

void PivotTabloModeli::yenile()
{
    beginResetModel();
    endResetModel();
}

// At least one column is kept even without row fields, because the grand total's caption needs a
// place.
int PivotTabloModeli::baslikSutunu() const
{
    return std::max<int>(1, int(m_model.yerlesim().satirlar.size()));
}

bool PivotTabloModeli::tikla(const QModelIndex &index)
{
    if (!index.isValid() || index.column() >= baslikSutunu())
        return false;
    const PivotModeli::Satir &row = m_model.satir(index.row());
    if (!row.acilabilir || index.column() != row.duzey)
        return false;
    // Both calls rebuild the row list, so the reference row is dangling afterwards and must not be
    // read again.
    if (row.acik)
        m_model.kapat(index.row());
    else
        m_model.ac(index.row());
    yenile();
    return true;
}

int PivotTabloModeli::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_model.satirSayisi();
}

int PivotTabloModeli::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : baslikSutunu() + m_model.degerSutunu();
}

QVariant PivotTabloModeli::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const PivotModeli::Satir &row = m_model.satir(index.row());
    const int headers = baslikSutunu();
    // The grand total is bold throughout; an open row is bold just in its value columns, where it
    // acts as the subtotal of the rows below it.
    if (role == Qt::FontRole && (row.genelToplam || (row.acik && index.column() >= headers))) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::TextAlignmentRole && index.column() >= headers)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() < headers) {
        if (row.genelToplam)
            return index.column() == 0 ? PivotModeli::GenelToplamBasligi : QString();
        if (index.column() != row.duzey)
            return {};
        const QString mark = !row.acilabilir ? QString() : row.acik ? u"▾ "_s : u"▸ "_s;
        return mark + row.yol.last();
    }
    const int column = index.column() - headers;
    const double value = m_model.deger(index.row(), column);
    // The data field's name picks the format: Tutar gets two decimals, other fields are rounded
    // for display, so 2.6 shows as 3.
    if (m_model.sutunVerisi(column) == u"Tutar"_s)
        return QLocale().toString(value, 'f', 2);
    return QLocale().toString(qint64(std::llround(value)));
}

QVariant PivotTabloModeli::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int headers = baslikSutunu();
    // Without row fields section 0 still exists, and value() then gives an empty caption instead
    // of reading past the list.
    if (section < headers)
        return m_model.yerlesim().satirlar.value(section);
    return m_model.sutunBasligi(section - headers);
}
