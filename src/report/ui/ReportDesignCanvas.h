#pragma once

#include <QRectF>
#include <QWidget>

class Prompt;
class ReportDesignModel;
class ReportNode;

// The current page of a template as the designer shows it: the bands one below the other, each
// under a strip with its name, and the views drawn as they will print, with their expressions
// in place of values. A click selects a view or band; dragging moves a view, dragging its
// corner handle resizes it; the arrow keys move the selection by a pixel (Shift: by ten).
class ReportDesignCanvas : public QWidget
{
    Q_OBJECT

public:
    ReportDesignCanvas(ReportDesignModel &model, Prompt &prompt, QWidget *parent = nullptr);

    static constexpr double Zoom = 1.5;
    static constexpr double StripHeight = 18;

    QSize sizeHint() const override;
    // Where a band's area starts on the canvas, in canvas pixels at zoom 1.
    QPointF bandOrigin(const QString &bandName) const;
    // The view or band under a point of the widget.
    QString objectAt(const QPoint &point) const;
    // Moves or resizes a view as a drag would, in pixels at 96 dpi.
    void moveSelection(const QPointF &delta);
    void resizeSelection(const QSizeF &delta);
    void refresh();

signals:
    void selectionChanged();
    void templateChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF viewRect(const QString &viewName) const; // canvas pixels at zoom 1
    void commit(const QRectF &bandRelative);

    ReportDesignModel &m_model;
    Prompt &m_prompt;
    enum class Drag { None, Move, Resize } m_drag = Drag::None;
    QPointF m_dragStart;
    QRectF m_dragRect; // band-relative rectangle while dragging
};
