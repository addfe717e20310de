#pragma once

#include "data/Connection.h"
#include "data/DbError.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <utility>

// Where the supervisors' long reads go: the finder's lists, the admin sales list, the report
// chooser's reports and the analyses. Database.ini may name a read-only copy of the park
// database (a PostgreSQL hot standby, a SQL Server readable secondary); while it answers and is
// no further behind the primary than the limit, those reads run there and leave the primary's
// CPU to the sales. Otherwise, and whenever no copy is named, they run on the primary. Writes,
// and reads that decide a write, never come here: they use DB.
class ReadConnection
{
public:
    enum class State {
        None, // no standby named: every read on the primary
        Standby, // reads on the standby
        Unreachable, // the standby did not answer: reads on the primary
        Lagging, // the standby is further behind than the limit, or cannot tell: on the primary
    };
    static constexpr int DefaultMaxLagSeconds = 30;
    // A standby that did not answer is tried again only after this long, so that one that is
    // down costs a connect time-out now and then, not one per list.
    static constexpr int RetrySeconds = 60;
    static constexpr int ConnectTimeoutSeconds = 3;

    explicit ReadConnection(Connection &primary);
    ReadConnection(const ReadConnection &) = delete;
    ReadConnection &operator=(const ReadConnection &) = delete;

    // The standby's session is read-only: it refuses a write even where the server would not.
    Connection standby;

    // An empty string names no standby. Takes effect at the next read.
    void configure(const QString &standbyConnectionString, int maxLagSeconds);
    bool named() const { return !standby.connectionString().trimmed().isEmpty(); }
    int maxLagSeconds() const { return m_maxLag; }

    // Runs read(Connection &) on the connection chosen for it. A standby lost during the read,
    // or one that cancels the read to replay the primary's changes, hands it to the primary.
    template <typename Read>
    decltype(auto) run(Read &&read)
    {
        Connection &chosen = choose();
        if (&chosen == &m_primary)
            return std::forward<Read>(read)(m_primary);
        try {
            return read(chosen);
        } catch (const DbError &e) {
            if (e.kind() == DbError::Kind::Connection)
                unreachable();
            else if (e.kind() != DbError::Kind::Conflict)
                throw;
        }
        return std::forward<Read>(read)(m_primary);
    }

    // Checks the standby and gives the connection the next read goes to.
    Connection &choose();

    State state() const { return m_state; }
    // The lag measured at the last check, in seconds; none when unknown.
    std::optional<double> lagSeconds() const { return m_lag; }
    // The status bar's line; empty when no standby is named.
    QString statusText() const;
    // Told whenever state() or statusText() changes.
    std::function<void()> stateChanged;
    // The clock the retry waits by (tests set it).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };

private:
    void unreachable();
    void setState(State state, std::optional<double> lag);

    Connection &m_primary;
    int m_maxLag = DefaultMaxLagSeconds;
    State m_state = State::None;
    std::optional<double> m_lag;
    QDateTime m_failedAt;
};
