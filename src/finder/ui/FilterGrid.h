#pragma once

#include "finder/FilterCriteria.h"

#include <QTableView>
#include <memory>

class FilterGridList;
class FilterHeader;
class RecordSetModel;
class QAbstractProxyModel;

// A list of the finder or the administration on screen: read-only, several rows selectable,
// the columns the list shows in its order (the others hidden but filterable), the filter row,
// rows marked as the list says (disabled ones struck through, used tickets or blacklisted
// holders in red), and "<Listelenecek Kayit Yok>" when empty. The focused row is the list's
// current record.
class FilterGrid : public QTableView
{
    Q_OBJECT

public:
    explicit FilterGrid(QWidget *parent = nullptr);
    ~FilterGrid() override;

    void setList(FilterGridList &list);
    // Columns are as wide as their contents within these bounds.
    void setColumnWidthBounds(int narrowest, int widest);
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

    FilterGridList *m_list = nullptr;
    int m_narrowest = 70;
    int m_widest = 220;
    FilterHeader *m_header;
    std::unique_ptr<RecordSetModel> m_model;
    std::unique_ptr<QAbstractProxyModel> m_gorunum;
};
