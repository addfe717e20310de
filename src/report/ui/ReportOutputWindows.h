#pragma once

#include "report/ReportOutput.h"

class Prompt;
class QWidget;

// Reports of the main window on the real devices: the printer, the preview window and the
// designer, each opened modally over the parent.
class ReportOutputWindows : public ReportOutput
{
public:
    // pdfFolder: print jobs become PDF files there while it is not empty (read at each job).
    ReportOutputWindows(Prompt &prompt, const QString &pdfFolder, QWidget *parent);

    bool print(const PreparedReport &report, const QList<int> &pages) override;
    bool preview(const PreparedReport &report, const QList<int> &pages) override;
    void design(const ReportTemplate &report, const Prepare &prepare) override;

private:
    Prompt &m_prompt;
    const QString &m_pdfFolder;
    QWidget *m_parent;
};
