/*
 * Wraps Qt's event delivery in a catch-all that turns an escaped exception into a log line and,
 * with a prompt set, a message.
 */
#include "app/ui/NeskApplication.h"

#include "data/NeskError.h"
#include "data/Prompt.h"

#include <QLoggingCategory>

#include <exception>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcEvents, "nesk.events")
}

NeskApplication::NeskApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool NeskApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const NeskError &e) {
        report(e.text());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(u"Bilinmeyen bir hata oluştu."_s);
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}

void NeskApplication::report(const QString &text)
{
    qCCritical(lcEvents).noquote() << "error left an event handler:" << text;
    if (m_prompt)
        m_prompt->error(text);
}
