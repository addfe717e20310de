/*
 * Checks the prices the park database computes for a single guest. A table of cases runs through
 * one parameterised test, which sends guest type, market, agency, ticket type and campaign to the
 * SQL price function and compares price and commission, or expects an empty result. Those cases
 * rely on fixed rows of the demo park. The last test makes a product of its own instead, because
 * it changes the season and checks the currency conversion.
 */
#include "db/ParkFixture.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct PriceCase
{
    const char *name;
    qint64 product;
    int guestType; // 0 adult, 1 child, 2 baby, 3 disabled/elderly, 4 guide
    int market;
    // An invalid variant here, or in the ticket type or campaign, means the guest has none; the
    // test sends it as an SQL NULL.
    QVariant agency;
    QVariant ticketType;
    QVariant campaign;
    int daysAhead;
    std::optional<double> price; // no value: no price row
    double commission;
};

class PriceTest : public ParkFixture, public ::testing::WithParamInterface<PriceCase>
{
};

// The price function called the way the booth calls it: 21 arguments, one guest.
TEST_P(PriceTest, PricesOneGuest)
{
    const PriceCase &c = GetParam();
    // Exactly one of the five counts becomes 1, so the result is the price of one guest: guest
    // type 3 sends 0, 0, 0, 1, 0.
    const auto count = [&](int type) { return c.guestType == type ? 1 : 0; };
    // A null that still carries the int type, so the bound parameter is typed although it has no
    // value.
    const QVariant nullInt(QMetaType::fromType<int>());
    auto row
        = open(u"SELECT * FROM FN_PORTAL_TOURPRICE (?, ?, NULL, ?, 'TRY', ?, 0, ?, ?, 0, 0, 0, "
               "0, ?, ?, ?, ?, ?, 0, ?, ?)"_s,
            {u"282"_s, c.product, QDate::currentDate().addDays(c.daysAhead), count(0), count(1),
                count(2), session(), c.agency.isValid() ? c.agency : nullInt, c.market, count(3),
                count(4), c.ticketType.isValid() ? c.ticketType : nullInt,
                c.campaign.isValid() ? c.campaign : nullInt});
    // A missing price is an empty result, not a price of 0: the baby of product 4901 gets a row
    // with 0, the baby of card 4925 gets no row.
    if (!c.price) {
        EXPECT_TRUE(row->isEmpty()) << "price " << row->value(u"PRICE"_s).toDouble();
        return;
    }
    ASSERT_FALSE(row->isEmpty());
    EXPECT_DOUBLE_EQ(row->value(u"PRICE"_s).toDouble(), *c.price);
    EXPECT_DOUBLE_EQ(row->value(u"AGENCY_COMMISSION"_s).toDouble(), c.commission);
}

const QVariant none;

INSTANTIATE_TEST_SUITE_P(DemoPriceLists, PriceTest,
    ::testing::Values(PriceCase {"adult_public", 4901, 0, 1444, none, none, none, 0, 450, 0},
        PriceCase {"child_public", 4901, 1, 1444, none, none, none, 0, 300, 0},
        PriceCase {"baby_free", 4901, 2, 1444, none, none, none, 0, 0, 0},
        PriceCase {"disabled_half", 4901, 3, 1444, none, none, none, 0, 225, 0},
        PriceCase {"guide", 4901, 4, 1444, none, none, none, 0, 0, 0},
        PriceCase {"foreign_market", 4901, 0, 1453, none, none, none, 5, 600, 0},
        PriceCase {"agency_with_commission", 4901, 0, 1444, 501, none, none, 0, 400, 60},
        PriceCase {"agency_on_anothers_list", 4902, 0, 1444, 502, none, none, 0, 520, 0},
        PriceCase {"agency_without_own_row", 4903, 1, 1444, 504, none, none, 0, 180, 18},
        PriceCase {"deleted_agency", 4901, 0, 1444, 505, none, none, 0, std::nullopt, 0},
        PriceCase {"ticket_type_row", 4901, 0, 1444, none, 91, none, 0, 300, 0},
        PriceCase {"ticket_type_without_price_for_baby", 4901, 2, 1444, none, 91, none, 0,
            std::nullopt, 0},
        PriceCase {"weekly_card", 4925, 0, 1444, none, 89, none, 0, 700, 0},
        PriceCase {"card_has_no_baby_price", 4925, 2, 1444, none, none, none, 0, std::nullopt, 0},
        PriceCase {"campaign_row", 4901, 0, 1444, none, none, 3, 0, 380, 0},
        PriceCase {"campaign_discount", 4902, 0, 1444, none, none, 1, 0, 450, 0},
        PriceCase {"campaign_out_of_window", 4901, 0, 1444, none, none, 5, 0, std::nullopt, 0},
        PriceCase {"unknown_product", 999999, 0, 1444, none, none, none, 0, std::nullopt, 0}),
    [](const ::testing::TestParamInfo<PriceCase> &info) { return std::string(info.param.name); });

TEST_F(ParkFixture, PriceFunctionConvertsWithTodaysRatesAndKnowsSeasons)
{
    // The adult price suits the euro check below: 365 TRY must come back as 10 EUR, which is a
    // rate of 36.5.
    const qint64 product = makeProduct(10, 1, false, 365);
    m_db.execute(
        u"UPDATE PACKAGETOUR SET SEASONFROM = CURRENT_DATE + 10, SEASONTO = CURRENT_DATE + 20 "
        "WHERE ID = ?"_s,
        {product});
    const QString sql = u"SELECT PRICE FROM FN_PORTAL_TOURPRICE(282, ?, NULL, ?, ?, 1, 0, 0, 0, 0, "
                        "0, 0, 0, '', NULL, 1444, 0, 0, 0, NULL, NULL)"_s;
    // Day 15 lies inside the season of days 10 to 20, while today, used further down, lies before
    // it.
    const QDate inSeason = QDate::currentDate().addDays(15);
    EXPECT_DOUBLE_EQ(scalar(sql, {product, inSeason, u"TRY"_s}).toDouble(), 365);
    EXPECT_NEAR(scalar(sql, {product, inSeason, u"EUR"_s}).toDouble(), 10.0, 0.0001);
    EXPECT_TRUE(open(sql, {product, QDate::currentDate(), u"TRY"_s})->isEmpty());
    // An unknown currency gives no row rather than an unconverted amount.
    EXPECT_TRUE(open(sql, {product, inSeason, u"XYZ"_s})->isEmpty());
}

} // namespace
