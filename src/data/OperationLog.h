#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class Connection;

// The operation log tLog: one STDLOGATTEMPT row on the log connection per administrative
// change. Who, when and from which PC are filled in here, as the main window does before
// every post.
class OperationLog
{
public:
    struct Entry
    {
        QString action;
        QVariant recId;
        QString beforeData;
        QString afterData;
    };

    using Clock = std::function<QDateTime()>;

    OperationLog(Connection &dbLog, Clock clock = &QDateTime::currentDateTime);

    // Checks that the log table can be reached ("SELECT *FROM STDLOGATTEMPT WHERE 1=0").
    void open();
    void setUser(const QString &userName) { m_userName = userName; }
    void setComputerName(const QString &computerName) { m_computerName = computerName; }
    // Appends one row; errors of the database propagate.
    void append(const Entry &entry);

private:
    Connection &m_dbLog;
    Clock m_clock;
    QString m_userName;
    QString m_computerName;
};
