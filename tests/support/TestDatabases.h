#pragma once

#include <QString>

// The databases of one test binary on the PostgreSQL server named by the libpq environment
// (PGHOST, PGPORT, PGUSER, PGPASSWORD; scripts/test runs the suite under pg_virtualenv).
// Each binary gets its own park, log and ERP databases, cloned from template databases that
// db/create-databases builds once per server, so binaries never see each other's rows.
class TestDatabases
{
public:
    // Created on first use and dropped when the binary ends.
    static TestDatabases &instance();

    QString parkCatalog() const { return m_prefix + QStringLiteral("DIDA"); }
    QString logCatalog() const { return m_prefix + QStringLiteral("DIDA_LOGS"); }
    QString erpCatalog() const { return m_prefix + QStringLiteral("NETSIS"); }

    // OLE DB style strings of the PostgreSQL provider for each catalogue.
    QString connectionString(const QString &catalog) const;
    QString parkConnectionString() const { return connectionString(parkCatalog()); }
    QString erpConnectionString() const { return connectionString(erpCatalog()); }

    // Runs SQL on the maintenance database "postgres" (creating and dropping databases).
    static void admin(const QString &sql);
    // Runs SQL directly on one catalogue of this binary, outside the program's own code.
    static void run(const QString &catalog, const QString &sql);

    // The zone the test databases' sessions begin in unless told otherwise: far from the
    // booth's.
    static QString serverTimeZone();

    ~TestDatabases();

private:
    TestDatabases();
    void ensureTemplates();

    QString m_prefix;
};
