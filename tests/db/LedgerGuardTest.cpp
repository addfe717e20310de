// The park database refuses at the commit any transaction that leaves an operation it touched
// out of balance: cash + card + open account = the rows' totals + the refunds paid back.
#include "data/DbError.h"
#include "data/Transaction.h"
#include "db/ParkFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString Refusal = u"İşlemin ödemeleri satılan ve iade edilen tutarla uyuşmuyor"_s;

class LedgerGuardTest : public ParkFixture
{
protected:
    // An operation of two rows: two adults at 100 and one at 50, paid 200 in cash and 50 by
    // card.
    void SetUp() override
    {
        ParkFixture::SetUp();
        product = makeProduct(100);
        newOperation();
    }

    void newOperation()
    {
        operation
            = storeSale({ticketLine(product, 2, 100), ticketLine(product, 1, 50)}, 200, 50, 0);
        second = scalar(
            u"SELECT MAX(ID) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s, {operation})
                     .toLongLong();
    }

    // What the operation's rows and refunds hold, to see that a refused change left nothing.
    QString ledger(qint64 op)
    {
        return scalar(u"SELECT CONCAT(SUM(COALESCE(PAYMENTCASH, 0)), '/',"
                      " SUM(COALESCE(PAYMENTCARD, 0)), '/', SUM(TOTAL), '/', COUNT(*), '/',"
                      " (SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_REFUND F"
                      "  JOIN PACKAGETOUR_RESERVATION X ON X.ID = F.RESID"
                      "  WHERE X.OPERATIONID = ?))"
                      " FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s,
            {op, op})
            .toString();
    }

    // Runs the change in one transaction; the refusal's text, empty when it committed.
    QString change(const std::function<void()> &work)
    {
        try {
            Transaction transaction(m_db);
            work();
            transaction.commit();
        } catch (const DbError &e) {
            return e.text();
        }
        return {};
    }

    void sql(const QString &statement, const QVariantList &parameters = {})
    {
        m_db.execute(statement, parameters).finish();
    }

    qint64 product = 0;
    qint64 operation = 0;
    qint64 second = 0;
};

TEST_F(LedgerGuardTest, ATransactionLeavingAnOperationOutOfBalanceIsRefusedWhole)
{
    const struct
    {
        const char *name;
        std::function<void()> work;
        bool refused;
    } cases[] = {
        {"cash raised alone",
            [this] {
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = PAYMENTCASH + 10"
                    " WHERE ID = ?"_s,
                    {operation});
            },
            true},
        {"a row's total lowered alone",
            [this] {
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET TOTAL = TOTAL - 50 WHERE ID = ?"_s,
                    {second});
            },
            true},
        {"a refund recorded while the total stays",
            [this] {
                sql(u"INSERT INTO PACKAGETOUR_RESERVATION_REFUND (PORTALID, RESID, RESGUESTID,"
                    " AMOUNT, REASON, USERID) SELECT 282, G.RESID, G.ID, 50, 'x', 4"
                    " FROM PACKAGETOUR_RESERVATION_GUEST G WHERE G.RESID = ?"_s,
                    {second});
            },
            true},
        {"a row moved out of its operation",
            [this] {
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = NULL WHERE ID = ?"_s,
                    {second});
            },
            true},
        {"a reservation added to the operation without its payment",
            [this] {
                const Completion done = complete(ticketLine(product, 1, 100));
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ?, PAYMENTCASH = NULL"
                    " WHERE ID = ?"_s,
                    {operation, done.resId});
            },
            true},
        {"the total and the cash raised together",
            [this] {
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET TOTAL = TOTAL + 10 WHERE ID = ?"_s,
                    {second});
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = PAYMENTCASH + 10"
                    " WHERE ID = ?"_s,
                    {operation});
            },
            false},
        {"out of balance in between, in balance at the commit",
            [this] {
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCARD = 0 WHERE ID = ?"_s,
                    {operation});
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = 250 WHERE ID = ?"_s,
                    {operation});
            },
            false},
        {"less than half a kuruş off",
            [this] {
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = PAYMENTCASH + 0.004"
                    " WHERE ID = ?"_s,
                    {operation});
            },
            false},
        {"half a kuruş off",
            [this] {
                sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = PAYMENTCASH + 0.005"
                    " WHERE ID = ?"_s,
                    {operation});
            },
            true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newOperation();
        const QString before = ledger(operation);
        const QString refusal = change([&] { c.work(); });
        if (c.refused) {
            EXPECT_TRUE(refusal.startsWith(Refusal)) << refusal.toStdString();
            EXPECT_EQ(ledger(operation).toStdString(), before.toStdString());
        } else {
            EXPECT_EQ(refusal, QString());
            EXPECT_TRUE(
                scalar(u"SELECT COUNT(*) FROM portal_ledger_difference(?)"_s, {operation}).toInt()
                == 0);
        }
    }
}

// The booth's refund lowers the total by what it records as paid back: the operation stays in
// balance, down to a reservation refunded whole.
TEST_F(LedgerGuardTest, TheRefundProcedureKeepsTheOperationInBalance)
{
    const QString message = refund({}, second, u"Yağmur"_s);
    EXPECT_TRUE(message.startsWith(u"1 adet bilet/kart iade edildi."_s)) << message.toStdString();
    EXPECT_EQ(
        scalar(u"SELECT TOTAL FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {second}).toDouble(),
        0.0);
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) FROM portal_ledger_difference(?)"_s, {operation}).toInt(), 0);
}

// Old rows of a migrated park may not add up; only what a transaction touches is checked, so a
// day's work goes on beside them, and a change of an old row that moves no money passes too.
TEST_F(LedgerGuardTest, AnOperationNotTouchedIsNeverChecked)
{
    const qint64 old = storeSale({ticketLine(product, 1, 100)}, 100, 0, 0);
    {
        Transaction migration(m_db);
        // Loaded as a replica is: without the park's triggers.
        sql(u"SET LOCAL session_replication_role = replica"_s);
        sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = 90 WHERE ID = ?"_s, {old});
        migration.commit();
    }
    ASSERT_EQ(scalar(u"SELECT COUNT(*) FROM portal_ledger_difference(?)"_s, {old}).toInt(), 1);

    EXPECT_EQ(change([&] {
        sql(u"UPDATE PACKAGETOUR_RESERVATION SET TOTAL = TOTAL + 10 WHERE ID = ?"_s, {second});
        sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = PAYMENTCASH + 10 WHERE ID = ?"_s,
            {operation});
    }),
        QString());
    EXPECT_EQ(change([&] {
        sql(u"UPDATE PACKAGETOUR_RESERVATION SET PROMOCODE = 'ESKI' WHERE ID = ?"_s, {old});
    }),
        QString());
    EXPECT_TRUE(change([&] {
        sql(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCARD = 5 WHERE ID = ?"_s, {old});
    }).startsWith(Refusal));
}

} // namespace
