/*
 * Tests how a card number gets onto a card of the sale, read from the simulated reader with
 * kartNoOku() or passed straight to ata(). A number is refused while another live card holds it,
 * whether that card is in the same sale or already stored in the database. The tests fill the two
 * card records by hand and then compare the records, the prompt messages and, for a stored card,
 * its guest row.
 */
#include "CardPanelFixture.h"

#include "tickets/KartNoAtama.h"

using namespace Qt::StringLiterals;

class CardAssignment : public CardPanelFixture
{
protected:
    // A number a live card of an earlier sale holds, and one only a disabled card holds.
    QString liveNumber()
    {
        return query(u"SELECT CARDNO FROM PACKAGETOUR_RESERVATION_GUEST WHERE ISDISABLED = 0"
                     " AND CARDNO <> '' ORDER BY ID LIMIT 1"_s)
            .value(0)
            .toString();
    }
    QString disabledOnlyNumber()
    {
        // The inner query drops numbers that a live card holds as well, as those would be refused
        // and spoil the case.
        return query(
            u"SELECT G.CARDNO FROM PACKAGETOUR_RESERVATION_GUEST G WHERE G.ISDISABLED = 1"
            " AND G.CARDNO <> '' AND NOT EXISTS (SELECT 1 FROM PACKAGETOUR_RESERVATION_GUEST L"
            " WHERE L.CARDNO = G.CARDNO AND L.ISDISABLED = 0) ORDER BY G.ID LIMIT 1"_s)
            .value(0)
            .toString();
    }
};

TEST_F(CardAssignment, OnlyANumberNoOtherLiveCardHoldsIsTaken)
{
    const QString live = liveNumber();
    const QString disabledOnly = disabledOnlyNumber();
    // An empty number would turn the cases below into "no card on the reader", so the test stops
    // if the demo data lacks such a card.
    ASSERT_FALSE(live.isEmpty());
    ASSERT_FALSE(disabledOnly.isEmpty());
    // Passing the placeholder itself turns the message into a template, which arg() fills with the
    // number of each case.
    const QString refused = KartNoAtama::tekrarMesaji(u"%1"_s);
    const struct
    {
        const char *name;
        QString onReader;
        bool connected;
        QString expected; // the first card's number afterwards
        QString message;
    } cases[] = {
        // An empty read would match the first card, which has no number yet.
        {"no card on the reader", {}, true, {}, {}},
        {"reader not connected", u"04A1B2C3D4"_s, false, {},
            u"Kart okyucuya bağlanılamadı! Port:COM3"_s},
        {"the sale's other card has it", u"AA11"_s, true, {}, refused.arg(u"AA11"_s)},
        {"a live card of another sale has it", live, true, {}, refused.arg(live)},
        {"only a disabled card had it", disabledOnly, true, disabledOnly, {}},
        {"a new card, read with blanks", u"  04A1B2C3D4 "_s, true, u"04A1B2C3D4"_s, {}},
    };
    for (const auto &c : cases) {
        // Each case starts from the same state: the first card without a number, so one accepted
        // earlier cannot leak in, and the second with AA11, which the third case collides with.
        kayitlar().TKart[0].KARTID.clear();
        kayitlar().TKart[1].KARTID = u"AA11"_s;
        booth.prompt.messages.clear();
        SimulatedReader::set(booth.appFolder(), c.connected, c.onReader);
        KartNoAtama atama(state(), kayitlar());
        // kartNoOku() returns true exactly when a number was taken, so an empty expected value
        // also means false.
        EXPECT_EQ(atama.kartNoOku(0), !c.expected.isEmpty()) << c.name;
        EXPECT_EQ(kayitlar().TKart[0].KARTID, c.expected) << c.name;
        EXPECT_EQ(kayitlar().TKart[1].KARTID, u"AA11"_s) << c.name;
        EXPECT_EQ(
            booth.prompt.messages, c.message.isEmpty() ? QStringList() : QStringList {c.message})
            << c.name;
    }
}

TEST_F(CardAssignment, ReadingTheSameCardForTwoCardsRefusesTheSecond)
{
    // The card stays on the reader for both reads. The first card's number exists just in the
    // sale's records, so the refusal of the second comes from there.
    layCard(u"5500FF01"_s);
    KartNoAtama atama(state(), kayitlar());
    ASSERT_TRUE(atama.kartNoOku(0));
    EXPECT_FALSE(atama.kartNoOku(1));
    EXPECT_EQ(kayitlar().TKart[1].KARTID, QString());
    EXPECT_EQ(booth.prompt.messages, QStringList {KartNoAtama::tekrarMesaji(u"5500FF01"_s)});
}

TEST_F(CardAssignment, AStoredCardsGuestRowTakesTheNumber)
{
    QSqlQuery guest = query(u"SELECT UID, CARDNO FROM PACKAGETOUR_RESERVATION_GUEST"
                            " WHERE ISDISABLED = 0 AND CARDNO <> '' ORDER BY ID DESC LIMIT 1"_s);
    // The record gets its GUID in braces, and the same braced text finds the row again in the
    // query below.
    const QString uid = u"{"_s + guest.value(0).toString() + u"}"_s;
    const QString oldNumber = guest.value(1).toString();
    kayitlar().TKart[0].GUID = uid;
    KartNoAtama atama(state(), kayitlar());

    // Its own number is no other holder's.
    EXPECT_TRUE(atama.ata(0, oldNumber));
    // Passes the number without the reader; for a record with a GUID the stored row has to change
    // at once.
    ASSERT_TRUE(atama.ata(0, u"5500FF02"_s)) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(query(u"SELECT CARDNO FROM PACKAGETOUR_RESERVATION_GUEST WHERE UID = ?"_s, {uid})
                  .value(0)
                  .toString(),
        u"5500FF02"_s);
    // A number with quotes is a value, not SQL.
    ASSERT_TRUE(atama.ata(0, u"X' OR '1'='1"_s));
    EXPECT_EQ(query(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST WHERE CARDNO = ?"_s,
                  {u"X' OR '1'='1"_s})
                  .value(0)
                  .toInt(),
        1);
}

TEST_F(CardAssignment, UnderKeyboardEmulationTheButtonChangesNothing)
{
    // A second booth is needed because the fixture has already logged in with keyboard emulation
    // off.
    BoothFixture emulating;
    emulating.prepareBooth12();
    emulating.writeConfig(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, u"1"_s);
    ASSERT_TRUE(emulating.startAndLogIn());
    SaleLogic other(emulating.state());
    other.kayitlar.TKart = kayitlar().TKart;
    other.kayitlar.TKart[1].KARTID = u"AA11"_s;
    KartNoAtama atama(emulating.state(), other.kayitlar);
    // With emulation on the call returns false without a message, so a caller cannot take false to
    // mean that the user was told why.
    EXPECT_FALSE(atama.kartNoOku(0));
    EXPECT_EQ(other.kayitlar.TKart[0].KARTID, QString());
    EXPECT_TRUE(emulating.prompt.messages.isEmpty());
}
