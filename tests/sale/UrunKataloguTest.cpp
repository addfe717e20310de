/*
 * Tests the product catalogue of a sale on two levels. Static functions are checked first for the
 * text of the product query and the choice of picture; then TUrunAc loads real rows, and the
 * result is read back from the state's TUrun. The fixture keeps ten products under portal 283, so
 * a test that wants them sets FPortalId before it loads. The last test loads nothing itself and
 * checks the products and reference lists that the sale already holds.
 */
#include "SaleFixture.h"

#include "app/MainState.h"
#include "data/SqlDialect.h"
#include "sale/TUrunModel.h"
#include "support/BoothClockSql.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

namespace {

TEST(UrunSorgusu, TheTSqlTextIsThePark)
{
    // The flag and the group each choose one filter: true looks for booth 12 as '%,12,%' in the
    // destination list, and group 4 means a PLU other than 1 and 2.
    const QString sql = UrunKatalogu::urunSorgusu(
        SqlDialect(SqlDialect::Kind::TSql), u"282"_s, u"12"_s, true, 4, QDate(2026, 12, 15));
    // The whole text is compared, so a changed space or line break fails too. The season is held
    // against the date passed in, the selling period against the server's clock.
    EXPECT_EQ(sql,
        withBoothClock(
            u"DECLARE @DATE DATE = '2026-12-15'\n"
            "SELECT T.ID, T.NAME AS URUNADI, T.VALIDPERIOD AS GECERLIGUN, T.PLU, "
            "T.ISCARDREQUIRED AS KARTMI, C.CODE3 AS DOVIZ\n"
            "FROM PACKAGETOUR T WITH (NOLOCK)\n"
            "LEFT JOIN STDCURCODE C WITH (NOLOCK) ON C.ID = T.CURRENCYID\n"
            "WHERE T.PORTALID = 282\n"
            "AND (T.SELLFROM <= GETDATE() OR T.SELLFROM IS NULL) AND (T.SELLTO >= GETDATE() OR "
            "T.SELLTO IS NULL)\n"
            "AND (T.SEASONFROM <= @DATE OR T.SEASONFROM IS NULL) AND (T.SEASONTO >= @DATE OR "
            "T.SEASONTO IS NULL)\n"
            "AND T.QUOTA - ISNULL(T.RESCOUNT, 0) > 0\n"
            "AND T.ISDISABLED = 0\n"
            "AND T.BOOTHENABLED = 1\n"
            "AND T.PLU NOT IN (1,2)\n"
            "AND T.DESTINATIONLOCATION LIKE '%,12,%'\n"
            "ORDER BY T.PORTALORDER DESC, T.NAME DESC"_s));

    // The other branches: group 1 asks for PLU 1, and with the flag off the destination must be
    // blank or hold a semicolon. Only these two lines are looked for, as the rest is pinned above.
    const QString plain = UrunKatalogu::urunSorgusu(
        SqlDialect(SqlDialect::Kind::TSql), u"282"_s, u"12"_s, false, 1, QDate(2026, 12, 15));
    EXPECT_TRUE(plain.contains(u"AND T.PLU IN (1)\n"_s));
    EXPECT_TRUE(plain.contains(
        u"AND ( ISNULL(T.DESTINATIONLOCATION, '')='' OR T.DESTINATIONLOCATION LIKE '%;%')\n"_s));
}

TEST(UrunSorgusu, ABoothNumberWithAQuoteStaysInsideItsLiteral)
{
    // Each quote in the booth number is doubled, so 1' OR '1'='1 is still searched for as plain
    // text between the two commas.
    const QString sql = UrunKatalogu::urunSorgusu(SqlDialect(SqlDialect::Kind::PostgreSql),
        u"282"_s, u"1' OR '1'='1"_s, true, 1, QDate(2026, 12, 15));
    EXPECT_TRUE(sql.contains(u"LIKE '%,1'' OR ''1''=''1,%'"_s)) << sql.toStdString();
}

TEST(UrunSorgusu, ThePictureIsJungleThenCardThenTicket)
{
    // The card flag is true here as well, so the result 2 shows that the name is tested before the
    // flag.
    EXPECT_EQ(UrunKatalogu::imageIndex(u"JUNGLE Yıllık Kart"_s, true), 2);
    EXPECT_EQ(UrunKatalogu::imageIndex(u"Sezon Kartı"_s, true), 1);
    EXPECT_EQ(UrunKatalogu::imageIndex(u"Günlük Giriş Bileti"_s, false), 0);
}

// Products of a portal of their own, so that the demo portal's list stays as it is.
class UrunKataloguTest : public SaleFixture
{
protected:
    static void SetUpTestSuite()
    {
        // Product 98005 has 5 - 5 = 0 left, and the NULL quota of 98006 makes the comparison
        // unknown, so neither passes "> 0". Columns not named here keep their table defaults,
        // which must satisfy the query's other filters.
        park(u"INSERT INTO PACKAGETOUR (ID, PORTALID, NAME, VALIDPERIOD, PLU, ISCARDREQUIRED, "
             "CURRENCYID, QUOTA, RESCOUNT, DESTINATIONLOCATION, PORTALORDER) VALUES "
             "(98001, 283, 'A Bileti', 1, 1, 0, 142, 10, 0, NULL, 2),"
             "(98002, 283, 'B Bileti', 1, 1, 0, NULL, 10, 0, NULL, 1),"
             "(98003, 283, 'Seans', 1, 3, 0, 142, 10, 0, NULL, 0),"
             "(98004, 283, 'Kart', 30, 2, 1, 142, 10, 0, NULL, 0),"
             "(98005, 283, 'Tükenen', 1, 1, 0, 142, 5, 5, NULL, 0),"
             "(98006, 283, 'Kotasız', 1, 1, 0, 142, NULL, 0, NULL, 0),"
             "(98007, 283, 'JUNGLE KART', 30, 2, 1, 142, 10, 0, NULL, 0),"
             "(98008, 283, 'Gişe 3 ve 12', 1, 1, 0, 142, 10, 0, ',3,12,', 0),"
             "(98009, 283, 'Gişe 112', 1, 1, 0, 142, 10, 0, ',112,', 0),"
             "(98010, 283, 'Noktalı', 1, 1, 0, 142, 10, 0, '3;12', 5)"_s);
    }
    // Rows are removed by portal, so a product added above must keep PORTALID 283 or it stays
    // behind for later tests.
    static void TearDownTestSuite() { park(u"DELETE FROM PACKAGETOUR WHERE PORTALID = 283"_s); }

