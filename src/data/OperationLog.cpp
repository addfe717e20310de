/*
 * Writes log rows through the log connection. User and computer name are taken as they stand when
 * append() runs, so they must be set before it.
 */
#include "data/OperationLog.h"

#include "data/Connection.h"

using namespace Qt::StringLiterals;

OperationLog::OperationLog(Connection &dbLog, Clock clock) : m_dbLog(dbLog), m_clock(std::move(clock))
{
}

void OperationLog::open()
{
    m_dbLog.execute(u"SELECT *FROM STDLOGATTEMPT WHERE 1=0"_s);
}

void OperationLog::append(const Entry &entry)
{
    // A null text is stored as SQL NULL, an empty one as an empty string.
    auto orNull = [](const QString &text) {
        return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
    };
    m_dbLog.execute(u"INSERT INTO STDLOGATTEMPT (ACTION, RECID, BEFOREDATA, AFTERDATA, MODELNAME, "
                    "ACTIONTIME, IPADDRESS) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {entry.action, entry.recId, orNull(entry.beforeData),
                     orNull(entry.afterData), m_userName, m_clock(), u"PC: "_s + m_computerName});
}
