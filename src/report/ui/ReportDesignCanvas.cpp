/*
 * Shows one template page for editing and turns mouse and keyboard input into geometry changes.
 * Painting, hit testing and size calculation walk the bands in the same order with the same strip
 * height and margin, so these must change together. Everything is computed in pixels at zoom 1;
 * only painting, the widget size and incoming mouse positions apply Zoom. A drag lives in
 * m_dragRect until the button is released, and commit() then writes it to the model, as it does
 * for the arrow keys. Signals tell the owner when the selection or the template has changed.
 */
#include "report/ui/ReportDesignCanvas.h"

#include "data/Prompt.h"
#include "report/BarcodeSymbol.h"
#include "report/PreparedReport.h"
#include "report/ReportDesignModel.h"
#include "report/ReportError.h"
#include "report/ReportPicture.h"
#include "report/ReportSchema.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Side of the drawn corner handle in pixels at zoom 1.
constexpr double Handle = 6;

double pageWidth(const ReportNode &page)
{
    return page.number(u"PaperWidth"_s) * PreparedReport::pixelsPerMillimetre();
}

double leftMargin(const ReportNode &page)
{
    return page.number(u"LeftMargin"_s) * PreparedReport::pixelsPerMillimetre();
}

} // namespace

// The model and the prompt are held by reference, so both must outlive the canvas.
ReportDesignCanvas::ReportDesignCanvas(ReportDesignModel &model, Prompt &prompt, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_prompt(prompt)
{
    setObjectName(u"ReportDesignCanvas"_s);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    refresh();
}

// To be called when page or band sizes may have changed: the widget sets its own size from
// sizeHint(), which a plain repaint would not do.
void ReportDesignCanvas::refresh()
{
    resize(sizeHint());
    updateGeometry();
    update();
}

// The 20 pixels are a margin of 10 on each side. Two bands of height 40 and 60 need 18 + 40 + 18 +
// 60 + 20 = 156 pixels, which is 234 after zoom.
QSize ReportDesignCanvas::sizeHint() const
{
    double height = 0;
    for (const ReportNode *band : m_model.bands())
        height += StripHeight + band->number(u"Height"_s);
    return (QSizeF(pageWidth(m_model.page()) + 20, height + 20) * Zoom).toSize();
}

// The result lies below the strip and right of the left margin. With a first band of height 40,
// the first area starts at y 28 and the second at 28 + 40 + 18 = 86. An unknown name gives (0, 0).
QPointF ReportDesignCanvas::bandOrigin(const QString &bandName) const
{
    double y = 10;
    for (const ReportNode *band : m_model.bands()) {
        y += StripHeight;
        if (band->name() == bandName)
            return {10 + leftMargin(m_model.page()), y};
        y += band->number(u"Height"_s);
    }
    return {};
}

QRectF ReportDesignCanvas::viewRect(const QString &viewName) const
{
    const ReportNode *band = m_model.bandOf(viewName);
    if (!band)
        return {};
    // While dragging, the selected view is placed by m_dragRect, so painting follows the mouse
    // although the model is still unchanged. Both rectangles are relative to the band and take the
    // same shift.
    const QRectF rect = (m_drag != Drag::None && viewName == m_model.selection())
        ? m_dragRect
        : m_model.geometry(viewName);
    return rect.translated(bandOrigin(band->name()));
}

QString ReportDesignCanvas::objectAt(const QPoint &point) const
{
    const QPointF at = QPointF(point) / Zoom;
    const QList<const ReportNode *> bands = m_model.bands();
    // Views are searched from last to first because later ones are painted on top, so the click
    // finds the one the user sees.
    for (auto band = bands.rbegin(); band != bands.rend(); ++band) {
        for (auto view = (*band)->children.rbegin(); view != (*band)->children.rend(); ++view) {
            // Two extra pixels on each side make a line of zero height or width possible to hit.
            const QRectF rect = viewRect(view->name()).adjusted(-2, -2, 2, 2);
            if (rect.contains(at))
                return view->name();
        }
    }
    // No view was hit, so the band counts, strip included. Only y is compared; a click beside the
    // page still finds the band at that height.
    double y = 10;
    for (const ReportNode *band : bands) {
        const double bottom = y + StripHeight + band->number(u"Height"_s);
        if (at.y() >= y && at.y() < bottom)
            return band->name();
        y = bottom;
    }
    return {};
}

void ReportDesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xd8, 0xd8, 0xd8));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(Zoom, Zoom);
    const ReportNode &page = m_model.page();
    const double width = pageWidth(page);
    double y = 10;
    for (const ReportNode *band : m_model.bands()) {
        const double height = band->number(u"Height"_s);
        const QRectF strip(10, y, width, StripHeight);
        const bool bandSelected = band->name() == m_model.selection();
        painter.fillRect(strip, bandSelected ? QColor(0x9c, 0xc3, 0xe6) : QColor(0xdd, 0xe8, 0xf3));
        painter.setPen(Qt::black);
        QFont font = painter.font();
        // Scales the point size against the screen's dpi so that titles stay 10 pixels high before
        // zoom: 7.5 points at 96 dpi, 3.75 points at 192 dpi.
        font.setPointSizeF(7.5 * 96 / qMax(1, logicalDpiY()));
        painter.setFont(font);
        // Drops the four letters "Tfrx" from the class name.
        QString title = u"%1: %2"_s.arg(band->className.mid(4), band->name());
        const QString dataset = band->attribute(u"DataSetName"_s, band->attribute(u"DataSet"_s));
        if (!dataset.isEmpty())
            title += u"  [%1]"_s.arg(dataset);
        painter.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        const QRectF area(10, y + StripHeight, width, height);
        painter.fillRect(area, Qt::white);
        // A pen of width 0 is cosmetic: it stays one pixel wide whatever the painter's scale.
        painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
        painter.drawRect(area);

        // The views as they print, with the text as written in the template.
        PreparedReport preview;
        PreparedReport::Page previewPage;
        for (const ReportNode &view : band->children) {
            if (ReportSchema::role(view.className) != ReportSchema::Role::View)
                continue;
            PreparedReport::Item item;
            item.style = ReportViewStyle::fromNode(view);
            // Items take canvas coordinates, drag included, so the page can be painted without
            // moving the painter.
            item.rect = viewRect(view.name());
            const auto type = item.style->type;
            if (type == ReportSchema::ViewType::Memo) {
                item.text = view.attribute(u"Text"_s);
                // A memo bound only to a field shows the field name in brackets, so that it does
                // not look empty.
                if (item.text.isEmpty() && view.has(u"DataField"_s))
                    item.text = u"[%1]"_s.arg(view.attribute(u"DataField"_s));
            } else if (type == ReportSchema::ViewType::Picture) {
                item.image = ReportPicture::fromPropData(view.attribute(u"Picture.PropData"_s));
            } else if (type == ReportSchema::ViewType::Barcode
                || type == ReportSchema::ViewType::Barcode2D) {
                // Expressions have no value in the designer, so a fixed sample is encoded. A
                // symbology that refuses it leaves the item without a symbol instead of letting
                // the exception escape from painting.
                try {
                    item.barcode
                        = BarcodeSymbol::encode(ReportSchema::barcodeSymbology(
                                                    view.attribute(u"BarType"_s, u"bcCode128"_s)),
                            type == ReportSchema::ViewType::Barcode2D ? u"NESK"_s : u"12345678"_s);
                } catch (const std::invalid_argument &) {
                    item.barcode.reset();
                }
            }
            previewPage.items.append(item);
        }
        preview.pages.append(previewPage);
        painter.save();
        // Clipping keeps a view that is larger than its band from painting over the neighbouring
        // strips. The restore lifts the clip, so the dotted outlines below still show the full
        // extent.
        painter.setClipRect(area.adjusted(-1, -1, 1, 1));
        preview.paintPage(painter, 0);
        painter.restore();
        for (const ReportNode &view : band->children) {
            const QRectF rect = viewRect(view.name());
            if (ReportSchema::viewType(view.className) == ReportSchema::ViewType::Picture
                && !view.has(u"Picture.PropData"_s)) {
                painter.setPen(Qt::darkGray);
                painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap,
                    view.attribute(u"DataField"_s, u"Resim"_s));
            }
            painter.setPen(QPen(QColor(0, 0, 0, 60), 0, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        y += StripHeight + height;
    }
    // Drawn after all the bands, so that no later band covers the selection frame or its handle.
    const QString selected = m_model.selection();
    if (m_model.bandOf(selected)) {
        const QRectF rect = viewRect(selected);
        painter.setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.fillRect(
            QRectF(rect.right() - Handle / 2, rect.bottom() - Handle / 2, Handle, Handle),
            QColor(0x1e, 0x6f, 0xd9));
    }
}

void ReportDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    const QPointF at = event->position() / Zoom;
    const QString selected = m_model.selection();
    if (m_model.bandOf(selected)) {
        const QRectF rect = viewRect(selected);
        // The area that reacts is 12 by 12 pixels around the corner, twice the side of the drawn
        // handle. It is tested before selecting, because half of it lies outside the view and a
        // click there could pick another object.
        const QRectF handle(rect.right() - Handle, rect.bottom() - Handle, Handle * 2, Handle * 2);
        if (handle.contains(at)) {
            m_drag = Drag::Resize;
            m_dragStart = at;
            m_dragRect = m_model.geometry(selected);
            return;
        }
    }
    m_model.select(objectAt(event->position().toPoint()));
    emit selectionChanged();
    // Only an object that lies in a band can be dragged; selecting a band itself starts no drag.
    if (m_model.bandOf(m_model.selection())) {
        m_drag = Drag::Move;
        m_dragStart = at;
        m_dragRect = m_model.geometry(m_model.selection());
    }
    update();
}

