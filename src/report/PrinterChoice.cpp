/*
 * Picks the printer by comparing the template's trimmed name with the installed ones, regardless
 * of case, and falls back to the system default, building the log reason on the way.
 */
#include "report/PrinterChoice.h"

#include <algorithm>

using namespace Qt::StringLiterals;

PrinterChoice::Choice PrinterChoice::choose(
    const QString &templatePrinter, const QStringList &installed, const QString &systemDefault)
{
    const QString wanted = templatePrinter.trimmed();
    const bool named = !wanted.isEmpty() && wanted.compare(u"Default"_s, Qt::CaseInsensitive) != 0;
    if (named && installed.contains(wanted, Qt::CaseInsensitive)) {
        // The installed spelling is returned, not the template's: "ticket 1" yields "Ticket 1" if
        // installed so.
        const QString exact = *std::find_if(installed.cbegin(), installed.cend(),
            [&](const QString &p) { return p.compare(wanted, Qt::CaseInsensitive) == 0; });
        return {exact, u"şablonun yazıcısı \"%1\""_s.arg(exact)};
    }
    const QString missing
        = named ? u"şablonun yazıcısı \"%1\" bu bilgisayarda yok; "_s.arg(wanted) : QString();
    if (systemDefault.isEmpty())
        return {{}, missing + u"varsayılan yazıcı tanımlı değil"_s};
    return {systemDefault, missing + u"varsayılan yazıcı \"%1\""_s.arg(systemDefault)};
}
