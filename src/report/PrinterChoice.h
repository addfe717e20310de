#pragma once

#include <QString>
#include <QStringList>

// Which printer a report goes to: the one its template names (its print options) when that
// printer is installed here, otherwise the system's default printer. The reason is for the
// log, so that a ticket that came out of the wrong printer can be traced.
class PrinterChoice
{
public:
    struct Choice
    {
        QString printer; // empty when there is no printer to choose
        QString reason;
    };

    // "Default" (or nothing) in the template asks for the system's default printer.
    static Choice choose(
        const QString &templatePrinter, const QStringList &installed, const QString &systemDefault);
};