// Each move starts again from the model's geometry and the total distance since the press, so
// rounding does not add up. Resizing past the opposite edge gives a negative size, which commit()
// puts right.
void ReportDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None)
        return;
    const QPointF delta = event->position() / Zoom - m_dragStart;
    const QRectF original = m_model.geometry(m_model.selection());
    if (m_drag == Drag::Move)
        m_dragRect = original.translated(delta);
    else
        m_dragRect = QRectF(original.topLeft(), original.size() + QSizeF(delta.x(), delta.y()));
    update();
}

void ReportDesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    if (m_drag == Drag::None)
        return;
    const QRectF rect = m_dragRect;
    // A plain click leaves the rectangle equal to the model's and must not count as an edit.
    const bool changed = rect != m_model.geometry(m_model.selection());
    // Ends the drag before committing, so that viewRect() reads the model again, also while
    // listeners react to templateChanged or an error is shown.
    m_drag = Drag::None;
    if (changed)
        commit(rect);
    update();
}

// Normalizing turns a negative size into a positive one: a width of 20 dragged by -30 becomes 10,
// with the left edge 10 pixels further left. templateChanged is sent only when the model accepted
// the geometry; a ReportError goes to the prompt.
void ReportDesignCanvas::commit(const QRectF &bandRelative)
{
    try {
        m_model.setGeometry(m_model.selection(), bandRelative.normalized());
        emit templateChanged();
    } catch (const ReportError &error) {
        m_prompt.error(error.text());
    }
}

