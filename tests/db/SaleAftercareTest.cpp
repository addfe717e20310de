/*
 * Checks what the park database does after a sale: the receipt list, refunds and the cashier's
 * closing. The first two tests make their own products, store a sale through the fixture and then
 * use the operation id it returns, which is also the id of the first reservation row. The closing
 * test writes a closing row directly and compares the derived columns with the booth sales of the
 * day. Within each test the order of steps matters, because later checks build on the rows that
 * earlier ones changed.
 */
#include "data/DbError.h"
#include "data/Transaction.h"
#include "db/ParkFixture.h"

using namespace Qt::StringLiterals;

namespace {

using SaleAftercareTest = ParkFixture;

TEST_F(SaleAftercareTest, ReceiptListGroupsLinesAndSharesThePayments)
{
    // The second argument is the PLU and the third marks a card, so the sale mixes two tickets of
    // PLU 1, a card of PLU 2 and a session of PLU 3.
    const qint64 ticket = makeProduct(100, 1, false, 30);
    const qint64 cheap = makeProduct(100, 1, false, 8);
    const qint64 card = makeProduct(100, 2, true, 500);
    const qint64 session = makeProduct(100, 3, false, 20);
    SaleLine tickets = ticketLine(ticket, 2, 30);
    SaleLine cheapTickets = ticketLine(cheap, 1, 8);
    SaleLine cards = ticketLine(card, 1, 500);
    SaleLine sessions = ticketLine(session, 2, 20);
    SaleLine free = ticketLine(ticket, 1, 0);
    // The payments must cover the lines exactly: 60 + 8 + 500 + 40 + 0 = 608 = 340 cash + 268
    // card.
    const qint64 operation = storeSale({tickets, cheapTickets, cards, sessions, free}, 340, 268, 0);

    auto list = open(
        m_db.dialect().procedureCall(u"SP_RES_LIST_RECEIPT"_s, {u"OPERATIONID"_s}), {operation});
    // The rows are expected in the order the lines were sold, with MIKTAR times FIYAT giving
    // TUTAR. The two tickets of PLU 1 at different prices stay separate rows, and so does the free
    // one.
    const struct
    {
        int plu, miktar;
        double fiyat, tutar;
        int grup;
    } expected[] = {{1, 2, 30, 60, 3}, {1, 1, 8, 8, 4}, {2, 1, 500, 500, 1}, {3, 2, 20, 40, 4},
        {1, 1, 0, 0, 0}};
    ASSERT_EQ(list->recordCount(), 5);
    double cash = 0, cardShare = 0;
    for (const auto &e : expected) {
        EXPECT_EQ(list->value(u"PLU"_s).toInt(), e.plu);
        EXPECT_EQ(list->value(u"MIKTAR"_s).toInt(), e.miktar);
        EXPECT_DOUBLE_EQ(list->value(u"FIYAT"_s).toDouble(), e.fiyat);
        EXPECT_DOUBLE_EQ(list->value(u"TUTAR"_s).toDouble(), e.tutar);
        EXPECT_EQ(list->value(u"GRUP"_s).toInt(), e.grup);
        EXPECT_EQ(list->value(u"BOOTHNO"_s).toInt(), 12);
        // How a line is split between cash and card is left open; the two parts only have to add
        // up to the amount of the line. The sums after the loop then check that nothing of either
        // payment is lost or counted twice.
        EXPECT_NEAR(list->value(u"PAYCASH"_s).toDouble() + list->value(u"PAYCARD"_s).toDouble(),
            e.tutar, 1e-9);
        cash += list->value(u"PAYCASH"_s).toDouble();
        cardShare += list->value(u"PAYCARD"_s).toDouble();
        list->next();
    }
    EXPECT_NEAR(cash, 340, 1e-9);
    EXPECT_NEAR(cardShare, 268, 1e-9);

    // At a booth whose register takes whole lines every ticket line is sent as it is.
    SaleLine atAquapark = ticketLine(ticket, 1, 30);
    // Only the booth number sets this apart from booth 12 as far as the product and unit price go;
    // there the 30 TRY line got group 3, here it gets 2.
    atAquapark.boothNo = u"40"_s;
    const qint64 other = storeSale({atAquapark}, 30, 0, 0);
    EXPECT_EQ(
        scalar(u"SELECT GRUP FROM sp_res_list_receipt(operationid => ?)"_s, {other}).toInt(), 2);
}

TEST_F(SaleAftercareTest, RefundDecidesMarksAndSaysWhatItDid)
{
    const qint64 product = makeProduct(10, 1, false, 45.5);
    const qint64 operation = storeSale({ticketLine(product, 3, 45.5)}, 136.5, 0, 0);
    // Ordered by ID so that the first two guests can be told apart: one is refunded, the second is
    // marked as used, and the third stays untouched until the whole row is cancelled.
    auto guests = open(
        u"SELECT ID FROM PACKAGETOUR_RESERVATION_GUEST WHERE RESID = ? ORDER BY ID"_s, {operation});
    ASSERT_EQ(guests->recordCount(), 3);
    const qint64 first = guests->value(0).toLongLong();
    guests->next();
    const qint64 used = guests->value(0).toLongLong();
    // A row in the pass log is what makes a ticket count as used.
    m_db.execute(u"INSERT INTO PACKAGETOUR_RESERVATION_GUEST_PASSLOG (RESGUESTID, TURNSTILENO) "
                 "VALUES (?, 3)"_s,
        {used});

    // A reason of blanks counts as no reason. This and the next three calls must be refused
    // without writing a refund row, which the count after them verifies.
    EXPECT_EQ(refund(first, {}, u"  "_s), u"İade nedeni yazılmadan iade yapılamaz."_s);
    EXPECT_EQ(refund(first, {}, u"Yağmur"_s, 99999), u"İade yapan kullanıcı tanımlı değil."_s);
    EXPECT_EQ(refund(987654321, {}, u"Yağmur"_s), u"İade edilecek bilet veya kart bulunamadı."_s);
    EXPECT_EQ(refund(used, {}, u"Yağmur"_s), u"Kullanılmış bilet veya kart iade edilemez."_s);
    EXPECT_EQ(count(u"PACKAGETOUR_RESERVATION_REFUND"_s, u"RESID = %1"_s.arg(operation)), 0);

    EXPECT_EQ(
        refund(first, {}, u"Yağmur"_s), u"1 adet bilet/kart iade edildi. İade tutarı: 45,50 TL"_s);
    // The first refund has already marked this guest, so repeating it must not pay the amount out
    // again.
    EXPECT_EQ(refund(first, {}, u"Yağmur"_s), u"Bu bilet veya kart daha önce iade edilmiş."_s);
    auto guest
        = open(u"SELECT ISDELETED, ISDISABLED, DISABLE_REASON FROM PACKAGETOUR_RESERVATION_GUEST "
               "WHERE ID = ?"_s,
            {first});
    // The refunded guest stays in the table, marked as deleted and disabled with the reason kept,
    // so the row can still be read by its ID.
    EXPECT_EQ(guest->value(0).toInt(), 1);
    EXPECT_EQ(guest->value(1).toInt(), 1);
    EXPECT_EQ(guest->value(2).toString(), u"Yağmur"_s);
    auto reservation
        = open(u"SELECT ADULT, TOTAL, RESSTATEID FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
            {operation});
    // One of three guests is gone: 2 adults remain and the total falls from 136.5 to 2 * 45.5 =
    // 91, while the reservation itself keeps state 0.
    EXPECT_EQ(reservation->value(0).toInt(), 2);
    EXPECT_DOUBLE_EQ(reservation->value(1).toDouble(), 91);
    EXPECT_EQ(reservation->value(2).toInt(), 0);
    // The refund also lowers the reservation count of the product, from 3 to 2.
    EXPECT_EQ(scalar(u"SELECT RESCOUNT FROM PACKAGETOUR WHERE ID = ?"_s, {product}).toInt(), 2);
    // The cash view must show the refund as well, so its sum for this reservation drops to 91.
    EXPECT_DOUBLE_EQ(
        scalar(u"SELECT SUM(Nakit) FROM VW_TOUR_SALES_KASA WHERE RESID = ?"_s, {operation})
            .toDouble(),
        136.5 - 45.5);

    // A whole reservation row with a used ticket is refused; without it, it is cancelled.
    EXPECT_EQ(refund({}, operation, u"Kapanış"_s), u"Kullanılmış bilet veya kart iade edilemez."_s);
    m_db.execute(
        u"DELETE FROM PACKAGETOUR_RESERVATION_GUEST_PASSLOG WHERE RESGUESTID = ?"_s, {used});
    // Only the two remaining guests are counted and paid back; the one refunded earlier is not
    // included again.
    EXPECT_EQ(refund({}, operation, u"Kapanış"_s),
        u"2 adet bilet/kart iade edildi. İade tutarı: 91,00 TL"_s);
    // With no guest left the reservation moves from state 0 to 2, and the ticket list view no
    // longer shows its guests.
    EXPECT_EQ(scalar(u"SELECT RESSTATEID FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {operation})
                  .toInt(),
        2);
    EXPECT_EQ(count(u"VW_TOURTICKETLIST"_s, u"RESID = %1"_s.arg(operation)), 0);
}

TEST_F(ParkFixture, CashierClosingDerivesItsTotalsInTheDatabase)
{
    // SUBTOTAL and CASHDIFF are given as 9999 on purpose: the database must replace both with its
    // own results.
    m_db.execute(
        u"INSERT INTO PACKAGETOUR_CASHIER_CLOSE (PORTALID, TANSACTIONDATE, CREATORID, BOOTHNO, "
        "CREDIT, ADVANCE, B200, B050, B001, K050, K005, A001, A002, SUBTOTAL, CASHDIFF) "
        "VALUES (282, CURRENT_DATE, 3, 12, 500, 100, 3, 1, 4, 3, 1, 150, 50.5, 9999, 9999)"_s);
    const QString row = u"SELECT * FROM PACKAGETOUR_CASHIER_CLOSE WHERE CREATORID = 3 AND "
                        "TANSACTIONDATE = CURRENT_DATE"_s;
    auto before = open(row);
    // SUBTOTAL adds the A columns, 150 + 50.5. CASHTOTAL adds the counted money: 3 * 200 + 1 * 50
    // + 4 * 1 + 3 * 0.50 + 1 * 0.05 = 655.55.
    EXPECT_DOUBLE_EQ(before->value(u"SUBTOTAL"_s).toDouble(), 200.5);
    EXPECT_DOUBLE_EQ(before->value(u"CASHTOTAL"_s).toDouble(), 655.55);
    // Until the Z amounts are known the difference and the Z total are null, not 0.
    EXPECT_TRUE(before->value(u"CASHDIFF"_s).isNull());
    EXPECT_TRUE(before->value(u"ZTOTAL"_s).isNull());

    // "Hesapla": the Z amounts from the day's booth sales, as the closing window writes them.
    m_db.execute(
        u"UPDATE PACKAGETOUR_CASHIER_CLOSE SET ZCASH = Nakit, ZCREDIT = KrediKarti "
        "FROM PACKAGETOUR_CASHIER_CLOSE PCC INNER JOIN (SELECT PORTALID, KullaniciId, "
        "SatisTarihi AS TARIH, SUM(SI.Nakit) AS Nakit, SUM(SI.KKarti) AS KrediKarti "
        "FROM VW_TOUR_SALES_KASA SI WHERE SI.PORTALID = 282 GROUP BY PORTALID, KullaniciId, "
        "SatisTarihi) QVR ON PCC.PORTALID = QVR.PORTALID AND PCC.CREATORID = QVR.KullaniciId "
        "AND CAST(PCC.TANSACTIONDATE AS DATE) = QVR.TARIH WHERE PCC.CREATORID = 3 AND "
        "CAST(PCC.TANSACTIONDATE AS DATE) = CURRENT_DATE AND "
        "PACKAGETOUR_CASHIER_CLOSE.ID = PCC.ID"_s);
    // The expected amounts are read from the same view, so the test does not depend on how much
    // was sold today. It does need a sale of cashier 3 today, because the inner join above updates
    // nothing without one.
    const double zCash = scalar(u"SELECT COALESCE(SUM(Nakit), 0) FROM VW_TOUR_SALES_KASA WHERE "
                                "KullaniciId = 3 AND SatisTarihi = CURRENT_DATE"_s)
                             .toDouble();
    const double zCard = scalar(u"SELECT COALESCE(SUM(KKarti), 0) FROM VW_TOUR_SALES_KASA WHERE "
                                "KullaniciId = 3 AND SatisTarihi = CURRENT_DATE"_s)
                             .toDouble();
    auto after = open(row);
    EXPECT_NEAR(after->value(u"ZCASH"_s).toDouble(), zCash, 1e-6);
    EXPECT_NEAR(after->value(u"ZTOTAL"_s).toDouble(), zCash + zCard, 1e-6);
    // Counted cash plus the A amounts, less the advance of 100, gives 756.05 to compare with the Z
    // cash.
    EXPECT_NEAR(after->value(u"CASHDIFF"_s).toDouble(), 655.55 + 200.5 - 100 - zCash, 1e-6);
    EXPECT_NEAR(after->value(u"CREDITDIFF"_s).toDouble(), 500 - zCard, 1e-6);
    EXPECT_NEAR(after->value(u"CASHCREDITDIFF"_s).toDouble(),
        655.55 + 200.5 - 100 - zCash + 500 - zCard, 1e-6);

    // The first closing was dated with the bare day and this one carries a time, yet both count as
    // the same day and the second is refused.
    EXPECT_THROW(m_db.execute(u"INSERT INTO PACKAGETOUR_CASHIER_CLOSE (PORTALID, TANSACTIONDATE, "
                              "CREATORID) VALUES (282, LOCALTIMESTAMP, 3)"_s),
        DbError)
        << "a second closing of the same cashier and day";
}

} // namespace
