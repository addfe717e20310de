#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QList>
#include <functional>

// Where a prepared report goes: the printer, the preview window or the designer. The windows
// implement it; the logic that decides what is printed only talks to this.
class ReportOutput
{
public:
    using Prepare = std::function<PreparedReport(const ReportTemplate &)>;

    virtual ~ReportOutput() = default;

    // Sends the pages (zero-based, in that order; all when empty) to the printer, with the
    // print dialog when the report asks for it. True when the pages went to the printer.
    virtual bool print(const PreparedReport &report, const QList<int> &pages) = 0;
    // Shows the report; printing is started from the preview. True when it was printed there.
    virtual bool preview(const PreparedReport &report, const QList<int> &pages) = 0;
    // Opens the designer on the template; it saves into the template's own file. prepare runs
    // the template with the program's current data for the designer's preview.
    virtual void design(const ReportTemplate &report, const Prepare &prepare) = 0;
};
