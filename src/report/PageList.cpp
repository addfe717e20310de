/*
 * Expands a typed page list into zero-based indexes, keeping the written order and repeated pages.
 */
#include "report/PageList.h"

#include "report/ReportError.h"

using namespace Qt::StringLiterals;

QList<int> PageList::parse(const QString &text, int pageCount)
{
    QList<int> pages;
    if (text.trimmed().isEmpty()) {
        for (int i = 0; i < pageCount; ++i)
            pages.append(i);
        return pages;
    }
    // An empty part also fails here, so "1,,2", "3-" and "-3" are rejected.
    auto number = [&](const QString &part) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok || value < 1)
            throw ReportError(u"Sayfa listesi okunamadı: \"%1\""_s.arg(text));
        return value;
    };
    for (const QString &part : text.split(u',')) {
        const int dash = part.indexOf(u'-');
        const int first = number(dash < 0 ? part : part.left(dash));
        const int last = dash < 0 ? first : number(part.mid(dash + 1));
        if (last < first)
            throw ReportError(u"Sayfa listesi okunamadı: \"%1\""_s.arg(text));
        // With three pages, "2-4" gives indexes 1 and 2; page 4 is dropped without an error.
        for (int page = first; page <= last; ++page) {
            if (page <= pageCount)
                pages.append(page - 1);
        }
    }
    return pages;
}
