/*
 * Streams rows from one PostgreSQL connection straight into another with a pair of COPY
 * statements. The fixture opens a source and a target and gives the target a temporary table; the
 * tests then compare what arrived with what was generated, or make one side fail and look at the
 * state left behind.
 */
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/PostgresCopy.h"
#include "data/Transaction.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PostgresCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        from.setConnectionString(TestDatabases::instance().parkConnectionString());
        to.setConnectionString(TestDatabases::instance().erpConnectionString());
        // A temporary table belongs to its session, so it can be read only through the same
        // connection. NOT NULL on N is what lets a case below make the target refuse a row.
        to.execute(u"CREATE TEMPORARY TABLE COPY_PROBE (N INTEGER NOT NULL, TXT VARCHAR(20))"_s);
    }

    qint64 rowsIn() { return scalar(u"SELECT COUNT(*) FROM COPY_PROBE"_s).toLongLong(); }
    QVariant scalar(const QString &sql)
    {
        QSqlQuery query = to.execute(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    Connection from {u"copyFrom"_s};
    Connection to {u"copyTo"_s};
};

TEST_F(PostgresCopyTest, MovesTheRowsAsTheyAre)
{
    ASSERT_TRUE(PostgresCopy::available(from, to));
    // Even numbers get a text and odd ones NULL, as the CASE has no ELSE: 500 of each. Backslash,
    // tab and NULL are the values COPY's text format has to escape, so they show whether the
    // stream passes through unaltered.
    const qint64 moved = PostgresCopy::stream(from,
        u"COPY (SELECT g, CASE WHEN g % 2 = 0 THEN 'Çift \\ ''ğ''' || E'\\t' END "
        "FROM generate_series(1, 1000) AS g) TO STDOUT"_s,
        to, u"COPY COPY_PROBE (N, TXT) FROM STDIN"_s);

    EXPECT_EQ(moved, 1000);
    EXPECT_EQ(rowsIn(), 1000);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM COPY_PROBE WHERE TXT IS NULL"_s).toInt(), 500);
    EXPECT_EQ(scalar(u"SELECT MIN(TXT) FROM COPY_PROBE"_s).toString(), u"Çift \\ 'ğ'\t"_s);
}

// Whichever side fails, and wherever, the copy is refused with the server's text, nothing
// arrives, and both connections take the next statement.
TEST_F(PostgresCopyTest, AFailureOnEitherSideMovesNothingAndLeavesBothConnectionsUsable)
{
    // The midway cases break after good rows have gone before: 10 / (500 - g) fails at g = 500,
    // and the NULL comes at g = 700.
    const struct
    {
        const char *name;
        QString copyOut;
        QString copyIn;
        QString message;
    } cases[] = {
        {"source refuses at start", u"COPY (SELECT * FROM NO_SUCH_VIEW) TO STDOUT"_s,
            u"COPY COPY_PROBE (N) FROM STDIN"_s, u"no_such_view"_s},
        {"source fails midway", u"COPY (SELECT 10 / (500 - g) FROM generate_series(1, 900) g) "
                                "TO STDOUT"_s,
            u"COPY COPY_PROBE (N) FROM STDIN"_s, u"division by zero"_s},
        {"target refuses at start", u"COPY (SELECT 1) TO STDOUT"_s,
            u"COPY NO_SUCH_TABLE (N) FROM STDIN"_s, u"no_such_table"_s},
        {"target refuses a row", u"COPY (SELECT CASE WHEN g = 700 THEN NULL ELSE g END "
                                 "FROM generate_series(1, 900) g) TO STDOUT"_s,
            u"COPY COPY_PROBE (N) FROM STDIN"_s, u"null value"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Left without a commit, the transaction rolls back at the end of this block. The
            // count has to wait until then, because PostgreSQL refuses further statements in a
            // failed transaction.
            Transaction transaction(to);
            try {
                PostgresCopy::stream(from, c.copyOut, to, c.copyIn);
                ADD_FAILURE() << "the copy reported success";
            } catch (const DbError &e) {
                EXPECT_EQ(e.kind(), DbError::Kind::Statement);
                // PostgreSQL folds unquoted names to lower case in its messages.
                EXPECT_TRUE(e.text().contains(c.message, Qt::CaseInsensitive))
                    << e.text().toStdString();
            }
        }
        EXPECT_EQ(rowsIn(), 0);
        // The count above has used the target; this does the same for the source.
        QSqlQuery probe = from.execute(u"SELECT 1"_s);
        EXPECT_TRUE(probe.next());
    }
}

} // namespace
