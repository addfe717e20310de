/*
 * Opens a modal window over m_parent for previewing or designing and passes print jobs to
 * ReportPrinting; the constructor keeps a reference to pdfFolder, so that string must outlive this
 * object.
 */
#include "report/ui/ReportOutputWindows.h"

#include "report/ui/ReportDesignerWindow.h"
#include "report/ui/ReportPreviewWindow.h"
#include "report/ui/ReportPrinting.h"

ReportOutputWindows::ReportOutputWindows(Prompt &prompt, const QString &pdfFolder, QWidget *parent)
    : m_prompt(prompt)
    , m_pdfFolder(pdfFolder)
    , m_parent(parent)
{
}

bool ReportOutputWindows::print(const PreparedReport &report, const QList<int> &pages)
{
    return ReportPrinting::print(report, pages, report.showPrintDialog, m_parent, m_pdfFolder);
}

bool ReportOutputWindows::preview(const PreparedReport &report, const QList<int> &pages)
{
    ReportPreviewWindow window(report, m_prompt, m_parent);
    // Pages and folder are set before exec, which blocks until the window closes, so they already
    // apply to the first print.
    window.setPrintPages(pages);
    window.setPdfFolder(m_pdfFolder);
    window.exec();
    return window.printed();
}

void ReportOutputWindows::design(const ReportTemplate &report, const Prepare &prepare)
{
    ReportDesignerWindow window(report, m_prompt, prepare, m_parent);
    window.exec();
}
