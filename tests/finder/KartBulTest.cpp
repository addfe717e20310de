/*
 * Tests the ticket and card lists of KartBul against the demo database: the page limit, user
 * filters, the own-sales restriction, the channel check and the accessors for the focused row. A
 * test builds a KartBul on the fixture's state, fills the lists through FormShow or a search, and
 * compares the open record sets with figures that scalar reads straight from the views. State the
 * page depends on, such as FUserId, FNeskUrunFarkli or FAdminLevel, is set before the object is
 * built. Texts shown to the user collect in booth.prompt.messages, where the tests read them.
 */
#include "data/NeskError.h"
#include "finder/FilterCriteria.h"
#include "finder/FilterItems.h"
#include "finder/FinderFixture.h"

using namespace Qt::StringLiterals;

namespace {

class KartBulTest : public FinderFixture
{
protected:
    // Every value of a column among the list's rows.
    static QSet<QString> column(const FinderList &list, const QString &field)
    {
        // A set folds duplicates, so comparing it with a one-element set checks two things at
        // once: no row holds another value, and there is at least one row, since an empty list
        // gives an empty set.
        QSet<QString> values;
        const int index = list.set.fieldIndex(field);
        for (int row = 0; row < list.set.recordCount(); ++row)
            values << list.set.valueAt(row, index).toString();
        return values;
    }
};

TEST_F(KartBulTest, ListsReadTheNewest100RowsUntilAFilterIsSet)
{
    KartBul bul(state());
    bul.FormShow();
    const qint64 tickets = scalar(u"SELECT COUNT(*) FROM VW_TOURTICKETLIST"_s).toLongLong();
    // With 100 tickets or fewer a limited read could not be told from a full one, so the test
    // stops here instead of passing for the wrong reason.
    ASSERT_GT(tickets, 100) << "the demo park has fewer tickets than one page";
    EXPECT_EQ(bul.tBilet2.set.recordCount(), 100);
    // The card list may be shorter than a page: 60 cards would give 60 rows, 250 cards 100.
    EXPECT_EQ(bul.tKart2.set.recordCount(),
        std::min<qint64>(100, scalar(u"SELECT COUNT(*) FROM VW_TOURCARDLIST"_s).toLongLong()));
    // The freshly opened list stands on its first row, so the highest RESID there shows that the
    // newest rows come first.
    EXPECT_EQ(bul.tBilet2.set.value(u"RESID"_s).toLongLong(),
        scalar(u"SELECT MAX(RESID) FROM VW_TOURTICKETLIST"_s).toLongLong());

    // A filter that keeps more than a page: every matching row, no limit.
    const qint64 adults
        = scalar(u"SELECT COUNT(*) FROM VW_TOURTICKETLIST WHERE TYPE = 'ADULT'"_s).toLongLong();
    ASSERT_GT(adults, 100);
    ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet,
        andOf({FilterCondition {
            u"TYPE"_s, ColumnKind::Text, FilterOperator::Equal, {u"ADULT"_s}, {}}})));
    // eTop carries the row limit as text: empty while a filter is set, "100" again once the filter
    // is cleared.
    EXPECT_EQ(bul.tBilet2.set.eTop, QString());
    EXPECT_EQ(bul.tBilet2.set.recordCount(), adults);
    EXPECT_EQ(column(bul.tBilet2, u"TYPE"_s), QSet<QString> {u"ADULT"_s});

    // Cleared: one page again.
    ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet, FilterList {}));
    EXPECT_EQ(bul.tBilet2.set.eTop, u"100"_s);
    EXPECT_EQ(bul.tBilet2.set.recordCount(), 100);
    // The card list was not touched by the ticket grid's filter.
    EXPECT_EQ(bul.tKart2.set.eFilterUser, QString());
}

TEST_F(KartBulTest, AnUnchangedFilterDoesNotReopenTheList)
{
    KartBul bul(state());
    bul.FormShow();
    const FilterList filter
        = andOf({item(u"TYPE"_s, ColumnKind::Text, FilterOperator::Equal, {u"CHILD"_s})});
    ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet, filter));
    int opens = 0;
    // The hook is attached after the first filter call, so that opening is not counted; the
    // counter sees only the two calls below.
    bul.tBilet2.set.events.afterOpen = [&opens](RecordSet &) { ++opens; };
    ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet, filter));
    EXPECT_EQ(opens, 0);
    // With false as the third argument an equal filter reopens the list all the same, so the
    // counter goes from 0 to 1.
    ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet, filter, false));
    EXPECT_EQ(opens, 1);
}

