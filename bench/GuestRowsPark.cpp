/*
 * Prepares a booth state on a temporary folder and tops up the guest table by running a shell
 * script. The constructor settles the wanted row count and points the connection at the catalog;
 * ensureGuests counts through scalar and generates only the shortfall. Connection and script both
 * take their database from parkCatalog, so the rows land where they are counted.
 */
#include "GuestRowsPark.h"

#include "data/Connection.h"
#include "data/RecordSet.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

GuestRowsPark::GuestRowsPark(
    qint64 defaultRows, int days, const char *benchName, int userId, int adminLevel)
    : m_state(RunMode(), m_dir.path() + u"/"_s, m_dir.path() + u"/Config.ini"_s, m_prompt)
    , m_days(days)
    , m_benchName(benchName)
{
    bool ok = false;
    const qint64 rows = qEnvironmentVariable("NESK_BENCH_GUEST_ROWS").toLongLong(&ok);
    // Unset, non-numeric, zero and negative values fall back to defaultRows.
    m_wanted = ok && rows > 0 ? rows : defaultRows;
    m_state.connections.DB.setConnectionString(
        TestDatabases::instance().connectionString(parkCatalog()));
    m_state.FUserId = userId;
    m_state.FAdminLevel = adminLevel;
    m_state.FNeskUrunFarkli = u"0"_s;
}

QString GuestRowsPark::parkCatalog() const
{
    const QString named = qEnvironmentVariable("NESK_BENCH_DATABASE");
    return named.isEmpty() ? TestDatabases::instance().parkCatalog() : named;
}

QVariant GuestRowsPark::scalar(const QString &sql)
{
    RecordSet set;
    set.open(m_state.connections.DB, sql);
    return set.isEmpty() ? QVariant() : set.value(0);
}

void GuestRowsPark::ensureGuests()
{
    if (m_filled)
        return;
    const QString count = u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s;
    const qint64 have = scalar(count).toLongLong();
    if (have < m_wanted) {
        // Only the difference is generated: with 300 rows present and 1000 wanted, the script gets
        // 700.
        QProcess generate;
        generate.setProcessChannelMode(QProcess::ForwardedChannels);
        generate.start(u"bash"_s,
            {QStringLiteral(NESK_SOURCE_DIR "/db/generate-sales"), u"--database"_s, parkCatalog(),
                u"--days"_s, QString::number(m_days), u"--guest-rows"_s,
                QString::number(m_wanted - have)});
        // No time limit; a failure throws before m_filled is set, so a later call tries again.
        if (!generate.waitForFinished(-1) || generate.exitCode() != 0)
            throw std::runtime_error("db/generate-sales failed");
    }
    std::fprintf(stderr, "%s: %lld guest rows\n", m_benchName, scalar(count).toLongLong());
    m_filled = true;
}
