#pragma once

#include <QScrollArea>

class QAbstractItemModel;
class QVBoxLayout;

// The basket grid cGrdSatis: one 128-pixel record per basket row (five in view), with the
// description, currency, amount, campaign and ticket type, the guest-type and origin pictures,
// the editable quantity and the minus, plus, delete and reason buttons.
class TSepetGrid : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 128;

    explicit TSepetGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    int currentRow() const { return m_current; }
    QWidget *record(int row) const;
    // Shows the model's rows again (also after a refused edit, to put the old value back).
    // Records are reused by position: a record's buttons always stand for the row it shows.
    void rebuild();

signals:
    void eksi(int row);
    void arti(int row);
    void sil(int row);
    void sebep(int row);
    void aciklama(int row);
    void miktar(int row, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeRecord(int row);
    void fill(QWidget *record, int row);
    void setCurrent(int row);

    QAbstractItemModel *m_model = nullptr;
    QWidget *m_body;
    QVBoxLayout *m_layout;
    QList<QWidget *> m_records;
    int m_rows = 0;
    int m_current = -1;
};