TEST_F(KartBulTest, AHiddenBoothPanelKeepsBothListsToTheUsersOwnSalesAlsoWhenFiltered)
{
    const int seller = scalar(u"SELECT CREATORID FROM VW_TOURTICKETLIST WHERE CREATORID IS NOT NULL GROUP BY CREATORID "
                              "ORDER BY COUNT(*) DESC LIMIT 1"_s)
                           .toInt();
    // With a single seller the restricted and the unrestricted list would be the same, and the
    // checks below would prove nothing.
    ASSERT_GT(scalar(u"SELECT COUNT(DISTINCT CREATORID) FROM VW_TOURTICKETLIST"_s).toInt(), 1);
    state().FUserId = seller;
    state().FNeskUrunFarkli = u"1"_s;
    KartBul bul(state());
    ASSERT_TRUE(bul.yalnizKendiSatislari());
    bul.FormShow();
    EXPECT_EQ(column(bul.tBilet2, u"CREATORID"_s), QSet<QString> {QString::number(seller)});

    const FilterList adults
        = andOf({item(u"TYPE"_s, ColumnKind::Text, FilterOperator::Equal, {u"ADULT"_s})});
    ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet, adults));
    EXPECT_EQ(bul.tBilet2.set.recordCount(),
        scalar(u"SELECT COUNT(*) FROM VW_TOURTICKETLIST WHERE TYPE = 'ADULT' AND CREATORID = ?"_s,
            {seller})
            .toLongLong());
    EXPECT_EQ(column(bul.tBilet2, u"CREATORID"_s), QSet<QString> {QString::number(seller)});

    // The searches keep the restriction too.
    const QString othersPnr
        = scalar(u"SELECT PNR FROM VW_TOURTICKETLIST WHERE CREATORID <> ? LIMIT 1"_s, {seller})
              .toString();
    // This PNR exists but was sold by someone else, so zero rows come from the restriction and not
    // from an unknown number.
    bul.BiletAra(othersPnr);
    EXPECT_EQ(bul.tBilet2.set.recordCount(), 0);
    bul.KartAra({});
    // Subtracting the seller instead of comparing for equality lets the test pass when this user
    // has no cards; another creator's id would remain in the difference and fail it.
    EXPECT_EQ(column(bul.tKart2, u"CREATORID"_s) - QSet<QString> {QString::number(seller)},
        QSet<QString> {});
}

TEST_F(KartBulTest, TypedValuesReachTheServerAsLiterals)
{
    // Names with the characters LIKE and SQL give a meaning to, and one that only a
    // wildcard would match.
    const qint64 first = scalar(u"SELECT MAX(ID) FROM VW_TOURTICKETLIST"_s).toLongLong();
    // The two names differ only at the places of % and _, where the second has 9 and X. A search
    // that read them as wildcards would find both rows, a literal one only this row.
    state().connections.DB.execute(
        u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET NAME = ? WHERE ID = ?"_s,
        {u"Yüzde%_Alt'Çizgi--Ş"_s, first});
    state().connections.DB.execute(u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET NAME = ? WHERE ID = "
                                   "(SELECT MAX(ID) FROM VW_TOURTICKETLIST WHERE ID < ?)"_s,
        {u"Yüzde9XAlt'Çizgi--Ş"_s, first});
    KartBul bul(state());
    bul.FormShow();
    // Equal on this text column also finds part of a name: "Yüzde" gives both rows. "Yüzde_" gives
    // 0, because the next character is % in one name and 9 in the other; as a wildcard the
    // underscore would have matched both.
    const struct
    {
        QString typed;
        int rows;
    } cases[] = {
        {u"Yüzde%_Alt'Çizgi--Ş"_s, 1},
        {u"Yüzde%"_s, 1},
        {u"Yüzde_"_s, 0},
        {u"Yüzde"_s, 2},
        {u"x'; DELETE FROM PACKAGETOUR_RESERVATION_GUEST; --"_s, 0},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet,
            andOf({item(u"NAME"_s, ColumnKind::Text, FilterOperator::Equal, {c.typed})})))
            << booth.prompt.messages.join(u'\n').toStdString();
        EXPECT_EQ(bul.tBilet2.set.recordCount(), c.rows) << c.typed.toStdString();
    }
    EXPECT_GT(scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s).toLongLong(), 0);
    EXPECT_TRUE(booth.prompt.messages.isEmpty());
}

