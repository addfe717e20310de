/*
 * Paints one page of a PreparedReport, scaled by the zoom, with a grey frame around it. The report
 * is held as a bare pointer, so the caller must keep it alive while this widget can repaint.
 */
#include "report/ui/ReportPageWidget.h"

#include "report/PreparedReport.h"

#include <QPainter>

ReportPageWidget::ReportPageWidget(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

void ReportPageWidget::setPage(const PreparedReport *report, int index)
{
    m_report = report;
    m_index = index;
    resize(sizeHint());
    update();
}

void ReportPageWidget::setZoom(double zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

QSize ReportPageWidget::sizeHint() const
{
    if (!m_report || m_index >= m_report->pageCount())
        return {200, 100};
    // The extra pixel leaves room for the frame: an 800 x 1000 page at zoom 1.5 gives 1201 x 1501.
    return (m_report->pagePixels(m_index) * m_zoom).toSize() + QSize(1, 1);
}

void ReportPageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_report || m_index >= m_report->pageCount())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(m_zoom, m_zoom);
    m_report->paintPage(painter, m_index);
    // Undoes the zoom so that the frame follows the widget's own pixels.
    painter.resetTransform();
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
