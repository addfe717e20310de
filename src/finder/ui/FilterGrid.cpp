/*
 * Shows a FilterGridList as a table by stacking two models: one over the list's record set, and a
 * proxy that adds the row marks. The header's filter row asks the list for field names, column
 * kinds and distinct values through callbacks set in setList. Whenever the proxy resets or changes
 * its layout, the columns are arranged again. Moving to another row also moves the record set's
 * current record, so code working on the list sees the focused row.
 */
#include "finder/ui/FilterGrid.h"

#include "data/RecordSet.h"
#include "data/ddset/FieldDisplayText.h"
#include "data/ddset/RecordSetModel.h"
#include "finder/FilterGridList.h"
#include "finder/ui/FilterHeader.h"

#include <QFont>
#include <QIdentityProxyModel>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// Lays the row marks over the source model without changing its data. An identity proxy keeps the
// row order, so index.row() can be handed to the list as it is.
class SatirRenkleri : public QIdentityProxyModel
{
public:
    explicit SatirRenkleri(const FilterGridList &list)
        : m_list(list)
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Other roles, such as the display text, pass straight through, so a row's look is worked
        // out only for font and colours.
        if (role != Qt::FontRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole)
            return QIdentityProxyModel::data(index, role);
        const FilterGridList::Gorunum g = m_list.gorunum(index.row());
        if (role == Qt::FontRole && g.ustuCizili) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        if (role == Qt::BackgroundRole && g.kirmizi)
            return QColor(Qt::red);
        if (role == Qt::ForegroundRole && g.kirmizi)
            return QColor(Qt::white);
        return QIdentityProxyModel::data(index, role);
    }

private:
    const FilterGridList &m_list;
};

} // namespace

FilterGrid::FilterGrid(QWidget *parent)
    : QTableView(parent)
    , m_header(new FilterHeader(this))
{
    setHorizontalHeader(m_header);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(22);
    connect(m_header, &FilterHeader::filterChanged, this, &FilterGrid::filtreDegisti);
    // Connected after the view's own handler, which moves the header's sections first.
    connect(
        horizontalScrollBar(), &QScrollBar::valueChanged, m_header, &FilterHeader::placeEditors);
}

FilterGrid::~FilterGrid()
{
    // The models go before the view: the view lets go of them first, with no filter row to
    // rebuild on the way out.
    m_header->blockSignals(true);
    setModel(nullptr);
}

void FilterGrid::setList(FilterGridList &list)
{
    m_list = &list;
    m_model = std::make_unique<RecordSetModel>(list.rows(), false);
    m_gorunum = std::make_unique<SatirRenkleri>(list);
    m_gorunum->setSourceModel(m_model.get());
    // The callbacks are in place before setModel, because a change of model makes the header
    // rebuild its filter row.
    m_header->fieldOf
        = [this](int section) { return m_model->headerData(section, Qt::Horizontal).toString(); };
    m_header->kindOf = [this](const QString &field) { return m_list->columnKind(field); };
    m_header->valuesOf = [this](const QString &field) {
        QList<QPair<QVariant, QString>> values;
        const RecordSet &rows = m_list->rows();
        const int index = rows.fieldIndex(field);
        for (const QVariant &v : m_list->farkliDegerler(field))
            values.append({v, FieldDisplayText(rows.field(index), v)});
        return values;
    };
    setModel(m_gorunum.get());
    // Connected after setModel, so the view has handled the reset itself before the columns are
    // arranged.
    connect(m_gorunum.get(), &QAbstractItemModel::modelReset, this, &FilterGrid::sutunlariDuzenle);
    connect(
        m_gorunum.get(), &QAbstractItemModel::layoutChanged, this, &FilterGrid::sutunlariDuzenle);
    // setModel creates a new selection model, so this connection has to come after it. The current
    // index turns invalid during a reset, hence the check before the record is moved.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid() && m_list->rows().isActive())
                m_list->rows().moveTo(current.row());
        });
    // The list may already be open, in which case no reset would follow to arrange the columns.
    sutunlariDuzenle();
}

void FilterGrid::setColumnWidthBounds(int narrowest, int widest)
{
    // The bounds take effect the next time the columns are arranged; widths already set stay until
    // then.
    m_narrowest = narrowest;
    m_widest = widest;
}

void FilterGrid::sutunlariDuzenle()
{
    if (!m_list || !m_list->rows().isActive())
        return;
    const RecordSet &rows = m_list->rows();
    const QStringList visible = m_list->visibleColumns();
    // An empty list of visible columns means no choice: all columns stay as they are.
    if (!visible.isEmpty()) {
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const QString field = m_model->headerData(column, Qt::Horizontal).toString();
            setColumnHidden(column, !visible.contains(field));
        }
        // Filling positions from the left never disturbs those already settled. With columns A, B,
        // C and visible B, A, first B moves to 0, then A is already at 1 and the hidden C ends
        // last.
        for (int position = 0; position < visible.size(); ++position) {
            const int column = rows.fieldIndex(visible.at(position));
            if (column >= 0)
                m_header->moveSection(m_header->visualIndex(column), position);
        }
    }
    resizeColumnsToContents();
    // With the default bounds of 70 and 220, a content width of 30 becomes 70 and one of 400
    // becomes 220.
    for (int column = 0; column < m_model->columnCount(); ++column)
        setColumnWidth(column, qBound(m_narrowest, columnWidth(column), m_widest));
    // A current cell that is still valid is kept. Otherwise the first row is focused in the first
    // visible column, or in column 0 when that field is not in the record set.
    if (m_model->rowCount() > 0 && !currentIndex().isValid()) {
        const int first = visible.isEmpty() ? 0 : rows.fieldIndex(visible.front());
        setCurrentIndex(m_gorunum->index(0, std::max(first, 0)));
    }
}

void FilterGrid::odaklanmisSatiriSec()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    selectRow(current.row());
    // Moved explicitly, because selecting a row that is already current sends no
    // currentRowChanged.
    m_list->rows().moveTo(current.row());
}

void FilterGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The text is drawn over the finished table, also while no model is set.
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
        u"<Listelenecek Kayit Yok>"_s);
}

void FilterGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    emit odaklandi();
}
