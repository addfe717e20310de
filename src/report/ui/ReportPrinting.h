#pragma once

#include <QList>
#include <QString>

class PreparedReport;
class QWidget;

// Printing a prepared report on a printer, with the print dialog or straight to the printer
// its template names (the system's default when that one is not installed; the choice is
// logged under "nesk.printing"). The page list of the report (for example the card order
// 1,4,2,5,3,6) decides which pages go out and in which order.
class ReportPrinting
{
public:
    // True only when pages went to the device: false when the person cancelled the dialog,
    // the report has no pages or the printer reports the job failed. Throws ReportError when
    // the printer cannot be opened. With a PDF folder the job becomes a new PDF file there,
    // without a dialog.
    static bool print(const PreparedReport &report, const QList<int> &pages, bool withDialog,
        QWidget *parent = nullptr, const QString &pdfFolder = {});
};
