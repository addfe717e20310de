#include "data/Connection.h"
#include "support/TestDatabases.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <clocale>

using namespace Qt::StringLiterals;

namespace {

// The park's connections to the test database, whose sessions begin in a zone many hours
// from the booth's: the program's own driver and the ODBC road the park's SQL Server takes.
struct Road
{
    const char *name;
    QString (*connectionString)();
};

QString postgresRoad()
{
    return TestDatabases::instance().parkConnectionString();
}

QString odbcRoad()
{
    return u"Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;Uid=%4;"
           "Pwd=%5"_s.arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"),
               TestDatabases::instance().parkCatalog(), qEnvironmentVariable("PGUSER"),
               qEnvironmentVariable("PGPASSWORD"));
}

class BoothTime : public ::testing::TestWithParam<Road>
{
protected:
    void SetUp() override { db.setConnectionString(GetParam().connectionString()); }

    QVariant scalar(const QString &sql, const QVariantList &parameters = {})
    {
        QSqlQuery q = db.execute(sql, parameters);
        return q.next() ? q.value(0) : QVariant();
    }

    Connection db {u"DB"_s};
};

TEST_P(BoothTime, TheSessionKeepsTheBoothsZoneNotTheServers)
{
    ASSERT_NE(TestDatabases::serverTimeZone(), QString::fromLatin1(QTimeZone::systemTimeZoneId()));
    EXPECT_EQ(scalar(u"SELECT current_setting('TimeZone')"_s).toString(),
        QString::fromLatin1(QTimeZone::systemTimeZoneId()));
    // The server's clock, as statements and defaults read it, is the booth's wall clock.
    const QDateTime server = scalar(u"SELECT LOCALTIMESTAMP"_s).toDateTime();
    EXPECT_LT(std::abs(server.secsTo(QDateTime::currentDateTime())), 120)
        << server.toString(Qt::ISODate).toStdString();
}

// A bound date-time is stored as the wall-clock time the booth gave, summer and winter, reads
// back as the same time, and finds its row again when bound into a condition (the closing's
// check that nobody saved in between).
TEST_P(BoothTime, ABoundDateTimeIsStoredAsTheBoothsWallClock)
{
    db.execute(u"CREATE TEMP TABLE ZAMAN_PROBE (ANI TIMESTAMP)"_s);
    for (const QDateTime &an : {QDateTime(QDate(2026, 1, 15), QTime(10, 30, 5)),
             QDateTime(QDate(2026, 7, 15), QTime(23, 45, 0))}) {
        SCOPED_TRACE(an.toString(Qt::ISODate).toStdString());
        db.execute(u"DELETE FROM ZAMAN_PROBE"_s);
        db.execute(u"INSERT INTO ZAMAN_PROBE (ANI) VALUES (?)"_s, {an});
        EXPECT_EQ(
            scalar(u"SELECT to_char(ANI, 'YYYY-MM-DD HH24:MI:SS') FROM ZAMAN_PROBE"_s).toString(),
            an.toString(u"yyyy-MM-dd HH:mm:ss"_s));
        EXPECT_EQ(scalar(u"SELECT ANI FROM ZAMAN_PROBE"_s).toDateTime(), an);
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ZAMAN_PROBE WHERE ANI = ?"_s, {an}).toInt(), 1);
    }
    // The driver took the environment's (Turkish) locale while connecting; the next ODBC
    // connection and the next xlsx need the neutral one.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
}

INSTANTIATE_TEST_SUITE_P(Roads, BoothTime,
    ::testing::Values(Road {"postgres", postgresRoad}, Road {"odbc", odbcRoad}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
