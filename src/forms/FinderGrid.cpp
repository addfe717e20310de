/*
 * Shows a finder list in a table whose header carries the filter row. Data goes from the list's
 * record set through a record set model and a colouring proxy to the view, while the header asks
 * the list for column kinds and distinct values through callbacks. A change of the current row
 * moves the record set, so list and grid point at one record. Column order, visibility and widths
 * are set again whenever the model resets or changes its layout.
 */
#include "forms/FinderGrid.h"

#include "data/ddset/FieldDisplayText.h"
#include "data/ddset/RecordSetModel.h"
#include "finder/FinderList.h"
#include "forms/FilterHeader.h"

#include <QFont>
#include <QIdentityProxyModel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Adds a row's state to its look without touching the values. The proxy keeps the row order, so
// index.row() can be used directly as the list's row.
class SatirRenkleri : public QIdentityProxyModel
{
public:
    explicit SatirRenkleri(const FinderList &list)
        : m_list(list)
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Text and the other roles leave here, so the row state is looked up only for the three
        // roles that depend on it.
        if (role != Qt::FontRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole)
            return QIdentityProxyModel::data(index, role);
        const FinderList::Gorunum g = m_list.gorunum(index.row());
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
    const FinderList &m_list;
};

} // namespace

FinderGrid::FinderGrid(QWidget *parent)
    : QTableView(parent)
    , m_header(new FilterHeader(this))
{
    setHorizontalHeader(m_header);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(22);
    connect(m_header, &FilterHeader::filterChanged, this, &FinderGrid::filtreDegisti);
}

FinderGrid::~FinderGrid()
{
    // The models go before the view: the view lets go of them first, with no filter row to
    // rebuild on the way out.
    m_header->blockSignals(true);
    setModel(nullptr);
}

void FinderGrid::setList(FinderList &list)
{
    m_list = &list;
    // The list must outlive the grid's use of it: the models, the header callbacks and the row
    // slot all keep reading it.
    m_model = std::make_unique<RecordSetModel>(list.set, false);
    m_gorunum = std::make_unique<SatirRenkleri>(list);
    m_gorunum->setSourceModel(m_model.get());
    m_header->fieldOf
        = [this](int section) { return m_model->headerData(section, Qt::Horizontal).toString(); };
    m_header->kindOf = [this](const QString &field) { return m_list->columnKind(field); };
    m_header->valuesOf = [this](const QString &field) {
        QList<QPair<QVariant, QString>> values;
        const int index = m_list->set.fieldIndex(field);
        for (const QVariant &v : m_list->farkliDegerler(field))
            values.append({v, FieldDisplayText(m_list->set.field(index), v)});
        return values;
    };
    setModel(m_gorunum.get());
    connect(m_gorunum.get(), &QAbstractItemModel::modelReset, this, &FinderGrid::sutunlariDuzenle);
    connect(
        m_gorunum.get(), &QAbstractItemModel::layoutChanged, this, &FinderGrid::sutunlariDuzenle);
    // Connected after setModel(), because the view makes a new selection model there and a
    // connection to an earlier one would hear nothing.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid() && m_list->set.isActive())
                m_list->set.moveTo(current.row());
        });
    sutunlariDuzenle();
}

void FinderGrid::sutunlariDuzenle()
{
    if (!m_list || !m_list->set.isActive())
        return;
    const QStringList &visible = m_list->definition().visibleColumns;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString field = m_model->headerData(column, Qt::Horizontal).toString();
        setColumnHidden(column, !visible.contains(field));
    }
    // Filling the positions from left to right keeps the columns already placed. With A, B, C in
    // the set and C, A visible, C moves to 0, giving C, A, B, and A then already stands at 1.
    for (int position = 0; position < visible.size(); ++position) {
        const int column = m_list->set.fieldIndex(visible.at(position));
        if (column >= 0)
            m_header->moveSection(m_header->visualIndex(column), position);
    }
    resizeColumnsToContents();
    // Widths fitted to the contents are held between 70 and 220: a fitted 40 becomes 70 and a
    // fitted 300 becomes 220.
    for (int column = 0; column < m_model->columnCount(); ++column)
        setColumnWidth(column, qBound(70, columnWidth(column), 220));
    // Gives a filled list a current record at once. The index is taken in the first visible
    // column, as column 0 of the set may be hidden.
    if (m_model->rowCount() > 0 && !currentIndex().isValid())
        setCurrentIndex(m_gorunum->index(0, m_list->set.fieldIndex(visible.front())));
}

void FinderGrid::odaklanmisSatiriSec()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    selectRow(current.row());
    // Moved explicitly, since selecting the row that is already current sends no
    // currentRowChanged.
    m_list->set.moveTo(current.row());
}

void FinderGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
        u"<Listelenecek Kayit Yok>"_s);
}

void FinderGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    emit odaklandi();
}
