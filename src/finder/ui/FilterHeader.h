#pragma once

#include "finder/FilterCriteria.h"

#include <QHeaderView>
#include <QMap>
#include <functional>

class QLineEdit;

// A grid's column header with a filter row under the captions: one box per column, where a
// person writes a value (with an optional operator), and a drop-down of ready-made choices and
// of the column's distinct values. Every change gives the whole criteria list of the row.
class FilterHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit FilterHeader(QWidget *parent = nullptr);

    // What the grid knows of its columns: the field name of a section and its kind, and the
    // distinct values of a field with their shown texts.
    std::function<QString(int section)> fieldOf;
    std::function<ColumnKind(const QString &field)> kindOf;
    std::function<QList<QPair<QVariant, QString>>(const QString &field)> valuesOf;

    FilterList criteria() const;
    // Replaces the row's items with the given ones (each on its column) and reports the change.
    void setItems(const QList<FilterCondition> &items);
    void clear();
    QLineEdit *editor(const QString &field) const;

    QSize sizeHint() const override;
    // Puts every box under its column as the columns lie now. The grid calls it when it
    // scrolls sideways: the header moves its sections then without telling anyone.
    void placeEditors();

signals:
    void filterChanged();

protected:
    void updateGeometries() override;

private:
    void rebuildEditors();
    void editorFinished(int section);
    void showChoices(int section);
    void setCondition(const QString &field, const std::optional<FilterCondition> &condition);

    QList<QLineEdit *> m_editors;
    QMap<QString, FilterCondition> m_conditions;
    bool m_rebuilding = false;
};
