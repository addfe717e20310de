#include "data/CancellableRead.h"

#include "data/Connection.h"

#include <QScopeGuard>
#include <QSqlDriver>
#include <QThread>
#include <exception>
#include <libpq-fe.h>
#include <memory>
#include <mutex>

namespace {

// The statement under way on the worker's connection and the server's cancel request for it.
// libpq lets another thread send a cancel request through a PGcancel object.
class CancelRequest
{
public:
    ~CancelRequest() { forget(); }

    // Called by the worker once its connection is open.
    void learn(Connection &connection)
    {
        const QVariant handle = connection.database().driver()->handle();
        // Qt's PostgreSQL driver hands out its libpq connection under the struct's own name;
        // the ODBC drivers have no cancel request that another thread may send.
        if (qstrcmp(handle.typeName(), "pg_conn*") != 0)
            return;
        std::lock_guard lock(m_mutex);
        m_cancel = PQgetCancel(*static_cast<PGconn *const *>(handle.constData()));
        if (m_wanted)
            send();
    }

    // Called by the worker when its read is over, before its connection closes.
    void forget()
    {
        std::lock_guard lock(m_mutex);
        if (m_cancel)
            PQfreeCancel(m_cancel);
        m_cancel = nullptr;
    }

    // Called by the waiting thread; a read whose connection is not open yet is stopped as soon
    // as it is.
    void request()
    {
        std::lock_guard lock(m_mutex);
        m_wanted = true;
        send();
    }

private:
    void send()
    {
        char error[256];
        if (m_cancel)
            PQcancel(m_cancel, error, sizeof error);
    }

    std::mutex m_mutex;
    PGcancel *m_cancel = nullptr;
    bool m_wanted = false;
};

} // namespace

bool CancellableRead::run(
    const Connection &like, const std::function<void(Connection &)> &read, const Waiting &waiting)
{
    CancelRequest cancel;
    std::exception_ptr failure;
    const QString name = like.name();
    const QString connectionString = like.connectionString();
    const bool readOnly = like.readOnly();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            Connection own(name);
            own.setConnectionString(connectionString);
            own.setReadOnly(readOnly);
            own.connect();
            cancel.learn(own);
            // No cancel request may reach the server once the connection is gone.
            const auto forget = qScopeGuard([&] { cancel.forget(); });
            read(own);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    worker->start();
    bool stopped = false;
    while (!worker->wait(QDeadlineTimer(Step))) {
        if (stopped || !waiting)
            continue;
        try {
            stopped = !waiting();
        } catch (...) {
            // The worker uses what the caller owns: it must end before the caller goes on.
            cancel.request();
            worker->wait();
            throw;
        }
        if (stopped)
            cancel.request();
    }
    if (stopped)
        return false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
