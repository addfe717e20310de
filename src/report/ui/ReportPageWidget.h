#pragma once

#include <QWidget>

class PreparedReport;

// One page of a prepared report on white paper at a zoom factor (1 = 96 dpi).
class ReportPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPageWidget(QWidget *parent = nullptr);

    void setPage(const PreparedReport *report, int index);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PreparedReport *m_report = nullptr;
    int m_index = 0;
    double m_zoom = 1;
};
