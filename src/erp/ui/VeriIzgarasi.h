#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;
class RecordSet;
class RecordSetModel;

// A read-only grid of one record set with a filter row above it: the text typed there keeps
// the rows that hold it in any column. Several rows can be selected; an empty grid says so.
class VeriIzgarasi : public QWidget
{
    Q_OBJECT

public:
    explicit VeriIzgarasi(QWidget *parent = nullptr);
    ~VeriIzgarasi() override;

    void setRecordSet(RecordSet &set);
    QTableView *tablo() const { return m_tablo; }
    QLineEdit *filtre() const { return m_filtre; }
    // Rows shown after the filter.
    int gorunenSatir() const;

private:
    void bosMuGoster();

    QLineEdit *m_filtre;
    QTableView *m_tablo;
    QLabel *m_bos;
    QSortFilterProxyModel *m_suzgec;
    RecordSetModel *m_model = nullptr;
};
