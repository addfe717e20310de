#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// A PostgreSQL primary and its hot standby on this machine, for the tests and benchmarks of the
// read connection: each server with its own folder under the build tree and its own port, the
// standby a base backup of the primary (pg_basebackup -R) fed by streaming replication. Both
// servers stop and their folders go with the object. Run as root, the servers run as the
// postgres user, since PostgreSQL refuses root.
class ReplicatedServers
{
public:
    // name keeps the folders of two binaries apart; options are extra lines of both servers'
    // postgresql.conf. A standby started nice takes only the CPU the primary leaves, as if it
    // had a machine of its own (for benchmarks on one machine).
    explicit ReplicatedServers(
        const QString &name, const QStringList &options = {}, bool niceStandby = false);
    ~ReplicatedServers();
    ReplicatedServers(const ReplicatedServers &) = delete;
    ReplicatedServers &operator=(const ReplicatedServers &) = delete;

    int primaryPort() const { return m_primaryPort; }
    // CPU seconds one server has used so far, its ended sessions included.
    double cpuSeconds(bool standby) const;
    int standbyPort() const { return m_standbyPort; }

    // Points this process's libpq variables at the primary, so that TestDatabases (and
    // db/create-databases, db/generate-sales started from here) build there.
    void useThePrimaryForTestDatabases() const;
    // The program's connection string for a catalogue on one of the servers.
    static QString connectionString(int port, const QString &catalog);

    // The first value of a statement run on the standby as its superuser, outside the program.
    QVariant standbyValue(const QString &sql) const;

    void stopStandby();
    void startStandby();
    // Waits until the standby has replayed everything the primary wrote so far; false when it
    // did not within the time.
    bool waitForStandby(int timeoutMs = 15000) const;

private:
    int run(const QString &program, const QStringList &arguments, bool check = true) const;
    void writeOptions(const QString &dataFolder, int port, const QStringList &options) const;

    QString m_folder;
    QString m_bin;
    int m_primaryPort = 0;
    int m_standbyPort = 0;
    bool m_primaryStarted = false;
    bool m_standbyStarted = false;
    bool m_niceStandby = false;
};