void ReportDesignCanvas::moveSelection(const QPointF &delta)
{
    if (!m_model.bandOf(m_model.selection()))
        return;
    commit(m_model.geometry(m_model.selection()).translated(delta));
    update();
}

// Keeps the top left corner fixed. Shrinking below zero flips the rectangle in commit(), just as
// with the mouse.
void ReportDesignCanvas::resizeSelection(const QSizeF &delta)
{
    if (!m_model.bandOf(m_model.selection()))
        return;
    const QRectF rect = m_model.geometry(m_model.selection());
    commit(QRectF(rect.topLeft(), rect.size() + delta));
    update();
}

// Ctrl turns the arrow keys from moving to resizing, with the step read as a change of width or
// height: Ctrl+Shift+Down makes the view 10 pixels taller. Other keys go to the base class, so
// that the dialog can still handle them.
void ReportDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const double step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    const bool resize = event->modifiers() & Qt::ControlModifier;
    QPointF delta;
    switch (event->key()) {
    case Qt::Key_Left:
        delta = {-step, 0};
        break;
    case Qt::Key_Right:
        delta = {step, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -step};
        break;
    case Qt::Key_Down:
        delta = {0, step};
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (resize)
        resizeSelection(QSizeF(delta.x(), delta.y()));
    else
        moveSelection(delta);
}
