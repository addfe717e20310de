/*
 * Sends a prepared report either to a new PDF file or to a printer. A folder that is not empty
 * takes the PDF path and returns before a printer is set up; otherwise PrinterChoice picks the
 * device, the report's settings are applied, and the dialog, if wanted, may still change them
 * before the pages go out.
 */
#include "report/ui/ReportPrinting.h"

#include "report/PreparedReport.h"
#include "report/PrinterChoice.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPrinting, "nesk.printing")

bool ReportPrinting::print(const PreparedReport &report, const QList<int> &pages, bool withDialog,
    QWidget *parent, const QString &pdfFolder)
{
    if (!pdfFolder.isEmpty()) {
        const QDir folder(pdfFolder);
        folder.mkpath(u"."_s);
        QString name = report.title;
        // Each run of other characters becomes one underscore, so "Sales / Day 1" gives
        // "Sales_Day_1" and a slash cannot act as a folder separator.
        name.replace(QRegularExpression(u"[^\\w.-]+"_s), u"_"_s);
        // Jobs follow each other within a millisecond; none may overwrite another.
        const QString stem
            = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss-zzz"_s) + u'-' + name;
        QString path = folder.filePath(stem + u".pdf"_s);
        // The first job has no number; further ones with the same time and title end in -2, -3 and
        // so on.
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = folder.filePath(stem + u'-' + QString::number(n) + u".pdf"_s);
        return report.writePdf(path, pages) > 0;
    }
    QPrinter printer(QPrinter::HighResolution);
    const PrinterChoice::Choice choice = PrinterChoice::choose(report.printerName,
        QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
    qCInfo(lcPrinting).noquote() << report.title << u": "_s << choice.reason;
    if (!choice.printer.isEmpty())
        printer.setPrinterName(choice.printer);
    printer.setFullPage(true);
    printer.setDocName(report.title);
    printer.setCopyCount(report.copies);
    if (withDialog) {
        QPrintDialog dialog(&printer, parent);
        // The page range is switched off because the pages argument already decides what is
        // printed.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    const int sent = report.print(printer, pages);
    // The state is read after printing, so a job that sent pages but ended in an error or was
    // aborted counts as not printed.
    return sent > 0 && printer.printerState() != QPrinter::Error
        && printer.printerState() != QPrinter::Aborted;
}
