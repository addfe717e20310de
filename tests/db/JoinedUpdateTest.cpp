/*
 * Runs joined updates built by SqlDialect on the server and checks which rows they changed. SetUp
 * stores three sales, two of one product and one of another, and each test prepares columns on
 * them, runs one update through run() and reads both the targeted and the neighbouring rows. The
 * neighbours matter most: an update that loses its join or its condition would still change the
 * right row, but it would change the others too.
 */
#include "data/SqlDialect.h"
#include "data/SqlText.h"
#include "db/ParkFixture.h"

using namespace Qt::StringLiterals;

// The park's "UPDATE X … FROM X alias JOIN …" statements, written through SqlDialect and run
// on the server: each changes the joined rows only. Every test keeps a second sale (or row)
// that matches everything but the join's condition and checks it stays as it was.
namespace {

// Holds the three sales the tests work on and short helpers for running an update and reading
// single values back.
class JoinedUpdateTest : public ParkFixture
{
protected:
    // The base class has to be set up first, since making products and completing lines already
    // use its connection. A refused sale gives a resId below 1, and the ASSERTs then end the test
    // before an update runs with a useless id.
    void SetUp() override
    {
        ParkFixture::SetUp();
        product = makeProduct(100, 1, false, 30);
        otherProduct = makeProduct(100, 1, false, 30);
        first = complete(ticketLine(product, 2, 30)).resId;
        second = complete(ticketLine(product, 2, 30)).resId;
        third = complete(ticketLine(otherProduct, 2, 30)).resId;
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        ASSERT_GT(third, 0);
    }

    QString hint() const { return m_db.dialect().tableHint(); }
    // Only the dialect writes the statement; the tests supply its parts and never the finished
    // SQL.
    void run(const SqlDialect::JoinedUpdate &update)
    {
        m_db.execute(m_db.dialect().joinedUpdate(update));
    }
    // The column name is put into the SQL as it is, because a name cannot be bound, so pass only
    // fixed names. The id is bound.
    QVariant reservation(qint64 id, const QString &column)
    {
        return scalar(
            u"SELECT "_s + column + u" FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {id});
    }
    // Reads the UID as text, so it can be quoted into a condition or bound again; the order by
    // SORTORDER makes the choice of guest repeatable.
    QString firstGuestUid(qint64 resId)
    {
        return scalar(u"SELECT CAST(UID AS VARCHAR(40)) FROM PACKAGETOUR_RESERVATION_GUEST "
                      "WHERE RESID = ? ORDER BY SORTORDER LIMIT 1"_s,
            {resId})
            .toString();
    }

    // Sold by the first and second sale; the third belongs to otherProduct.
    qint64 product = 0;
    qint64 otherProduct = 0;
    qint64 first = 0;
    qint64 second = 0;
    qint64 third = 0;
};

TEST_F(JoinedUpdateTest, ReprintFlagIsClearedOnTheGuestsReservationOnly)
{
    // The flag is raised on both sales, so the second one shows whether the update reached too
    // far.
    m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET REPRINT_RECEIPT = 1 WHERE ID IN (?, ?)"_s,
        {first, second});
    run({.table = u"PACKAGETOUR_RESERVATION"_s,
        .alias = u"PR"_s,
        .set = u"REPRINT_RECEIPT = 0"_s,
        .from = u"PACKAGETOUR_RESERVATION PR INNER JOIN PACKAGETOUR_RESERVATION_GUEST PRG"_s
            + hint() + u" ON PR.ID = PRG.RESID"_s,
        .where = u"PRG.UID = "_s + QuotedStr(firstGuestUid(first))});
    EXPECT_EQ(reservation(first, u"REPRINT_RECEIPT"_s).toInt(), 0);
    EXPECT_EQ(reservation(second, u"REPRINT_RECEIPT"_s).toInt(), 1);
}

TEST_F(JoinedUpdateTest, AdultChildRecountChangesTheNamedReservationOnly)
{
    // One guest of each of the two sales becomes a child. Both now hold one adult and one child,
    // while their reservations still say 2 and 0.
    m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET TYPE = 'CHILD' "
                 "WHERE UID IN (CAST(? AS UUID), CAST(? AS UUID))"_s,
        {firstGuestUid(first), firstGuestUid(second)});
    // The subquery counts the guests of every reservation, so only the condition on PR.ID keeps
    // the second one from being corrected as well.
    run({.table = u"PACKAGETOUR_RESERVATION"_s,
        .alias = u"PR"_s,
        .set = u"ADULT = QVR.TYETISKIN, CHILD = QVR.TCOCUK"_s,
        .from = u"PACKAGETOUR_RESERVATION PR INNER JOIN (SELECT RESID, "
                "SUM(CASE WHEN TYPE = 'ADULT' THEN 1 ELSE 0 END) AS TYETISKIN, "
                "SUM(CASE WHEN TYPE = 'CHILD' THEN 1 ELSE 0 END) AS TCOCUK "
                "FROM PACKAGETOUR_RESERVATION_GUEST"_s
            + hint() + u" GROUP BY RESID) QVR ON QVR.RESID = PR.ID"_s,
        .where = u"PR.ID = "_s + QString::number(first),
        .top = 1});
    EXPECT_EQ(reservation(first, u"ADULT"_s).toInt(), 1);
    EXPECT_EQ(reservation(first, u"CHILD"_s).toInt(), 1);
    // Its guest changed too, but it was not named: its counts stay as stored.
    EXPECT_EQ(reservation(second, u"ADULT"_s).toInt(), 2);
    EXPECT_EQ(reservation(second, u"CHILD"_s).toInt(), 0);
}

