#pragma once

#include "report/BarcodeSymbol.h"
#include "report/ReportViewStyle.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;

// A report laid out into pages, ready to be painted on a printer, into a PDF or on the screen.
// Positions are pixels at 96 dpi from the paper's top left corner; paper sizes are millimetres
// as the template gives them (width x height as the page is read).
class PreparedReport
{
public:
    struct Item
    {
        std::shared_ptr<const ReportViewStyle> style;
        QRectF rect;
        QString text;
        QImage image;
        std::shared_ptr<const BarcodeSymbol> barcode;
    };
    struct Page
    {
        QSizeF paperMillimetres;
        QList<Item> items;
    };

    QList<Page> pages;
    // The template's print options: show the print dialog, number of copies, the printer
    // (empty or "Default": the system's default printer).
    bool showPrintDialog = true;
    int copies = 1;
    QString printerName;
    QString title;

    int pageCount() const { return int(pages.size()); }
    static double pixelsPerMillimetre() { return 96.0 / 25.4; }
    QSizeF pagePixels(int index) const;

    // Paints one page; the painter's unit must be one pixel at 96 dpi.
    void paintPage(QPainter &painter, int index) const;
    // The page as an image at the given resolution, on white paper.
    QImage renderPage(int index, double dpi) const;

    // Prints the pages (zero-based, in the order given; all when empty) on a printer or PDF
    // writer; each page gets its own exact paper size. Returns the number of pages that went
    // to the device (0 for a report without pages). Throws ReportError when the device cannot
    // be painted on or did not take the job.
    int print(QPagedPaintDevice &device, const QList<int> &pageIndexes = {}) const;
    int writePdf(const QString &path, const QList<int> &pageIndexes = {}) const;
};
