/*
 * Draws laid-out report pages onto an image, a printer or a PDF through one shared path. Item
 * positions are in 96 dpi pixels; renderPage and print scale the painter to the target's
 * resolution, and paintPage then hands each item to the function for its view type. Font sizes are
 * the exception, as they also depend on the device's reported resolution, so that resolution and
 * the painter's scale must agree. writePdf only prepares a PDF device and leaves the rest to
 * print.
 */
#include "report/PreparedReport.h"

#include "report/ReportError.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextOption>

using namespace Qt::StringLiterals;

namespace {

QFont deviceFont(const ReportViewStyle &style, const QPainter &painter)
{
    // The painter's unit is a 96 dpi pixel; the font is sized against the device's own
    // resolution, which the painter's scale then multiplies.
    QFont font = style.textFont;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // For 16 pixels at 600 dpi this gives 1.92 points, which the device turns back into 16 dots;
    // the painter's scale of 6.25 makes that 100 dots, or 1/6 inch, the same as 16 pixels at 96
    // dpi.
    font.setPointSizeF(style.fontPixels * 72.0 / dpi);
    return font;
}

// frameSides is a bit set: 1 left, 2 right, 4 top, 8 bottom, so 15 draws the full frame. The pen
// is left changed, which the save and restore in paintPage undo.
void paintFrame(QPainter &painter, const ReportViewStyle &style, const QRectF &rect)
{
    if (style.fill.isValid())
        painter.fillRect(rect, style.fill);
    if (style.frameSides == 0 || !style.frameColor.isValid())
        return;
    QPen pen(style.frameColor, style.frameWidth, style.frameStyle);
    // Square caps extend each line by half the pen width, which closes the corners where two sides
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (style.frameSides & 1)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (style.frameSides & 2)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (style.frameSides & 4)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (style.frameSides & 8)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void paintMemo(QPainter &painter, const PreparedReport::Item &item)
{
    const ReportViewStyle &style = *item.style;
    // The frame is drawn before any rotation, so only the text turns.
    paintFrame(painter, style, item.rect);
    if (item.text.isEmpty())
        return;
    painter.save();
    painter.setFont(deviceFont(style, painter));
    painter.setPen(style.fontColor);
    QRectF box = item.rect;
    if (style.rotation != 0) {
        painter.translate(box.center());
        // Qt's positive angles turn clockwise, so the minus sign makes the style's angle
        // counter-clockwise.
        painter.rotate(-style.rotation);
        // At a quarter turn width and height change places around the centre: a 100 x 20 item gets
        // a box 20 wide and 100 high, which covers the original rectangle once rotated.
        if (style.rotation == 90 || style.rotation == 270)
            box = QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width());
        else
            box = QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    }
    box = box.adjusted(style.gapX, style.gapY, -style.gapX, -style.gapY);
    // Justification replaces the horizontal alignment, so only the vertical part of the style's
    // alignment is kept.
    QTextOption option(style.justify ? Qt::AlignJustify | (style.alignment & Qt::AlignVertical_Mask)
                                     : style.alignment);
    option.setWrapMode(
        style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Clips to the whole box with the gaps added back, so glyphs may reach into the gaps but not
    // beyond the item. It is set after the rotation and therefore turns with the text.
    painter.setClipRect(box.adjusted(-style.gapX, -style.gapY, style.gapX, style.gapY));
    painter.drawText(box, item.text, option);
    painter.restore();
}

void paintPicture(QPainter &painter, const PreparedReport::Item &item)
{
    const ReportViewStyle &style = *item.style;
    if (style.fill.isValid())
        painter.fillRect(item.rect, style.fill);
    if (!item.image.isNull()) {
        QRectF target = item.rect;
        const QSizeF imageSize = item.image.size();
        // An unstretched image takes one unit per image pixel, starts at the top left unless
        // centred, and is cut off at the item's edge by the clip below.
        if (!style.stretched) {
            target.setSize(imageSize);
            if (style.center)
                target.moveCenter(item.rect.center());
        } else if (style.keepAspectRatio) {
            // A 200 x 100 image in a 100 x 100 item becomes 100 x 50; centring leaves 25 above and
            // below. Without keepAspectRatio the image fills the item.
            const QSizeF fitted = imageSize.scaled(item.rect.size(), Qt::KeepAspectRatio);
            target.setSize(fitted);
            if (style.center)
                target.moveCenter(item.rect.center());
        }
        painter.save();
        painter.setClipRect(item.rect);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, item.image);
        painter.restore();
    }
    // The frame goes on last so that the picture cannot cover it. The fill is cleared in a copy,
    // since painting it again would hide the picture.
    ReportViewStyle frameOnly = style;
    frameOnly.fill = QColor();
    paintFrame(painter, frameOnly, item.rect);
}

void paintBarcode(QPainter &painter, const PreparedReport::Item &item)
{
    const ReportViewStyle &style = *item.style;
    paintFrame(painter, style, item.rect);
    if (!item.barcode)
        return;
    QRectF bars = item.rect;
    // Only 1D symbols get a caption, and its height is taken from the bars: with 12 pixel text, 15
    // units go to the caption, leaving 35 of a 50 unit item. If nothing is left, the symbol's
    // paint method draws no bars.
    if (style.showText && !item.barcode->isTwoDimensional()) {
        painter.save();
        const QFont font = deviceFont(style, painter);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double textHeight = style.fontPixels * 1.25;
        bars.setBottom(bars.bottom() - textHeight);
        painter.drawText(QRectF(item.rect.left(), bars.bottom(), item.rect.width(), textHeight),
            Qt::AlignHCenter | Qt::AlignVCenter, item.barcode->text());
        painter.restore();
    }
    item.barcode->paint(painter, bars);
}

void paintLine(QPainter &painter, const PreparedReport::Item &item)
{
    const ReportViewStyle &style = *item.style;
    QPen pen(style.frameColor, style.frameWidth, style.frameStyle);
    painter.setPen(pen);
    const QRectF &r = item.rect;
    // A line that is not diagonal takes its direction from the longer side and runs along the top
    // or left edge, so 200 x 3 is a horizontal line at the top.
    if (style.diagonal)
        painter.drawLine(r.topLeft(), r.bottomRight());
    else if (r.width() >= r.height())
        painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
    else
        painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
}

void paintShape(QPainter &painter, const PreparedReport::Item &item)
{
    const ReportViewStyle &style = *item.style;
    painter.save();
    painter.setPen(QPen(style.frameColor, style.frameWidth, style.frameStyle));
    painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
    const QRectF &r = item.rect;
    // The shape is chosen by name, and a name not listed here, including an empty one, draws a
    // plain rectangle. The corner radius is four times curve, so curve 2 gives 8 units.
    if (style.shape == u"skRoundRectangle") {
        painter.drawRoundedRect(r, style.curve * 4, style.curve * 4);
    } else if (style.shape == u"skEllipse") {
        painter.drawEllipse(r);
    } else if (style.shape == u"skTriangle") {
        painter.drawPolygon(
            QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
    } else if (style.shape == u"skDiamond") {
        painter.drawPolygon(
            QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
    } else if (style.shape == u"skDiagonal1") {
        painter.drawLine(r.bottomLeft(), r.topRight());
    } else if (style.shape == u"skDiagonal2") {
        painter.drawLine(r.topLeft(), r.bottomRight());
    } else {
        painter.drawRect(r);
    }
    painter.restore();
}

} // namespace

// index must be a valid page position; it is not range-checked here.
QSizeF PreparedReport::pagePixels(int index) const
{
    return pages.at(index).paperMillimetres * pixelsPerMillimetre();
}

void PreparedReport::paintPage(QPainter &painter, int index) const
{
    const Page &page = pages.at(index);
    // Items are drawn in list order, so later ones cover earlier ones. Saving around each item
    // keeps its pen, clip and rotation from reaching the next. Each item must have a style,
    // because it is dereferenced without a test.
    for (const Item &item : page.items) {
        painter.save();
        switch (item.style->type) {
        case ReportSchema::ViewType::Memo:
            paintMemo(painter, item);
            break;
        case ReportSchema::ViewType::Picture:
            paintPicture(painter, item);
            break;
        case ReportSchema::ViewType::Barcode:
        case ReportSchema::ViewType::Barcode2D:
            paintBarcode(painter, item);
            break;
        case ReportSchema::ViewType::Line:
            paintLine(painter, item);
            break;
        case ReportSchema::ViewType::Shape:
            paintShape(painter, item);
            break;
        case ReportSchema::ViewType::None:
            break;
        }
        painter.restore();
    }
}

QImage PreparedReport::renderPage(int index, double dpi) const
{
    const QSizeF size = pagePixels(index) * (dpi / 96.0);
    // Rounding up keeps a fractional last row or column: 793.7 units at 96 dpi need 794 pixels.
    QImage image(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB32);
    // The image must report the requested resolution before painting, because deviceFont reads it
    // back; 96 dpi becomes 3780 dots per metre.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage has undefined contents, so the paper has to be filled in first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dpi / 96.0, dpi / 96.0);
    paintPage(painter, index);
    return image;
}

// Prints the pages in the given order, repeats included, and returns how many were printed. An
// empty list means the whole report, and a report without pages returns 0 before the device is
// touched.
int PreparedReport::print(QPagedPaintDevice &device, const QList<int> &pageIndexes) const
{
    QList<int> order = pageIndexes;
    if (order.isEmpty()) {
        for (int i = 0; i < pageCount(); ++i)
            order.append(i);
    }
    if (order.isEmpty())
        return 0;
    auto layoutOf = [&](int index) {
        const QSizeF mm = pages.at(index).paperMillimetres;
        // QPageSize is always given upright; a wide page is that size turned to landscape.
        const bool landscape = mm.width() > mm.height();
        // A 297 x 210 mm page is passed as 210 x 297 with landscape orientation.
        const QSizeF upright = landscape ? mm.transposed() : mm;
        return QPageLayout(
            QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
            QPageLayout::Millimeter);
    };
    // Beginning the painter opens the first page, so its layout has to be set beforehand. For
    // later pages the layout is likewise set before newPage, which starts the page with it.
    device.setPageLayout(layoutOf(order.first()));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(u"Yazıcı veya dosya açılamadı: %1"_s.arg(title));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutOf(order.at(i)));
            device.newPage();
        }
        painter.save();
        // The paint rectangle starts at the paper's corner (no margins): scale 96 dpi pixels
        // to the device's resolution.
        const double scale = device.logicalDpiX() / 96.0;
        const double scaleY = device.logicalDpiY() / 96.0;
        // The scale is applied inside save and restore, so it does not build up from page to page.
        // At 600 dpi it is 6.25.
        painter.scale(scale, scaleY);
        paintPage(painter, order.at(i));
        painter.restore();
    }
    // Some device errors show up only when the job is closed, so the result of end is checked
    // before success is reported.
    if (!painter.end())
        throw ReportError(u"Yazıcı veya dosya işi almadı: %1"_s.arg(title));
    return int(order.size());
}

int PreparedReport::writePdf(const QString &path, const QList<int> &pageIndexes) const
{
    QPdfWriter writer(path);
    // Set before print, which derives the scale and font sizes from the device's resolution. A
    // path that cannot be opened surfaces as the ReportError thrown there.
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(u"Nesk"_s);
    return print(writer, pageIndexes);
}