TEST_F(JoinedUpdateTest, BulkChangeTouchesUnusedTicketsOfTheProductOnly)
{
    // One guest of the second sale gets a turnstile pass and so counts as used, while the other
    // guest of that sale stays unused.
    const qint64 used
        = scalar(u"SELECT MIN(ID) FROM PACKAGETOUR_RESERVATION_GUEST WHERE RESID = ?"_s, {second})
              .toLongLong();
    m_db.execute(u"INSERT INTO PACKAGETOUR_RESERVATION_GUEST_PASSLOG (RESGUESTID, TURNSTILENO) "
                 "VALUES (?, 3)"_s,
        {used});
    // The outer join keeps guests without a pass, and PL.ID IS NULL then picks just those; an
    // inner join would find none of them. A missing ISDELETED is read as 0, otherwise rows with
    // NULL there would drop out.
    run({.table = u"PACKAGETOUR_RESERVATION_GUEST"_s,
        .alias = u"PRG"_s,
        .set = u"LASTUPDATE = "_s + m_db.dialect().currentDateTime()
            + u", LASTUPUSERID = 4, VALIDEND = '2031-01-02'"_s,
        .from = u"PACKAGETOUR_RESERVATION PR"_s + hint()
            + u" INNER JOIN PACKAGETOUR_RESERVATION_GUEST PRG"_s + hint()
            + u" ON PR.ID = PRG.RESID LEFT OUTER JOIN PACKAGETOUR_RESERVATION_GUEST_PASSLOG PL"_s
            + hint() + u" ON PL.RESGUESTID = PRG.ID"_s,
        .where = u"PR.PACKAGETOURID = "_s + QString::number(product) + u" AND PL.ID IS NULL AND "_s
            + m_db.dialect().isNull(u"PRG.ISDELETED"_s, u"0"_s) + u" = 0 AND "_s
            + m_db.dialect().isNull(u"PR.ISDELETED"_s, u"0"_s) + u" = 0"_s});
    // Recognises changed rows by the two values the update wrote, and the caller adds which guests
    // to look at.
    const auto changed = [this](const QString &condition, const QVariantList &parameters) {
        return scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST WHERE "_s + condition
                + u" AND VALIDEND = '2031-01-02' AND LASTUPUSERID = 4"_s,
            parameters)
            .toLongLong();
    };
    // Of the six guests three change: both of the first sale and the unused one of the second. The
    // used ticket and the other product's sale stay.
    EXPECT_EQ(changed(u"RESID = ?"_s, {first}), 2);
    EXPECT_EQ(changed(u"RESID = ? AND ID <> ?"_s, {second, used}), 1);
    EXPECT_EQ(changed(u"ID = ?"_s, {used}), 0);
    EXPECT_EQ(changed(u"RESID = ?"_s, {third}), 0);
}

