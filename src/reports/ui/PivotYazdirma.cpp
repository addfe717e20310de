/*
 * Draws a table model straight onto a printer, page after page. All columns are measured first,
 * and their total width sets one scale for the whole job, so a wide table shrinks and a narrow one
 * grows to fill the page. Rows are then placed downwards, and a new page starts with caption and
 * header whenever the next row would not fit. Rows are read at the model's top level, so children
 * in a tree would not be printed.
 */
#include "reports/ui/PivotYazdirma.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <functional>
#include <numeric>

void PivotYazdirma::sayfaAyarla(QPrinter &printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

void PivotYazdirma::yazdir(
    QPrinter &printer, const QAbstractItemModel &model, const QString &caption)
{
    QPainter painter(&printer);
    // The painter could not start on the printer; nothing is drawn and the caller is not told.
    if (!painter.isActive())
        return;
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    painter.setFont(font);
    // Measured against the printer, whose resolution differs from the screen's.
    const QFontMetrics metrics(font, &printer);
    const int pad = metrics.averageCharWidth();
    const int rowHeight = metrics.height() + pad / 2;

    const int columns = model.columnCount();
    QList<int> widths(columns);
    for (int c = 0; c < columns; ++c) {
        int width = metrics.horizontalAdvance(model.headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < model.rowCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(model.index(r, c).data().toString()));
        // One pad for each side, matching the inset used when the cell text is drawn.
        widths[c] = width + 2 * pad;
    }
    // At least 1, so that a model without columns does not cause a division by zero below.
    const int tableWidth = std::max(1, int(std::accumulate(widths.begin(), widths.end(), 0)));
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    const double scale = double(area.width()) / tableWidth;
    // Everything below is drawn in table units: the page is area / scale high.
    const int pageHeight = int(area.height() / scale);
    const int captionHeight = rowHeight * 2;

    const auto drawRow = [&](int y, const std::function<QString(int)> &text, bool bold,
                             const std::function<bool(int)> &right) {
        // The font is set for each row because the caption and bold rows leave another one in the
        // painter.
        QFont f = font;
        f.setBold(bold);
        painter.setFont(f);
        int x = 0;
        for (int c = 0; c < columns; ++c) {
            const QRect cell(x, y, widths.at(c), rowHeight);
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(pad, 0, -pad, 0),
                Qt::AlignVCenter | (right(c) ? Qt::AlignRight : Qt::AlignLeft), text(c));
            x += widths.at(c);
        }
    };
    const auto header = [&](int y) {
        drawRow(
            y, [&](int c) { return model.headerData(c, Qt::Horizontal).toString(); }, true,
            [](int) { return false; });
    };

    painter.save();
    painter.scale(scale, scale);
    int y = 0;
    const auto startPage = [&] {
        QFont f = font;
        f.setBold(true);
        f.setPointSize(12);
        painter.setFont(f);
        painter.drawText(QRect(0, 0, tableWidth, captionHeight), Qt::AlignCenter, caption);
        y = captionHeight;
        header(y);
        y += rowHeight;
    };
    startPage();
    for (int r = 0; r < model.rowCount(); ++r) {
        // With a row height of 100 and a page height of 1000, caption and header end at 300 and
        // seven rows fit; the eighth would reach 1100 and opens a new page.
        if (y + rowHeight > pageHeight) {
            printer.newPage();
            startPage();
        }
        // Column 0 decides for the whole row; without a font from the model the row is not bold.
        const bool bold = model.index(r, 0).data(Qt::FontRole).value<QFont>().bold();
        drawRow(
            y, [&](int c) { return model.index(r, c).data().toString(); }, bold,
            [&](int c) {
                return (model.index(r, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight)
                    != 0;
            });
        y += rowHeight;
    }
    painter.restore();
}
