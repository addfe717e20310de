/*
 * Paints the sale screen's small pictures with QPainter at the requested pixel size. Coordinates
 * are fractions of that size, so one drawing serves different sizes. Each public method starts
 * from a transparent square made by bos, picks a drawing by its number and returns the pixmap;
 * nothing is cached, so a caller that repaints often should keep the result. Shapes are layered in
 * code order, and a later one covers an earlier one.
 */
#include "sale/ui/SatisResimleri.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QPixmap bos(int size)
{
    // A new QPixmap has undefined content, so it is cleared before anything is painted on it.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A person: head and body, scaled; a walking stick or a flag for the special types.
void kisi(QPainter &p, QRectF box, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Everything scales with the width of the box; its height is not used. At size 100 the adult
    // box starts at 4 and is 70 wide, so the body runs from 33.4 to 74. The pen is left off, and
    // callers adding lines must set their own.
    const double w = box.width();
    p.drawEllipse(QPointF(box.center().x(), box.top() + w * 0.2), w * 0.18, w * 0.18);
    QPainterPath body;
    body.addRoundedRect(
        QRectF(box.left() + w * 0.22, box.top() + w * 0.42, w * 0.56, w * 0.58), w * 0.2, w * 0.2);
    p.drawPath(body);
}

} // namespace

QPixmap SatisResimleri::urun(int imageIndex, int size)
{
    QPixmap pixmap = bos(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // Numbers other than 1 and 2 fall to the ticket, so an unknown index still gives a picture.
    switch (imageIndex) {
    case 1: { // card
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), s * 0.05));
        p.setBrush(QColor(0xd6, 0xe6, 0xf5));
        p.drawRoundedRect(QRectF(s * 0.06, s * 0.22, s * 0.88, s * 0.56), s * 0.08, s * 0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd4, 0xa0, 0x17));
        p.drawRect(QRectF(s * 0.16, s * 0.38, s * 0.2, s * 0.15));
        p.setBrush(QColor(0x1f, 0x4e, 0x79));
        p.drawRect(QRectF(s * 0.06, s * 0.62, s * 0.88, s * 0.06));
        break;
    }
    case 2: { // jungle: a palm
        p.setPen(QPen(QColor(0x7a, 0x4a, 0x1e), s * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.5, s * 0.95), QPointF(s * 0.46, s * 0.4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x8b, 0x3a));
        for (int i = 0; i < 5; ++i) {
            // Each leaf starts from the unrotated state; without save and restore the shifts and
            // turns would add up. The angles are -150, -90, -30, 30 and 90 degrees, turning about
            // the top of the trunk.
            p.save();
            p.translate(s * 0.46, s * 0.38);
            p.rotate(-150 + i * 60);
            p.drawEllipse(QRectF(0, -s * 0.08, s * 0.42, s * 0.16));
            p.restore();
        }
        break;
    }
    default: { // ticket with a notch
        QPainterPath ticket;
        ticket.addRoundedRect(QRectF(s * 0.06, s * 0.24, s * 0.88, s * 0.52), s * 0.06, s * 0.06);
        QPainterPath notch;
        // The circles are centred on the ticket's left and right edges, so subtracting them cuts a
        // half circle of 0.09 of the size into each side.
        notch.addEllipse(QPointF(s * 0.06, s * 0.5), s * 0.09, s * 0.09);
        notch.addEllipse(QPointF(s * 0.94, s * 0.5), s * 0.09, s * 0.09);
        p.setPen(QPen(QColor(0xb0, 0x3a, 0x2e), s * 0.04));
        p.setBrush(QColor(0xfb, 0xe3, 0xd6));
        p.drawPath(ticket.subtracted(notch));
        p.setPen(QPen(QColor(0xb0, 0x3a, 0x2e), s * 0.03, Qt::DashLine));
        p.drawLine(QPointF(s * 0.66, s * 0.28), QPointF(s * 0.66, s * 0.72));
        break;
    }
    }
    return pixmap;
}

QPixmap SatisResimleri::kisiTipi(int kisiTipi, int size)
{
    QPixmap pixmap = bos(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QColor blue(0x1f, 0x4e, 0x79);
    switch (kisiTipi) {
    case 0:
        kisi(p, QRectF(s * 0.15, s * 0.04, s * 0.7, s * 0.96), blue);
        break;
    case 1:
        // The same figure as the adult, but in a box 0.5 instead of 0.7 wide that starts lower.
        kisi(p, QRectF(s * 0.25, s * 0.3, s * 0.5, s * 0.7), QColor(0x2e, 0x8b, 0x3a));
        break;
    case 2: // a baby in a round cot
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe0, 0x7a, 0x9a));
        p.drawEllipse(QPointF(s * 0.5, s * 0.42), s * 0.16, s * 0.16);
        // Qt counts these angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // starting at 180 and spanning 180 gives the lower half, the cot.
        p.drawChord(QRectF(s * 0.12, s * 0.3, s * 0.76, s * 0.66), 180 * 16, 180 * 16);
        break;
    case 3:
        // The figure ends at 0.76 of the width, which leaves room for the stick at 0.86.
        kisi(p, QRectF(s * 0.1, s * 0.04, s * 0.66, s * 0.96), QColor(0x6a, 0x4c, 0x93));
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), s * 0.06, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.86, s * 0.5), QPointF(s * 0.86, s * 0.98));
        p.drawLine(QPointF(s * 0.86, s * 0.5), QPointF(s * 0.74, s * 0.5));
        break;
    default:
        kisi(p, QRectF(s * 0.04, s * 0.04, s * 0.66, s * 0.96), QColor(0xb0, 0x3a, 0x2e));
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), s * 0.05));
        p.drawLine(QPointF(s * 0.8, s * 0.1), QPointF(s * 0.8, s * 0.98));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd4, 0xa0, 0x17));
        p.drawRect(QRectF(s * 0.8, s * 0.1, s * 0.18, s * 0.16));
        break;
    }
    return pixmap;
}

QPixmap SatisResimleri::misafirTipi(int misafirTipi, int size)
{
    QPixmap pixmap = bos(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // Any number but 0 is drawn as domestic, matching the id 1 that the sale page gives its
    // domestic button.
    if (misafirTipi != 0) {
        // Domestic: red disc with a white crescent and star.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe3, 0x0a, 0x17));
        p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(s * 0.42, s * 0.5), s * 0.24, s * 0.24);
        // The red disc sits 0.06 to the right and is 0.05 smaller. It leaves white from 0.18 to
        // 0.29 on the left and covers the right edge at 0.66, which opens the crescent.
        p.setBrush(QColor(0xe3, 0x0a, 0x17));
        p.drawEllipse(QPointF(s * 0.48, s * 0.5), s * 0.19, s * 0.19);
        p.setBrush(Qt::white);
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The
            // first lies at -90 degrees, so one tip points up; at size 44 the radii are 4.84 and
            // 1.98 pixels.
            const double r = (i % 2 ? 0.045 : 0.11) * s;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(s * 0.7 + r * std::cos(a), s * 0.5 + r * std::sin(a));
        }
        p.drawPolygon(star);
    } else {
        // Foreign: a globe.
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), s * 0.05));
        p.setBrush(QColor(0xd6, 0xe6, 0xf5));
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.3, s * 0.06, s * 0.4, s * 0.88));
        p.drawLine(QPointF(s * 0.06, s * 0.5), QPointF(s * 0.94, s * 0.5));
        p.drawLine(QPointF(s * 0.5, s * 0.06), QPointF(s * 0.5, s * 0.94));
    }
    return pixmap;
}
