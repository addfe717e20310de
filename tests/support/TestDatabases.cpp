/*
 * The first call of instance() makes sure the template databases exist, clones one database per
 * catalogue under a prefix of this binary's own, and the destructor drops the clones at exit.
 * Statements run through runOn(), which opens and removes a connection each time.
 * ensureTemplates() instead holds one connection throughout, because its advisory lock belongs to
 * the session.
 */
#include "support/TestDatabases.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString templatePrefix = u"nesk_tpl_"_s;
const QStringList catalogs = {u"DIDA"_s, u"DIDA_LOGS"_s, u"NETSIS"_s};

QString env(const char *name, const QString &fallback)
{
    // A variable that is set but empty counts as unset.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

void runOn(const QString &database, const QString &sql)
{
    const QString name = u"nesk-test-admin-"_s + database;
    {
        // A call that threw never reached removeDatabase, so its connection may still be
        // registered, even open; it is taken up again here.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        db.setHostName(env("PGHOST", u"localhost"_s));
        db.setPort(env("PGPORT", u"5432"_s).toInt());
        db.setUserName(env("PGUSER", u"postgres"_s));
        db.setPassword(qEnvironmentVariable("PGPASSWORD"));
        db.setDatabaseName(database);
        if (!db.isOpen() && !db.open())
            throw std::runtime_error("cannot reach the test PostgreSQL server (is the suite "
                                     "running under pg_virtualenv?): "
                                     + db.lastError().text().toStdString());
        QSqlQuery query(db);
        // The tests' own statements ("CURRENT_DATE") speak for the booth, as the program does.
        query.exec(u"SET TIME ZONE '%1'"_s.arg(QString::fromLatin1(QTimeZone::systemTimeZoneId())));
        if (!query.exec(sql))
            throw std::runtime_error("test database setup failed: "
                                     + query.lastError().text().toStdString() + " in "
                                     + sql.toStdString());
        // The handle and the query must be gone before removeDatabase, hence the block around
        // them.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString quoted(const QString &name)
{
    // Unquoted, PostgreSQL would fold the upper-case catalogue names to lower case.
    return u'"' + name + u'"';
}

} // namespace

TestDatabases &TestDatabases::instance()
{
    static TestDatabases databases;
    return databases;
}

TestDatabases::TestDatabases()
{
    // Reads the application's path, so the application object must exist before instance() is
    // first called.
    const QString binary = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    // A binary named sale_test gets a prefix like sale_test_1a2b3c4d_; the random part keeps two
    // runs of one binary apart.
    m_prefix = u"%1_%2_"_s.arg(binary, QUuid::createUuid().toString(QUuid::Id128).left(8));
    ensureTemplates();
    for (const QString &catalog : catalogs) {
        // The clone copies the template's tables and rows, so the templates have to be complete by
        // now.
        admin(u"CREATE DATABASE %1 TEMPLATE %2"_s.arg(quoted(m_prefix + catalog),
                                                      quoted(templatePrefix + catalog)));
        // The setting reaches only sessions opened later; runOn() overrides it for its own.
        admin(u"ALTER DATABASE %1 SET timezone TO '%2'"_s.arg(
            quoted(m_prefix + catalog), serverTimeZone()));
    }
}

QString TestDatabases::serverTimeZone()
{
    // Whatever zone the server was started in, its sessions begin many hours from the booth
    // (and in a zone with daylight saving), so that a time that takes the server's side shows.
    const int boothHours = QDateTime::currentDateTime().offsetFromUtc() / 3600;
    // A booth at +3 gets Auckland (+12 or +13), nine or ten hours away; one at +9 gets St. John's
    // (-3:30 or -2:30), about twelve.
    return boothHours < 6 ? u"Pacific/Auckland"_s : u"America/St_Johns"_s;
}

TestDatabases::~TestDatabases()
{
    try {
        // FORCE ends sessions still connected to a clone, which would otherwise block the drop.
        for (const QString &catalog : catalogs)
            admin(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(quoted(m_prefix + catalog)));
    } catch (const std::exception &) {
        // The server may already be gone at exit; pg_virtualenv removes the cluster anyway.
    }
}

void TestDatabases::ensureTemplates()
{
    // One binary builds the templates; the others wait on the lock and then find them.
    const QString lockName = u"nesk-test-template-lock"_s;
    QSqlDatabase lock = QSqlDatabase::addDatabase(u"QPSQL"_s, lockName);
    lock.setHostName(env("PGHOST", u"localhost"_s));
    lock.setPort(env("PGPORT", u"5432"_s).toInt());
    lock.setUserName(env("PGUSER", u"postgres"_s));
    lock.setPassword(qEnvironmentVariable("PGPASSWORD"));
    lock.setDatabaseName(u"postgres"_s);
    if (!lock.open())
        throw std::runtime_error("cannot reach the test PostgreSQL server (is the suite running "
                                 "under pg_virtualenv?): "
                                 + lock.lastError().text().toStdString());
    {
        QSqlQuery query(lock);
        // Waits until any other holder lets go. The templates are looked for only after that;
        // looking earlier, two binaries could both find none and both build them.
        query.exec(u"SELECT pg_advisory_lock(4711)"_s);
        query.exec(u"SELECT COUNT(*) FROM pg_database WHERE datname = '%1DIDA'"_s.arg(templatePrefix));
        const bool present = query.next() && query.value(0).toInt() > 0;
        if (!present) {
            QProcess create;
            create.setProcessChannelMode(QProcess::ForwardedChannels);
            // The demo's "today" is the booth's.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"PGTZ"_s, QString::fromLatin1(QTimeZone::systemTimeZoneId()));
            create.setProcessEnvironment(environment);
            create.start(u"bash"_s, {QStringLiteral(NESK_SOURCE_DIR "/db/create-databases"),
                                     u"--demo"_s, u"--prefix"_s, templatePrefix});
            if (!create.waitForFinished(300000) || create.exitCode() != 0) {
                // The throw skips the clean-up below and leaves the connection registered, so the
                // lock is released here first for the binaries waiting on it.
                query.exec(u"SELECT pg_advisory_unlock(4711)"_s);
                throw std::runtime_error("db/create-databases failed to build the test templates");
            }
        }
        query.exec(u"SELECT pg_advisory_unlock(4711)"_s);
    }
    lock.close();
    // Assigning an empty handle drops the last reference, which removeDatabase needs.
    lock = QSqlDatabase();
    QSqlDatabase::removeDatabase(lockName);
}

QString TestDatabases::connectionString(const QString &catalog) const
{
    return u"Provider=PostgreSQL;Data Source=%1,%2;Initial Catalog=%3;User ID=%4;Password=%5"_s
        .arg(env("PGHOST", u"localhost"_s), env("PGPORT", u"5432"_s), catalog,
             env("PGUSER", u"postgres"_s), qEnvironmentVariable("PGPASSWORD"));
}

void TestDatabases::admin(const QString &sql)
{
    runOn(u"postgres"_s, sql);
}

void TestDatabases::run(const QString &catalog, const QString &sql)
{
    // catalog is the full name with its prefix, as parkCatalog() returns it.
    runOn(catalog, sql);
}