TEST_F(KartBulTest, AFilterItCannotExpressIsShownAndTheListKeepsItsRows)
{
    KartBul bul(state());
    bul.FormShow();
    // The column is declared as Integer, so the text is refused before it can become part of a
    // query. The 100 rows checked below show that a refused filter does not empty the open list.
    EXPECT_FALSE(bul.filtreDegisti(KartBul::Liste::Bilet,
        andOf({item(u"RESID"_s, ColumnKind::Integer, FilterOperator::Equal, {u"1 OR 1=1"_s})})));
    EXPECT_EQ(
        booth.prompt.messages, QStringList {u"'1 OR 1=1' RESID sütunu için bir tam sayı değil."_s});
    EXPECT_EQ(bul.tBilet2.set.recordCount(), 100);
}

TEST_F(KartBulTest, ChannelFourTicketsNeedALevelAboveFour)
{
    const QString pnr = scalar(u"SELECT PNR FROM VW_TOURTICKETLIST LIMIT 1"_s).toString();
    state().connections.DB.execute(
        u"UPDATE PACKAGETOUR_RESERVATION SET SALECHANNEL = 4 WHERE PNR = ?"_s, {pnr});
    // Level 4 is refused and 5 passes, so the level must be strictly above 4. Level 0 passes on a
    // channel 1 ticket, so that channel does not ask for it.
    const struct
    {
        int level;
        QString pnr;
        bool passes;
    } cases[] = {
        {4, pnr, false},
        {5, pnr, true},
        {0, scalar(u"SELECT PNR FROM VW_TOURTICKETLIST WHERE SALECHANNEL = 1 LIMIT 1"_s).toString(),
            true},
    };
    for (const auto &c : cases) {
        // The prompt belongs to the fixture and outlives the KartBul of one case; without
        // clearing, the refusal at level 4 would still be listed at level 5.
        booth.prompt.messages.clear();
        state().FAdminLevel = c.level;
        KartBul bul(state());
        bul.BiletAra(c.pnr);
        ASSERT_GT(bul.tBilet2.set.recordCount(), 0);
        EXPECT_EQ(bul.KanalYetkiKontrol(), c.passes) << c.level;
        EXPECT_EQ(booth.prompt.messages,
            c.passes ? QStringList()
                     : QStringList {u"Yetki Seviyeniz Bu Bilete İşlem Yapmaya Uygun Değil!"_s});
    }
}

TEST_F(KartBulTest, AccessorsReadTheFocusedRow)
{
    KartBul bul(state());
    bul.FormShow();
    ASSERT_GT(bul.tKart2.set.recordCount(), 1);
    // The second row is used on purpose: an accessor that read the first row regardless of focus
    // would be noticed.
    bul.tKart2.set.moveTo(1);
    const qint64 id = bul.tKart2.set.value(u"ID"_s).toLongLong();
    EXPECT_EQ(bul.GetKartID(), id);
    EXPECT_EQ(bul.GetKartResID(), bul.tKart2.set.value(u"RESID"_s).toLongLong());
    EXPECT_EQ(bul.GetKartPNR(), bul.tKart2.set.value(u"PNR"_s).toString());
    EXPECT_FALSE(bul.GetKartUID().contains(u'{'));
    // 36 characters are the 32 hex digits of a UUID plus 4 hyphens, without the braces.
    EXPECT_EQ(bul.GetKartUID().size(), 36);
    EXPECT_EQ(bul.GetKartTCNo(), bul.tKart2.set.value(u"IDNO"_s).toString());

    bul.tBilet2.set.moveTo(2);
    EXPECT_EQ(bul.GetBiletID(), bul.tBilet2.set.value(u"ID"_s).toLongLong());
    EXPECT_EQ(bul.GetBiletOperationID(), bul.tBilet2.set.value(u"OPERATIONID"_s).toLongLong());

    // A card without a guest master reads as 0; an empty list has no focused row to read.
    state().connections.DB.execute(
        u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET GUESTID = NULL WHERE ID = ?"_s, {id});
    // The update went past the open record set, so the list is read again and then searched for
    // the same ID instead of trusting its old position.
    bul.tKart2.set.close();
    bul.tKart2.set.open();
    for (bul.tKart2.set.first();
        !bul.tKart2.set.eof() && bul.tKart2.set.value(u"ID"_s).toLongLong() != id;)
        bul.tKart2.set.next();
    ASSERT_FALSE(bul.tKart2.set.eof());
    EXPECT_EQ(bul.GetGuestID(), 0);
    bul.KartAra(u"yok-böyle-bir-kart"_s);
    // An empty list throws instead of returning 0, so a caller can tell "no row" from a row whose
    // value reads as 0, like the guest master above.
    EXPECT_THROW(bul.GetKartID(), NeskError);
}

} // namespace