TEST_F(JoinedUpdateTest, InstalmentGoesToTheBasketProfilesOfTheOperationOnly)
{
    // The first sale's id serves as the shared operation number, so the first parameter is the
    // value and the other two are the rows. The third sale gets an operation of its own.
    m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ? WHERE ID IN (?, ?)"_s,
        {first, first, second});
    m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ID WHERE ID = ?"_s, {third});
    // Follows the reservation to its basket profile, the same link the update joins on.
    const auto instalment = [this](qint64 resId) {
        return scalar(
            u"SELECT BP.INSTALLMENT FROM BASKET_PROFILE BP JOIN PACKAGETOUR_RESERVATION PR "
            "ON PR.BASKETPROFILEID = BP.ID WHERE PR.ID = ?"_s,
            {resId});
    };
    run({.table = u"BASKET_PROFILE"_s,
        .alias = u"BP"_s,
        .set = u"INSTALLMENT = 6"_s,
        .from = u"BASKET_PROFILE BP INNER JOIN PACKAGETOUR_RESERVATION PR"_s + hint()
            + u" ON BP.ID = PR.BASKETPROFILEID"_s,
        .where = u"PR.OPERATIONID = "_s + QString::number(first)});
    EXPECT_EQ(instalment(first).toInt(), 6);
    EXPECT_EQ(instalment(second).toInt(), 6);
    // The instalment was never set here, so NULL proves that the profile was not touched.
    EXPECT_TRUE(instalment(third).isNull());
}

TEST_F(JoinedUpdateTest, CashierClosingTakesTheChosenUsersDayOnly)
{
    // A day of its own, so that no other test's closing is in the way.
    const QDate closingDay(2020, 2, 2);
    // User 4 sells for 60 in cash and user 3 for 60 by card on the same day, so the two cannot be
    // mistaken for each other in the totals.
    m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = 60, PAYMENTCARD = 0, "
                 "CREATORID = 4, SALECHANNEL = 1, CREATIONDATE = ? WHERE ID = ?"_s,
        {closingDay, first});
    m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = 0, PAYMENTCARD = 60, "
                 "CREATORID = 3, SALECHANNEL = 1, CREATIONDATE = ? WHERE ID = ?"_s,
        {closingDay, second});
    // Inserts a closing without totals, so ZCASH and ZCREDIT stay NULL until an update fills them.
    const auto closing = [this](int user, const QDate &day) {
        return scalar(
            u"INSERT INTO PACKAGETOUR_CASHIER_CLOSE (PORTALID, TANSACTIONDATE, CREATORID) "
            "VALUES (282, ?, ?) RETURNING ID"_s,
            {day, user})
            .toLongLong();
    };
    const qint64 chosen = closing(4, closingDay);
    // User 3 has sales on this day too, so this row would satisfy the join and is held back only
    // by the condition on the user.
    const qint64 otherUser = closing(3, closingDay);
    const qint64 otherDay = closing(4, closingDay.addDays(-1));
    // The same expression serves in the join and in the condition, so both compare the closing's
    // day without its time.
    const QString day = u"CAST(PCC.TANSACTIONDATE AS DATE)"_s;
    // The subquery sums the sales per portal, user and day, and the join needs all three to agree
    // before a closing receives its totals.
    run({.table = u"PACKAGETOUR_CASHIER_CLOSE"_s,
        .alias = u"PCC"_s,
        .set = u"ZCASH = QVR.Nakit, ZCREDIT = QVR.KrediKarti"_s,
        .from = u"PACKAGETOUR_CASHIER_CLOSE PCC INNER JOIN (SELECT PORTALID, KullaniciId, "
                "SatisTarihi AS TARIH, SUM(SI.Nakit) AS Nakit, SUM(SI.KKarti) AS KrediKarti "
                "FROM VW_TOUR_SALES_KASA SI WHERE SI.PORTALID = 282 "
                "GROUP BY PORTALID, KullaniciId, SatisTarihi) QVR ON PCC.PORTALID = QVR.PORTALID "
                "AND PCC.CREATORID = QVR.KullaniciId AND "_s
            + day + u" = QVR.TARIH"_s,
        .where = u"PCC.CREATORID = 4 AND "_s + day + u" = "_s + SqlDateLiteral(closingDay)});
    const auto z = [this](qint64 id, const QString &column) {
        return scalar(
            u"SELECT "_s + column + u" FROM PACKAGETOUR_CASHIER_CLOSE WHERE ID = ?"_s, {id});
    };
    const double expected
        = scalar(u"SELECT SUM(Nakit) FROM VW_TOUR_SALES_KASA WHERE KullaniciId = 4 "
                 "AND SatisTarihi = ?"_s,
            {closingDay})
              .toDouble();
    // Guards the next comparison: if the view returned nothing, both sides would read as 0 and
    // agree by accident.
    EXPECT_DOUBLE_EQ(expected, 60.0);
    EXPECT_DOUBLE_EQ(z(chosen, u"ZCASH"_s).toDouble(), expected);
    EXPECT_TRUE(z(otherUser, u"ZCASH"_s).isNull());
    EXPECT_TRUE(z(otherUser, u"ZCREDIT"_s).isNull());
    EXPECT_TRUE(z(otherDay, u"ZCASH"_s).isNull());
}

} // namespace
