/*
 * Sends a prepared report to a PDF file when a folder is given, and otherwise to a printer, after
 * a print dialog if asked for. False is returned only when that dialog is cancelled.
 */
#include "forms/ReportPrinting.h"

#include "report/PreparedReport.h"

#include <QDateTime>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

bool ReportPrinting::print(const PreparedReport &report, const QList<int> &pages, bool withDialog,
    QWidget *parent, const QString &pdfFolder)
{
    if (!pdfFolder.isEmpty()) {
        QDir().mkpath(pdfFolder);
        QString name = report.title;
        // Each run of other characters becomes one underscore, so "Bilet / 2" gives "Bilet_2"; the
        // time with milliseconds in front keeps the names of successive files apart.
        name.replace(QRegularExpression(u"[^\\w.-]+"_s), u"_"_s);
        report.writePdf(
            QDir(pdfFolder).filePath(QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss-zzz"_s)
                + u'-' + name + u".pdf"_s),
            pages);
        return true;
    }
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
