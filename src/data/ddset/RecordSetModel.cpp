/*
 * Presents a record set to Qt's table views. The model keeps no copy of the rows: reads go
 * straight to the set, and the set's notices come in through recordSetChanged, which passes them
 * on as view signals. Edits travel the other way, from setData into the set. The model is
 * registered as an observer for its whole life and holds the set by reference, so the set must
 * outlive it.
 */
#include "data/ddset/RecordSetModel.h"

#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ddset/FieldDisplayText.h"

RecordSetModel::RecordSetModel(RecordSet &set, bool editable, Prompt *prompt, QObject *parent)
    : QAbstractTableModel(parent)
    , m_set(set)
    , m_editable(editable)
    , m_prompt(prompt)
{
    m_set.addObserver(this);
}

RecordSetModel::~RecordSetModel()
{
    m_set.removeObserver(this);
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    // Qt asks for the children of cells too, and a table has none, hence 0 for a valid parent. A
    // forward-only set shows no rows because a view reads them in whatever order it paints.
    if (parent.isValid() || !m_set.isActive()
        || m_set.cursorType() == RecordSet::CursorType::ForwardOnly)
        return 0;
    return m_set.recordCount();
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_set.isActive() ? 0 : m_set.fieldCount();
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also rejects an index from another model or one past the present last row.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const FieldDef &field = m_set.field(index.column());
    const QVariant value = m_set.valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return FieldDisplayText(field, value);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        if (field.isInteger() || field.isFloat())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? m_set.field(section).name : QVariant();
    return section + 1;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const FieldDef &field = m_set.field(index.column());
    if (m_editable
        && !(field.has(FieldDef::ReadOnly) || field.has(FieldDef::Calculated)
            || field.has(FieldDef::AutoIncrement)))
        result |= Qt::ItemIsEditable;
    return result;
}

bool RecordSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags() alone decides what can be edited. It also turns down invalid indexes, so row and
    // column can be used unchecked below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // edit() works on the current record, so the set's cursor moves first. It stays on this
        // row afterwards, which other users of the same set will notice.
        m_set.moveTo(index.row());
        if (!m_set.edit())
            return false;
        m_set.setValue(index.column(), value);
        m_set.post();
    } catch (const NeskError &e) {
        // Cancelling before the prompt means the set is not left in the middle of an edit while
        // the message is open.
        m_set.cancel();
        if (m_prompt)
            m_prompt->error(e.text());
        return false;
    }
    return true;
}

void RecordSetModel::recordSetChanged(int row)
{
    // A row outside the present range, such as -1, makes views reread everything; a valid one
    // refreshes just that row.
    if (row < 0 || row >= rowCount()) {
        beginResetModel();
        endResetModel();
        return;
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}
