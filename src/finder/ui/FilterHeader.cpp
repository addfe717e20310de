/*
 * Puts a row of line edits under the captions of a horizontal table header and turns what is typed
 * or picked there into filter conditions. The boxes are held by section index and rebuilt when the
 * section count changes, while the conditions are held by field name and so outlast a rebuild.
 * Typed text and menu choices both end in setCondition, which stores or removes the condition,
 * writes its text in the box and emits filterChanged; a listener can then read criteria. The owner
 * has to set fieldOf, kindOf and valuesOf before a box is used.
 */
#include "finder/ui/FilterHeader.h"

#include "finder/FilterRowText.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {
const QString hint = u"Filtrelemek için burayi kullaniniz"_s;
}

FilterHeader::FilterHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(false);
    setSectionsClickable(false);
    connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeader::rebuildEditors);
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &FilterHeader::placeEditors);
}

QSize FilterHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The extra height must match the margin in updateGeometries: with captions 24 high and a box
    // of 22, the header asks for 48, and 24 of those are the margin kept for the boxes.
    if (!m_editors.isEmpty())
        size.setHeight(size.height() + m_editors.front()->sizeHint().height() + 2);
    return size;
}

void FilterHeader::updateGeometries()
{
    const int editorHeight = m_editors.isEmpty() ? 0 : m_editors.front()->sizeHint().height() + 2;
    // The bottom margin shrinks the viewport, so the captions are painted above the boxes and not
    // behind them.
    setViewportMargins(0, 0, 0, editorHeight);
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::rebuildEditors()
{
    // count() may lay the sections out again, which reports the count once more.
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    const int sections = count();
    m_rebuilding = false;
    // An editor may be the sender of the change that reopened the list: it goes later.
    for (QLineEdit *old : std::as_const(m_editors)) {
        // Hiding a box that has the focus makes it emit editingFinished, which would reach
        // editorFinished while the list is being replaced, so the connections are cut first.
        old->disconnect(this);
        old->hide();
        old->deleteLater();
    }
    m_editors.clear();
    for (int section = 0; section < sections; ++section) {
        auto *edit = new QLineEdit(this);
        const QString field = fieldOf ? fieldOf(section) : QString::number(section);
        edit->setObjectName(u"filtre_"_s + field);
        // Said by a screen reader, and how a walk-through finds the column's box.
        edit->setAccessibleName(field + u" filtresi"_s);
        edit->setPlaceholderText(hint);
        edit->setToolTip(hint);
        QAction *choices = edit->addAction(
            style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        // The captured index is a logical section. It stays right until the count changes, and
        // then the boxes are made anew.
        connect(choices, &QAction::triggered, this, [this, section] { showChoices(section); });
        connect(
            edit, &QLineEdit::editingFinished, this, [this, section] { editorFinished(section); });
        // The text comes back from the condition of the field, so it follows its column even when
        // that now has another index.
        if (fieldOf && m_conditions.contains(fieldOf(section)))
            edit->setText(m_conditions.value(fieldOf(section)).displayText);
        m_editors << edit;
    }
    updateGeometries();
}

void FilterHeader::placeEditors()
{
    // The base class gives the height of the captions alone; the override would count the boxes
    // too and place them below the header.
    const int top = QHeaderView::sizeHint().height();
    for (int section = 0; section < m_editors.size(); ++section) {
        QLineEdit *edit = m_editors.at(section);
        // Hiding a column hides its box but keeps its condition, which criteria still returns.
        if (isSectionHidden(section)) {
            edit->hide();
            continue;
        }
        edit->setGeometry(
            sectionViewportPosition(section), top, sectionSize(section), edit->sizeHint().height());
        edit->show();
    }
}

QLineEdit *FilterHeader::editor(const QString &field) const
{
    for (int section = 0; section < m_editors.size(); ++section)
        if (fieldOf && fieldOf(section) == field)
            return m_editors.at(section);
    return nullptr;
}

void FilterHeader::editorFinished(int section)
{
    const QString field = fieldOf(section);
    const QString text = m_editors.at(section)->text();
    // Losing the focus also ends an edit. Text that equals the condition's own must not be parsed
    // again: a caption picked from the menu would otherwise be read as a typed value and replace
    // the chosen operator.
    if (m_conditions.contains(field) && m_conditions.value(field).displayText == text.trimmed())
        return;
    setCondition(field, FilterRowText(field, kindOf(field), text));
}

void FilterHeader::showChoices(int section)
{
    const QString field = fieldOf(section);
    const ColumnKind kind = kindOf(field);
    QMenu menu(this);
    menu.addAction(u"(Tümü)"_s, this, [this, field] { setCondition(field, std::nullopt); });
    for (const auto &[op, caption] : FilterRowChoices(kind)) {
        menu.addAction(caption, this, [this, field, kind, op, caption] {
            setCondition(field, FilterCondition {field, kind, op, {}, caption});
        });
    }
    const auto values = valuesOf(field);
    if (!values.isEmpty()) {
        menu.addSeparator();
        // The values in a list inside the menu, so that ticking several does not close it.
        auto *list = new QListWidget(&menu);
        list->setObjectName(u"lstDegerler"_s);
        for (const auto &[value, shown] : values) {
            auto *item = new QListWidgetItem(shown, list);
            // The person sees the text, the condition gets the value under UserRole; the two may
            // differ.
            item->setData(Qt::UserRole, value);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        list->setMaximumHeight(300);
        auto *holder = new QWidgetAction(&menu);
        holder->setDefaultWidget(list);
        menu.addAction(holder);
        menu.addAction(u"Seçilenlerle Filtrele"_s, this, [this, field, kind, list] {
            QVariantList chosen;
            QStringList shown;
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->checkState() == Qt::Checked) {
                    chosen << list->item(row)->data(Qt::UserRole);
                    shown << list->item(row)->text();
                }
            // With nothing ticked the condition is removed, just as the first menu entry does.
            setCondition(field,
                chosen.isEmpty() ? std::nullopt
                                 : std::optional(FilterRowValues(field, kind, chosen, shown)));
        });
    }
    const QLineEdit *edit = m_editors.at(section);
    // exec blocks until the menu closes, so the local menu, and the list that the lambda reads,
    // are still alive when a choice is handled.
    menu.exec(edit->mapToGlobal(QPoint(0, edit->height())));
}

void FilterHeader::setCondition(
    const QString &field, const std::optional<FilterCondition> &condition)
{
    if (condition)
        m_conditions.insert(field, *condition);
    else
        m_conditions.remove(field);
    // setText does not emit editingFinished, so this does not lead back here. A field without a
    // column has no box, yet its condition is kept.
    if (QLineEdit *edit = editor(field))
        edit->setText(condition ? condition->displayText : QString());
    emit filterChanged();
}

FilterList FilterHeader::criteria() const
{
    FilterList list;
    // Going by section gives the list in column order and leaves out a condition whose field has
    // no column at present.
    for (int section = 0; section < count(); ++section) {
        const QString field = fieldOf(section);
        if (m_conditions.contains(field))
            list.add(m_conditions.value(field));
    }
    return list;
}

void FilterHeader::setItems(const QList<FilterCondition> &items)
{
    m_conditions.clear();
    for (QLineEdit *edit : std::as_const(m_editors))
        edit->clear();
    // When two items name the same field the later one wins, in the map and in the box. The signal
    // goes out once, after the last item, and also for an empty list.
    for (const FilterCondition &item : items) {
        m_conditions.insert(item.field, item);
        if (QLineEdit *edit = editor(item.field))
            edit->setText(item.displayText);
    }
    emit filterChanged();
}

void FilterHeader::clear()
{
    setItems({});
}