    // The ids come in list order, so comparing them checks the order as well as the selection.
    QList<int> ids()
    {
        QList<int> result;
        for (const TUrunKaydi &urun : std::as_const(state().TUrun))
            result << urun.ID;
        return result;
    }
};

TEST_F(UrunKataloguTest, TheListFollowsGroupDestinationQuotaAndReverseOrder)
{
    const struct
    {
        QString farkli;
        int grup;
        // The expected order is the query's order reversed. Group 1 is sorted by descending portal
        // order as 98010 (5), 98001 (2), 98002 (1) and listed from the other end; in group 2 both
        // orders are 0, so the name decides.
        QList<int> ids;
    } cases[] = {
        // B (portal order 1) above A (2); quota used up or NULL, and a destination without a
        // semicolon, keep a product off the list.
        {u"0"_s, 1, {98002, 98001, 98010}},
        {u"0"_s, 2, {98007, 98004}},
        // "Diğer": PLU 3, never 1 or 2.
        {u"0"_s, 4, {98003}},
        // Booth 12 between commas; 112 is another booth.
        {u"1"_s, 1, {98008}},
        {u"1"_s, 4, {}},
    };
    MainState &s = state();
    s.FPortalId = u"283"_s;
    for (const auto &c : cases) {
        s.FNeskUrunFarkli = c.farkli;
        // The last case follows one that lists 98008, so its empty result also shows that a load
        // replaces the earlier rows.
        satis().katalog.TUrunAc(c.grup, QDate::currentDate());
        EXPECT_EQ(ids(), c.ids) << c.farkli.toStdString() << " group " << c.grup;
    }
}

TEST_F(UrunKataloguTest, RowsCarryTheirFieldsAndPicture)
{
    MainState &s = state();
    s.FPortalId = u"283"_s;
    satis().katalog.TUrunAc(2, QDate::currentDate());
    // The rows are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(s.TUrun.size(), 2);
    // This refers into the list itself and must not be read after the next TUrunAc, which replaces
    // the rows.
    const TUrunKaydi &jungle = s.TUrun[0];
    EXPECT_EQ(jungle.URUNADI, u"JUNGLE KART"_s);
    EXPECT_EQ(jungle.IMAGEINDEX, 2);
    EXPECT_TRUE(jungle.KARTMI);
    EXPECT_EQ(jungle.GECERLIGUN, 30);
    EXPECT_EQ(jungle.PLU, 2);
    EXPECT_EQ(jungle.DOVIZ, u"TRY"_s);
    EXPECT_EQ(s.TUrun[1].IMAGEINDEX, 1);

    satis().katalog.TUrunAc(1, QDate::currentDate());
    ASSERT_EQ(s.TUrun.first().ID, 98002);
    // Product 98002 has no currency. The left join keeps it on the list, and its DOVIZ is empty.
    EXPECT_EQ(s.TUrun.first().DOVIZ, QString());
    EXPECT_EQ(s.TUrun.first().IMAGEINDEX, 0);

    TUrunModel model(satis());
    // The tester must be attached before the group changes, so that it watches the model's signals
    // during the reload; in Fatal mode an inconsistency ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    satis().setUrunGrubu(4);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, TUrunModel::URUNADI).data().toString(), u"Seans"_s);
}

TEST_F(UrunKataloguTest, AFailingQueryLeavesTheListAsItWas)
{
    MainState &s = state();
    const QList<TUrunKaydi> before = s.TUrun;
    // With an empty list, the size comparison at the end would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    // A portal id that is not a number makes the query fail.
    s.FPortalId = u"bozuk"_s;
    EXPECT_ANY_THROW(satis().katalog.TUrunAc(1, QDate::currentDate()));
    EXPECT_EQ(s.TUrun.size(), before.size());
}

TEST_F(UrunKataloguTest, TheDemoBoothSeesItsTicketsAndTheReferenceLists)
{
    QList<int> expected = {4906, 4905, 4903, 4902, 4901};
    // A NULL quota and a used-up quota are not on sale.
    expected.removeAll(4906);
    expected.removeAll(4905);
    EXPECT_EQ(ids(), expected);

    RecordSet &acente = satis().katalog.TAcente;
    QStringList names;
    for (acente.first(); !acente.eof(); acente.next())
        names << acente.value(u"COMPANYNAME"_s).toString() + u'/'
                + acente.value(u"PRICEPORTALSELLERNAME"_s).toString() + u'/'
                + acente.value(u"GRUP"_s).toString();
    // The last row shows why both names are read: a company can sell under another seller's name.
    EXPECT_EQ(names,
        (QStringList {u"DENIZ OTEL/Deniz Otel/Oteller"_s,
            u"GEZGIN TURIZM/Gezgin Turizm/Seyahat Acenteleri"_s,
            u"KAVRUPOL BELEDIYESI/Kavrupol Belediyesi/Kurumlar"_s,
            u"MAVI YOLCULUK SEYAHAT/Gezgin Turizm/Seyahat Acenteleri"_s}));

    RecordSet &tipler = satis().katalog.TBiletTipi;
    QList<int> tipIds;
    for (tipler.first(); !tipler.eof(); tipler.next())
        tipIds << tipler.value(u"ID"_s).toInt();
    EXPECT_FALSE(tipIds.contains(98));
    EXPECT_FALSE(tipIds.contains(99));
    EXPECT_EQ(tipIds.size(), 7);

    RecordSet &kampanya = satis().katalog.TKampanya;
    QList<int> kampanyaIds;
    for (kampanya.first(); !kampanya.eof(); kampanya.next())
        kampanyaIds << kampanya.value(u"ID"_s).toInt();
    // The number of campaigns is left open, so adding one to the demo data does not fail this
    // test, unlike the ticket types, which are counted.
    EXPECT_FALSE(kampanyaIds.contains(5));
    EXPECT_FALSE(kampanyaIds.contains(6));
    EXPECT_TRUE(kampanyaIds.contains(3));
}

} // namespace
