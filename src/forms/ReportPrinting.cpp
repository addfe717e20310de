#include "forms/ReportPrinting.h"

#include "report/PreparedReport.h"

#include <QPrintDialog>
#include <QPrinter>

bool ReportPrinting::print(
    const PreparedReport &report, const QList<int> &pages, bool withDialog, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(report.title);
    printer.setCopyCount(report.copies);
    if (withDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    report.print(printer, pages);
    return true;
}
