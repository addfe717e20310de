#pragma once

#include "finder/FilterCriteria.h"

#include <QTableView>
#include <memory>

class FilterHeader;
class FinderList;
class RecordSetModel;
class QAbstractProxyModel;

// A list of the finder on screen: read-only, several rows selectable, the columns the list
// shows in its order (the others hidden but filterable), the filter row, disabled rows struck
// through and used tickets or blacklisted holders in red, and "<Listelenecek Kayit Yok>" when
// empty. The focused row is the list's current record.
class FinderGrid : public QTableView
{
    Q_OBJECT

public:
    explicit FinderGrid(QWidget *parent = nullptr);
    ~FinderGrid() override;

    void setList(FinderList &list);
    FilterHeader *filterHeader() const { return m_header; }
    // Puts the focused row into the list's current record and selects it.
    void odaklanmisSatiriSec();

signals:
    // The filter row changed; its criteria are filterHeader()->criteria().
    void filtreDegisti();
    // The grid received the focus.
    void odaklandi();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void sutunlariDuzenle();

    FinderList *m_list = nullptr;
    FilterHeader *m_header;
    std::unique_ptr<RecordSetModel> m_model;
    std::unique_ptr<QAbstractProxyModel> m_gorunum;
};
