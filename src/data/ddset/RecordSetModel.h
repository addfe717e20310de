#pragma once

#include "data/RecordSet.h"

#include <QAbstractTableModel>

class Prompt;

// A grid's view of a record set (a table dataset most of the time): one row per record, one
// column per field, values in the fields' display formats. An editable model writes a changed
// cell through the set (edit, set, post); an error is shown and the cell keeps its value.
class RecordSetModel : public QAbstractTableModel, private RecordSet::Observer
{
    Q_OBJECT

public:
    // An editable model needs the prompt for the errors of its posts.
    RecordSetModel(
        RecordSet &set, bool editable, Prompt *prompt = nullptr, QObject *parent = nullptr);
    ~RecordSetModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void recordSetChanged(int row) override;

    RecordSet &m_set;
    bool m_editable;
    Prompt *m_prompt;
};
