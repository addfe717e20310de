/*
 * Builds a primary with initdb, clones it into a standby with pg_basebackup and starts both; the
 * primary has to be running before the clone, which connects to it. Server programs go through
 * run(), which by default throws when one fails, and SQL goes through firstValue(), which opens a
 * new connection for each statement. The started flags tell the destructor which servers to stop
 * before it removes the folder they share.
 */
#include "support/ReplicatedServers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>
#include <QUuid>
#include <stdexcept>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

int freePort()
{
    // Listening on port 0 makes the system choose a free port; the socket closes on return so that
    // PostgreSQL can bind the number.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free port for a test server");
    return server.serverPort();
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// The first value of a statement on one of the servers, through a connection of its own.
QVariant firstValue(int port, const QString &sql)
{
    const QString name = u"nesk-replicated-%1"_s.arg(QUuid::createUuid().toString(QUuid::Id128));
    QVariant value;
    {
        // The inner block destroys the query and the handle before removeDatabase, which would
        // otherwise find the connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        db.setHostName(u"127.0.0.1"_s);
        db.setPort(port);
        db.setUserName(u"postgres"_s);
        db.setDatabaseName(u"postgres"_s);
        // A failed connection, a failed statement or an empty result leaves value invalid, which
        // toBool() reads as false.
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

} // namespace

ReplicatedServers::ReplicatedServers(
    const QString &name, const QStringList &options, bool niceStandby)
    : m_niceStandby(niceStandby)
{
    QProcess config;
    config.start(u"pg_config"_s, {u"--bindir"_s});
    // Without a usable pg_config the prefix stays empty and the programs are looked up through
    // PATH.
    m_bin = config.waitForFinished() && config.exitCode() == 0
        ? QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed() + u'/'
        : QString();
    m_folder = QCoreApplication::applicationDirPath() + u"/pg-"_s + name + u'-'
        + QString::number(QCoreApplication::applicationPid());
    QDir(m_folder).removeRecursively();
    if (!QDir().mkpath(m_folder))
        throw std::runtime_error("cannot make " + m_folder.toStdString());
    // As root, initdb runs as postgres and must be able to create its data folder in here.
    if (runningAsRoot())
        run(u"chown"_s, {u"postgres:postgres"_s, m_folder});
    const QString primary = m_folder + u"/primary"_s;
    const QString standby = m_folder + u"/standby"_s;
    m_primaryPort = freePort();
    m_standbyPort = freePort();
    // The first port is already released when the second is asked for, so the system may hand out
    // the same one again.
    while (m_standbyPort == m_primaryPort)
        m_standbyPort = freePort();

    // Trust authentication lets the later connections do without a password; -N skips syncing the
    // new files to disk.
    run(m_bin + u"initdb"_s, {u"-D"_s, primary, u"-U"_s, u"postgres"_s, u"--auth=trust"_s,
                                 u"-E"_s, u"UTF8"_s, u"--locale=C.UTF-8"_s, u"-N"_s});
    writeOptions(primary, m_primaryPort, options);
    run(m_bin + u"pg_ctl"_s, {u"-D"_s, primary, u"-w"_s, u"-l"_s, m_folder + u"/primary.log"_s,
                                 u"start"_s});
    m_primaryStarted = true;
    // -R writes the standby's connection settings and its standby.signal; -c fast asks for an
    // immediate checkpoint instead of a spread-out one.
    run(m_bin + u"pg_basebackup"_s,
        {u"-h"_s, u"127.0.0.1"_s, u"-p"_s, QString::number(m_primaryPort), u"-U"_s,
            u"postgres"_s, u"-D"_s, standby, u"-R"_s, u"-X"_s, u"stream"_s, u"-c"_s, u"fast"_s});
    // The backup copied the primary's postgresql.conf, options included, so only the port has to
    // be overridden by the lines appended here.
    writeOptions(standby, m_standbyPort, {});
    startStandby();
}

ReplicatedServers::~ReplicatedServers()
{
    // The standby stops before the primary it streams from. Immediate mode skips the shutdown
    // checkpoint, as the data is deleted next, and check = false keeps a failed stop from throwing
    // out of the destructor.
    for (const auto &[started, folder] :
        {std::pair {m_standbyStarted, u"/standby"_s}, std::pair {m_primaryStarted, u"/primary"_s}}) {
        if (started)
            run(m_bin + u"pg_ctl"_s,
                {u"-D"_s, m_folder + folder, u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s}, false);
    }
    QDir(m_folder).removeRecursively();
}

void ReplicatedServers::writeOptions(
    const QString &dataFolder, int port, const QStringList &options) const
{
    // The last line of a setting wins; the socket stays off, so that no path grows too long.
    QStringList lines {u"port = %1"_s.arg(port), u"listen_addresses = '127.0.0.1'"_s,
        u"unix_socket_directories = ''"_s, u"max_wal_senders = 4"_s, u"hot_standby = on"_s,
        u"hot_standby_feedback = on"_s};
    lines << options;
    const QString path = dataFolder + u"/postgresql.conf"_s;
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(u"\n"_s.toUtf8() + lines.join(u'\n').toUtf8() + "\n");
}

int ReplicatedServers::run(const QString &program, const QStringList &arguments, bool check) const
{
    QProcess process;
    // Merging the channels puts the program's error output into the exception text below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // chown has to stay root to change the owner; the other programs switch to postgres.
    const bool asPostgres = runningAsRoot() && program != u"chown"_s;
    if (asPostgres)
        process.start(u"runuser"_s, QStringList {u"-u"_s, u"postgres"_s, u"--"_s, program} + arguments);
    else
        process.start(program, arguments);
    const bool finished = process.waitForFinished(180000);
    // -1 stands for a program that did not start, crashed or ran longer than 180 seconds.
    const int code = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (check && code != 0)
        throw std::runtime_error((program + u' ' + arguments.join(u' ')).toStdString()
            + " failed: " + process.readAll().toStdString());
    return code;
}

void ReplicatedServers::useThePrimaryForTestDatabases() const
{
    qputenv("PGHOST", "127.0.0.1");
    qputenv("PGPORT", QByteArray::number(m_primaryPort));
    qputenv("PGUSER", "postgres");
    qunsetenv("PGPASSWORD");
}

QString ReplicatedServers::connectionString(int port, const QString &catalog)
{
    return u"Provider=PostgreSQL;Data Source=127.0.0.1,%1;Initial Catalog=%2;User ID=postgres"_s
        .arg(port)
        .arg(catalog);
}

QVariant ReplicatedServers::standbyValue(const QString &sql) const
{
    return firstValue(m_standbyPort, sql);
}

void ReplicatedServers::stopStandby()
{
    // Fast mode ends the open sessions but shuts down cleanly, so startStandby() can start the
    // same folder again.
    run(m_bin + u"pg_ctl"_s, {u"-D"_s, m_folder + u"/standby"_s, u"-m"_s, u"fast"_s, u"-w"_s,
                                 u"stop"_s});
    m_standbyStarted = false;
}

void ReplicatedServers::startStandby()
{
    // The program is the first element, so the list can follow nice's own arguments whole or be
    // split for a plain start.
    const QStringList start {m_bin + u"pg_ctl"_s, u"-D"_s, m_folder + u"/standby"_s, u"-w"_s,
        u"-l"_s, m_folder + u"/standby.log"_s, u"start"_s};
    if (m_niceStandby)
        run(u"nice"_s, QStringList {u"-n"_s, u"19"_s} + start);
    else
        run(start.first(), start.mid(1));
    m_standbyStarted = true;
    if (!m_niceStandby)
        return;
    // pg_ctl starts the server in a session of its own; with the kernel's autogroups a nice
    // value counts only within its session, so the session is made nice as well.
    QFile pidFile(m_folder + u"/standby/postmaster.pid"_s);
    if (pidFile.open(QIODevice::ReadOnly)) {
        // The first line of postmaster.pid is the server's process id.
        QFile autogroup(u"/proc/"_s + QString::fromLatin1(pidFile.readLine().trimmed())
            + u"/autogroup"_s);
        if (autogroup.open(QIODevice::WriteOnly))
            autogroup.write("19");
    }
}

double ReplicatedServers::cpuSeconds(bool standby) const
{
    QFile pidFile(m_folder + (standby ? u"/standby"_s : u"/primary"_s) + u"/postmaster.pid"_s);
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray postmaster = pidFile.readLine().trimmed();
    // utime and stime of the postmaster and its living sessions, cutime and cstime of the
    // postmaster for the sessions it has reaped (fields 14 to 17 of /proc/PID/stat).
    qint64 ticks = 0;
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name in parentheses may itself contain spaces or a parenthesis, so fields
        // are counted from the last one. After the cut f[0] is field 3, which makes f[1] the
        // parent's id (field 4), f[11] utime (field 14) and f[14] cstime (field 17).
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> f = line.mid(close + 2).split(' ');
        if (f.size() < 15)
            continue;
        const bool isPostmaster = entry.toLatin1() == postmaster;
        // Server processes are children of the postmaster; processes with another parent belong
        // elsewhere.
        if (!isPostmaster && f[1] != postmaster)
            continue;
        ticks += f[11].toLongLong() + f[12].toLongLong();
        if (isPostmaster)
            ticks += f[13].toLongLong() + f[14].toLongLong();
    }
    // With 100 ticks a second, 250 ticks give 2.5 seconds.
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}

bool ReplicatedServers::waitForStandby(int timeoutMs) const
{
    // The target is read once, so rows the primary writes during the wait do not move it.
    const QString position = firstValue(m_primaryPort, u"SELECT pg_current_wal_lsn()::text"_s).toString();
    // Only the sleeps count towards the limit: 15000 ms allows 301 checks, and the time the
    // queries take comes on top.
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        if (firstValue(m_standbyPort,
                u"SELECT pg_last_wal_replay_lsn() >= '%1'::pg_lsn"_s.arg(position))
                .toBool())
            return true;
        QThread::msleep(50);
    }
    return false;
}
