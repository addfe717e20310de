#pragma once

#include <QList>
#include <QString>

// The pages to print, as a person or the program writes them: "1,4,2,5,3,6" prints those pages
// in that order, "2-4" a range; an empty text prints every page in order. Pages beyond the
// report's end are left out, as a print dialog does.
class PageList
{
public:
    // Zero-based page indexes. Throws ReportError for a text that is not a page list.
    static QList<int> parse(const QString &text, int pageCount);
};
