/*
 * Picks the connection for a read by measuring how far the standby is behind. choose() asks the
 * primary for its position, hands it to the standby's lag query, and gives the standby only for a
 * known lag within the limit. setState() records the result and tells the listener when the status
 * line changes.
 */
#include "data/ReadConnection.h"

#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

ReadConnection::ReadConnection(Connection &primary)
    : standby(u"dbOku"_s)
    , m_primary(primary)
{
    standby.setReadOnly(true);
    standby.setConnectTimeout(ConnectTimeoutSeconds);
}

void ReadConnection::configure(const QString &standbyConnectionString, int maxLagSeconds)
{
    standby.disconnect();
    standby.setConnectionString(standbyConnectionString);
    m_maxLag = std::max(0, maxLagSeconds);
    // Forgetting the last failure lets the next read try the new standby at once.
    m_failedAt = {};
    setState(named() ? State::Standby : State::None, std::nullopt);
}

Connection &ReadConnection::choose()
{
    if (!named()) {
        setState(State::None, std::nullopt);
        return m_primary;
    }
    // After a failure at 12:00:00, reads up to 12:00:59 use the primary without an attempt; at
    // 12:01:00 the standby is tried again.
    if (m_state == State::Unreachable && m_failedAt.isValid()
        && m_failedAt.secsTo(clock()) < RetrySeconds)
        return m_primary;
    QVariant position;
    try {
        QSqlQuery q = m_primary.execute(m_primary.dialect().replicaPositionOnPrimary());
        if (q.next())
            position = q.value(0);
    } catch (const DbError &e) {
        // A lost primary: the read itself tells the person. Anything else (a login that may not
        // see the replicas' state) leaves the lag unknown.
        if (e.kind() != DbError::Kind::Connection)
            setState(State::Lagging, std::nullopt);
        return m_primary;
    }
    std::optional<double> lag;
    try {
        QSqlQuery q = standby.execute(standby.dialect().replicaLagOnStandby(),
            {position.isNull() ? QVariant(QMetaType::fromType<QString>()) : position});
        // No row or a null leaves the lag unknown, which counts as lagging below.
        if (q.next() && !q.value(0).isNull())
            lag = std::max(0.0, q.value(0).toDouble());
    } catch (const DbError &) {
        unreachable();
        return m_primary;
    }
    // The limit itself still passes: with 30, a lag of 30.0 reads from the standby, 30.2 does not
    // and is shown as 31.
    if (!lag || *lag > m_maxLag) {
        setState(State::Lagging, lag);
        return m_primary;
    }
    setState(State::Standby, lag);
    return standby;
}

void ReadConnection::unreachable()
{
    standby.disconnect();
    m_failedAt = clock();
    setState(State::Unreachable, std::nullopt);
}

void ReadConnection::setState(State state, std::optional<double> lag)
{
    // The texts are compared, not the lags, so a lag going from 31.2 to 31.9 (both shown as 32)
    // tells nobody.
    const QString before = statusText();
    m_state = state;
    m_lag = lag;
    if (stateChanged && statusText() != before)
        stateChanged();
}

QString ReadConnection::statusText() const
{
    switch (m_state) {
    case State::None:
        return {};
    case State::Standby:
        return u"Raporlar yedek sunucudan okunuyor."_s;
    case State::Unreachable:
        return u"Raporlar ana sunucudan okunuyor: yedek sunucuya ulaşılamıyor."_s;
    case State::Lagging:
        return m_lag ? u"Raporlar ana sunucudan okunuyor: yedek sunucu %1 sn geride (sınır %2 sn)."_s
                           .arg(std::llround(std::ceil(*m_lag)))
                           .arg(m_maxLag)
                     : u"Raporlar ana sunucudan okunuyor: yedek sunucunun gecikmesi bilinmiyor."_s;
    }
    return {};
}
