/*
 * Pins the exact SQL text that SqlDialect writes for SQL Server and for PostgreSQL. Each table
 * entry holds a small function that builds one construct; the parameterised test calls it once per
 * engine and compares the result with the two expected texts. No database is involved, so a change
 * in spacing alone is enough to fail a case. The clock expressions are tested apart, because their
 * SQL Server form depends on the machine's present UTC offset.
 */
#include "data/SqlDialect.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>

namespace {

struct DialectCase
{
    // Also becomes the test's name once its other characters are replaced, so it must stay unique
    // after that: "a b" and "a-b" would collide.
    const char *construct;
    // Takes the dialect as an argument so that one entry serves both engines, including entries
    // that call the dialect again for a nested piece such as a table hint.
    std::function<QString(const SqlDialect &)> build;
    const char16_t *tsql;
    const char16_t *postgres;
};

class DialectTexts : public ::testing::TestWithParam<DialectCase>
{
};

TEST_P(DialectTexts, WritesEachConstructForBothEngines)
{
    const DialectCase &c = GetParam();
    EXPECT_EQ(c.build(SqlDialect(SqlDialect::Kind::TSql)), QString::fromUtf16(c.tsql));
    EXPECT_EQ(c.build(SqlDialect(SqlDialect::Kind::PostgreSql)), QString::fromUtf16(c.postgres));
}

// An empty text means the engine has no such construct at that place, so a caller can put both
// topClause() and limitClause() into one query and only one takes effect. Quoted names are
// lower-cased for PostgreSQL, which folds unquoted names that way and compares quoted ones
// exactly. Each engine doubles only its own closing mark: A]B"C becomes [A]]B"C] or "a]b""c". Zone
// offsets are in seconds: 5 * 3600 + 45 * 60 gives +05:45.
const DialectCase dialectCases[] = {
    {"identifier", [](const SqlDialect &d) { return d.quoteIdentifier(QStringLiteral("PACKAGETOUR_RESERVATION")); },
     u"[PACKAGETOUR_RESERVATION]", u"\"packagetour_reservation\""},
    {"identifier with closing bracket and quote", [](const SqlDialect &d) { return d.quoteIdentifier(QStringLiteral("A]B\"C")); },
     u"[A]]B\"C]", u"\"a]b\"\"c\""},
    {"top", [](const SqlDialect &d) { return d.topClause(100); }, u"TOP 100 ", u""},
    {"limit", [](const SqlDialect &d) { return d.limitClause(100); }, u"", u" LIMIT 100"},
    {"nolock hint", [](const SqlDialect &d) { return d.tableHint(); }, u" WITH(NOLOCK)", u""},
    {"other hints", [](const SqlDialect &d) { return d.tableHint(QStringLiteral("NOLOCK, INDEX(IX_PNR)")); },
     u" WITH(NOLOCK, INDEX(IX_PNR))", u""},
    {"isnull", [](const SqlDialect &d) { return d.isNull(QStringLiteral("AMOUNT"), QStringLiteral("0")); },
     u"ISNULL(AMOUNT, 0)", u"COALESCE(AMOUNT, 0)"},
    {"session zone by name", [](const SqlDialect &d) { return d.sessionTimeZone(); },
     u"", u"SELECT set_config('TimeZone', ?, false)"},
    {"session zone east of UTC", [](const SqlDialect &d) { return d.sessionTimeZoneOffset(5 * 3600 + 45 * 60); },
     u"", u"SET TIME ZONE INTERVAL '+05:45' HOUR TO MINUTE"},
    {"session zone west of UTC", [](const SqlDialect &d) { return d.sessionTimeZoneOffset(-(3 * 3600 + 30 * 60)); },
     u"", u"SET TIME ZONE INTERVAL '-03:30' HOUR TO MINUTE"},
    {"date part", [](const SqlDialect &d) { return d.datePart(QStringLiteral("YEAR"), QStringLiteral("CREATEDATE")); },
     u"DATEPART(YEAR, CREATEDATE)", u"CAST(EXTRACT(YEAR FROM CREATEDATE) AS INTEGER)"},
    {"procedure call", [](const SqlDialect &d) {
         // Parameters are passed by name on both engines; PostgreSQL's form drops the @ and
         // lower-cases the name. SET NOCOUNT ON keeps row counts from arriving ahead of the
         // procedure's result.
         return d.procedureCall(QStringLiteral("SP_PORTAL_LOGIN"),
                                {QStringLiteral("@EMAIL"), QStringLiteral("@PASSORRESID"), QStringLiteral("@ISCORP"), QStringLiteral("@PORTALID")}); },
     u"SET NOCOUNT ON; EXEC [SP_PORTAL_LOGIN] @EMAIL=?, @PASSORRESID=?, @ISCORP=?, @PORTALID=?",
     u"SELECT * FROM sp_portal_login(email => ?, passorresid => ?, iscorp => ?, portalid => ?)"},
    {"procedure without parameters", [](const SqlDialect &d) { return d.procedureCall(QStringLiteral("SP_X"), {}); },
     u"SET NOCOUNT ON; EXEC [SP_X] ", u"SELECT * FROM sp_x()"},
    {"next counter", [](const SqlDialect &d) { return d.nextCounterQuery(); },
     u"SET NOCOUNT ON; DECLARE @ID INT; EXEC [SPREADID2] ?, ?, @ID OUTPUT; SELECT @ID",
     u"SELECT spreadid2(?, ?)"},
    {"identity", [](const SqlDialect &d) { return d.lastIdentityQuery(); }, u"SELECT SCOPE_IDENTITY()", u"SELECT lastval()"},
    {"insert returning identity", [](const SqlDialect &d) {
         // The INSERT text is carried over untouched, brackets included, so the caller must
         // already have written it for the right engine. SQL Server reads the identity with a
         // second SELECT in the same batch, PostgreSQL with RETURNING on the named column.
         return d.insertReturningIdentity(QStringLiteral("INSERT INTO [T] ([A]) VALUES (?)"), QStringLiteral("ID")); },
     u"SET NOCOUNT ON; INSERT INTO [T] ([A]) VALUES (?); SELECT SCOPE_IDENTITY()",
     u"INSERT INTO [T] ([A]) VALUES (?) RETURNING \"id\""},
    {"transaction lock", [](const SqlDialect &d) { return d.transactionLock(); },
     u"SET NOCOUNT ON; DECLARE @R INT; EXEC @R = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
     u"@LockOwner = 'Transaction'; IF @R < 0 RAISERROR('sp_getapplock failed (%d)', 16, 1, @R)",
     u"SELECT pg_advisory_xact_lock(hashtextextended(?, 0))"},
    {"session set-up", [](const SqlDialect &d) { return d.sessionSetup(); },
     u"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", u"SET standard_conforming_strings = on"},
    {"ledger check before commit", [](const SqlDialect &d) { return d.ledgerCheckBeforeCommit(); },
     u"IF OBJECT_ID(N'SP_PORTAL_LEDGER_CHECK', N'P') IS NOT NULL EXEC SP_PORTAL_LEDGER_CHECK", u""},
    {"joined update", [](const SqlDialect &d) {
         // In PostgreSQL a table repeated in FROM is a separate copy, not the row being updated.
         // The target therefore gets its own alias and is tied to the copy by ID; without that
         // tie, one matching row would update the whole table. This needs an ID column in the
         // table. The brackets around the caller's condition keep an OR in it from bypassing the
         // tie.
         return d.joinedUpdate({.table = QStringLiteral("BASKET_PROFILE"), .alias = QStringLiteral("BP"),
             .set = QStringLiteral("INSTALLMENT=3"),
             .from = QStringLiteral("BASKET_PROFILE BP INNER JOIN PACKAGETOUR_RESERVATION PR") + d.tableHint()
                 + QStringLiteral(" ON BP.ID = PR.BASKETPROFILEID"),
             .where = QStringLiteral("PR.OPERATIONID =7")}); },
     u"UPDATE BASKET_PROFILE SET INSTALLMENT=3 FROM BASKET_PROFILE BP INNER JOIN PACKAGETOUR_RESERVATION PR WITH(NOLOCK) ON BP.ID = PR.BASKETPROFILEID WHERE PR.OPERATIONID =7",
     u"UPDATE BASKET_PROFILE AS nesk_hedef SET INSTALLMENT=3 FROM BASKET_PROFILE BP INNER JOIN PACKAGETOUR_RESERVATION PR ON BP.ID = PR.BASKETPROFILEID WHERE nesk_hedef.ID = BP.ID AND (PR.OPERATIONID =7)"},
    {"joined update of one row", [](const SqlDialect &d) {
         // PostgreSQL's UPDATE has no TOP or LIMIT, so the limit moves into a subquery that
         // repeats the same FROM and WHERE and picks the IDs allowed to change.
         return d.joinedUpdate({.table = QStringLiteral("PACKAGETOUR_RESERVATION"), .alias = QStringLiteral("PR"),
             .set = QStringLiteral("ADULT=QVR.A"), .from = QStringLiteral("PACKAGETOUR_RESERVATION PR JOIN Q QVR ON QVR.RESID = PR.ID"),
             .where = QStringLiteral("PR.ID=5"), .top = 1}); },
     u"UPDATE TOP (1) PACKAGETOUR_RESERVATION SET ADULT=QVR.A FROM PACKAGETOUR_RESERVATION PR JOIN Q QVR ON QVR.RESID = PR.ID WHERE PR.ID=5",
     u"UPDATE PACKAGETOUR_RESERVATION AS nesk_hedef SET ADULT=QVR.A FROM PACKAGETOUR_RESERVATION PR JOIN Q QVR ON QVR.RESID = PR.ID WHERE nesk_hedef.ID = PR.ID AND (PR.ID=5) AND nesk_hedef.ID IN (SELECT PR.ID FROM PACKAGETOUR_RESERVATION PR JOIN Q QVR ON QVR.RESID = PR.ID WHERE PR.ID=5 LIMIT 1)"},
};

INSTANTIATE_TEST_SUITE_P(Constructs, DialectTexts, ::testing::ValuesIn(dialectCases),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "session set-up" becomes "session_set_up". The
                             // cast is there because isalnum() is undefined for negative char
                             // values.
                             std::string name = info.param.construct;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// SQL Server sessions have no zone: the server's instant is written in the booth's present
// offset, so a server machine kept in UTC still gives the booth's wall clock.
TEST(DialectClock, IsTheBoothsWallClockOnBothEngines)
{
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    // The sign is taken off before dividing and written separately. An offset of -12600 seconds
    // gives 210 minutes, then 3 and 30, and so "-03:30".
    const int minutes = std::abs(offset) / 60;
    const QString offsetText = QString(offset < 0 ? u'-' : u'+')
        + QString::number(minutes / 60).rightJustified(2, u'0') + u':'
        + QString::number(minutes % 60).rightJustified(2, u'0');
    const SqlDialect tsql(SqlDialect::Kind::TSql);
    const SqlDialect postgres(SqlDialect::Kind::PostgreSql);
    EXPECT_EQ(tsql.currentDateTime(),
        QStringLiteral("CAST(SWITCHOFFSET(SYSDATETIMEOFFSET(), '%1') AS DATETIME)")
            .arg(offsetText));
    // The date is cut from the shifted time, not from the server's own date, which could still be
    // yesterday's just after the booth's midnight.
    EXPECT_EQ(tsql.currentDate(),
        QStringLiteral("CAST(") + tsql.currentDateTime() + QStringLiteral(" AS DATE)"));
    // These two follow the session's time zone, so PostgreSQL needs no offset in the text once the
    // session zone is set.
    EXPECT_EQ(postgres.currentDateTime(), QStringLiteral("LOCALTIMESTAMP"));
    EXPECT_EQ(postgres.currentDate(), QStringLiteral("CURRENT_DATE"));
}

} // namespace
