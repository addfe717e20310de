/*
 * Sends sale lines through complete() against the park database and reads the tables back to see
 * what was stored. One group of tests follows accepted lines down to the reservation, guest, guest
 * master and campaign code rows. A parameterised group spoils a valid line in one way after
 * another and compares table counts before and after. The rest run competing sales on separate
 * connections and threads, where row locks and transaction ends decide the outcome. Products are
 * made per test, so quota checks do not disturb each other.
 */
#include "data/DbError.h"
#include "data/Transaction.h"
#include "db/ParkFixture.h"

#include <QSet>
#include <QThread>
#include <QTimeZone>
#include <chrono>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Adds to the park fixture what the completion tests share: a before-and-after count of the
// affected tables, a way to complete a line from another thread, and a probe for sessions blocked
// on a lock.
class CompletionTest : public ParkFixture
{
protected:
    // What a refused line must leave untouched.
    struct Snapshot
    {
        qint64 reservations = 0;
        qint64 guests = 0;
        qint64 guestMasters = 0;
        qint64 usedCodes = 0;
        // Places charged on the one product asked for; the four counts above it cover whole
        // tables.
        qint64 rescount = 0;

        // Comparing all fields lets a single EXPECT_EQ on two snapshots prove that nothing
        // changed.
        bool operator==(const Snapshot &) const = default;
    };

    Snapshot snapshot(qint64 productId)
    {
        // The values fill the struct by position, and since all are qint64 a swapped pair would
        // compile unnoticed.
        return {count(u"PACKAGETOUR_RESERVATION"_s), count(u"PACKAGETOUR_RESERVATION_GUEST"_s),
            count(u"HOTEL_GUEST"_s), count(u"PACKAGETOUR_CAMPAIGN_CODE"_s, u"ISUSED = 1"_s),
            scalar(u"SELECT RESCOUNT FROM PACKAGETOUR WHERE ID = ?"_s, {productId}).toLongLong()};
    }

    // Runs the line on a connection of its own, on another thread, as a second booth would.
    static std::future<Completion> completeElsewhere(const SaleLine &line)
    {
        // The async policy forces a real thread; a deferred call would run only inside get() and
        // never compete for the lock. The line is captured by value, so the thread does not depend
        // on the caller's copy, and the connection is created, used and destroyed on that same
        // thread.
        return std::async(std::launch::async, [line] {
            Connection other(u"DB"_s);
            other.setConnectionString(parkConnectionString());
            return complete(other, line);
        });
    }

    // Waits until some session of this database waits for a row lock.
    bool someoneWaitsForALock()
    {
        // Up to 200 polls with 25 ms between them give about five seconds before the answer is
        // false.
        for (int i = 0; i < 200; ++i) {
            if (scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND wait_event_type = 'Lock'"_s)
                    .toInt()
                > 0)
                return true;
            QThread::msleep(25);
        }
        return false;
    }
};

TEST_F(CompletionTest, CompletedLineCreatesExactlyItsRows)
{
    // The 4300 total further down is the sum of the two amounts, 2500 for the adult and 1800 for
    // the child.
    const qint64 product = makeProduct(10, 2, true, 2500, 1800);
    const Snapshot before = snapshot(product);
    const QDate visit = QDate::currentDate().addDays(3);

    SaleLine line;
    line.basketProfileUid = basketProfile();
    line.session = session();
    line.productId = product;
    line.visitDate = visit;
    line.adults = 1;
    line.children = 1;
    line.total = 4300;
    line.agencyId = 501;
    line.ticketTypeId = 80;
    line.marketId = 1453;
    line.campaignId = 2;
    line.campaignCode = u"OKUL-0007"_s;
    line.saleChannel = 4;
    line.printedName = u"Yıllık Kart (Okul)"_s;
    line.printedPrice = 99.5;
    line.incomeType = 0;
    line.boothNo = u"40"_s;
    line.domestic = false;
    Person holder;
    holder.uid = newUid();
    holder.name = u"Şule"_s;
    // The quote, ampersand and angle brackets have a meaning in SQL or XML, so this surname comes
    // back intact only if it is escaped or bound properly on the whole way.
    holder.surname = u"O'Neil & <Kızı>"_s;
    holder.amount = 2500;
    holder.card = true;
    holder.idNo = u"32165498712"_s;
    holder.cardNo = u"CARD-"_s + newUid().left(10);
    holder.email = u"sule@example.com"_s;
    holder.phone = u"05321234567"_s;
    holder.validEnd = visit.addDays(364);
    holder.birthDate = QDate(1984, 2, 29);
    // The child starts as a copy and keeps the surname, card flag and expiry date. It needs an
    // identity number of its own, because holders with the same number share one guest master and
    // the count would then grow by one instead of two.
    Person child = holder;
    child.uid = newUid();
    child.type = u"CHILD"_s;
    child.name = u"Ece"_s;
    child.amount = 1800;
    child.sortOrder = 2;
    child.idNo = u"32165498734"_s;
    child.cardNo = u"CARD-"_s + newUid().left(10);
    child.email.clear();
    child.phone.clear();
    // A null date has to come back as a null date, not as some default day.
    child.birthDate = QDate();
    line.people = {holder, child};

    const Completion done = complete(line);
    // Everything below looks rows up by this id, so the test stops here if the line was refused
    // and shows the reason.
    ASSERT_GT(done.resId, 0) << done.message.toStdString();
    EXPECT_EQ(done.pnr.size(), 6);

    const Snapshot after = snapshot(product);
    EXPECT_EQ(after.reservations, before.reservations + 1);
    EXPECT_EQ(after.guests, before.guests + 2);
    EXPECT_EQ(after.guestMasters, before.guestMasters + 2);
    EXPECT_EQ(after.usedCodes, before.usedCodes + 1);
    // The child takes a place just as the adult does, so the counter rises by two.
    EXPECT_EQ(after.rescount, before.rescount + 2);

    // The left join keeps the reservation visible even if its basket profile was not linked, so a
    // missing link shows up as a wrong BASKETUID and not as an empty result.
    auto res = open(u"SELECT R.*, B.UID AS BASKETUID FROM PACKAGETOUR_RESERVATION R "
                    "LEFT JOIN BASKET_PROFILE B ON B.ID = R.BASKETPROFILEID WHERE R.ID = ?"_s,
        {done.resId});
    ASSERT_FALSE(res->isEmpty());
    EXPECT_EQ(res->value(u"PNR"_s).toString(), done.pnr);
    EXPECT_EQ(res->value(u"PACKAGETOURID"_s).toLongLong(), product);
    EXPECT_EQ(res->value(u"ADULT"_s).toInt(), 1);
    EXPECT_EQ(res->value(u"CHILD"_s).toInt(), 1);
    EXPECT_EQ(res->value(u"BABY"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(res->value(u"TOTAL"_s).toDouble(), 4300);
    EXPECT_EQ(res->value(u"PORTALSELLERID"_s).toInt(), 501);
    EXPECT_EQ(res->value(u"MARKETID"_s).toInt(), 1453);
    EXPECT_EQ(res->value(u"CAMPAIGNID"_s).toInt(), 2);
    EXPECT_EQ(res->value(u"CAMPAIGNCODE"_s).toString(), u"OKUL-0007"_s);
    EXPECT_EQ(res->value(u"TICKETTYPEID"_s).toInt(), 80);
    EXPECT_EQ(res->value(u"SALECHANNEL"_s).toInt(), 4);
    // The booth number was given as the text 40 and is stored as a number.
    EXPECT_EQ(res->value(u"BOOTHNO"_s).toInt(), 40);
    EXPECT_EQ(res->value(u"TCCITIZEN"_s).toInt(), 0);
    EXPECT_EQ(res->value(u"PRINTEDNAME"_s).toString(), u"Yıllık Kart (Okul)"_s);
    EXPECT_DOUBLE_EQ(res->value(u"PRINTEDPRICE"_s).toDouble(), 99.5);
    EXPECT_EQ(res->value(u"INCOMETYPE"_s).toInt(), 0);
    EXPECT_EQ(res->value(u"TOURSTART"_s).toDateTime().date(), visit);
    EXPECT_EQ(res->value(u"RESSTATEID"_s).toInt(), 0);
    // Skipping the first character and taking 36 leaves the bare GUID without its enclosing
    // braces; both sides are upper-cased because the server may write it in another case.
    EXPECT_EQ(res->value(u"BASKETUID"_s).toString().toUpper(),
        line.basketProfileUid.mid(1, 36).toUpper());
    // The test puts no creator on the line, so the completion itself has to work out user 4.
    EXPECT_EQ(res->value(u"CREATORID"_s).toInt(), 4);

    auto guests = open(u"SELECT G.*, HG.NATIONALIDNO FROM PACKAGETOUR_RESERVATION_GUEST G "
                       "LEFT JOIN HOTEL_GUEST HG ON HG.ID = G.GUESTID "
                       "WHERE G.RESID = ? ORDER BY G.SORTORDER"_s,
        {done.resId});
    // The loop below steps through exactly two rows, so a different count has to end the test
    // first.
    ASSERT_EQ(guests->recordCount(), 2);
    const QList<Person> expected = {holder, child};
    // The rows come sorted by SORTORDER, and the expected list has the holder before the child, so
    // both sides advance together.
    for (const Person &p : expected) {
        SCOPED_TRACE(p.name.toStdString());
        // Only the stored value is upper-cased, which relies on newUid() giving upper-case text
        // without braces.
        EXPECT_EQ(guests->value(u"UID"_s).toString().toUpper(), p.uid);
        EXPECT_EQ(guests->value(u"TYPE"_s).toString(), p.type);
        EXPECT_EQ(guests->value(u"NAME"_s).toString(), p.name);
        EXPECT_EQ(guests->value(u"SURNAME"_s).toString(), p.surname);
        EXPECT_EQ(guests->value(u"IDNO"_s).toString(), p.idNo);
        EXPECT_EQ(guests->value(u"CARDNO"_s).toString(), p.cardNo);
        EXPECT_EQ(guests->value(u"VALIDEND"_s).toDateTime().date(), p.validEnd);
        EXPECT_EQ(guests->value(u"BIRTHDATE"_s).toDateTime().date(), p.birthDate);
        EXPECT_DOUBLE_EQ(guests->value(u"PERSON_AMOUNT"_s).toDouble(), p.amount);
        EXPECT_EQ(guests->value(u"SORTORDER"_s).toInt(), p.sortOrder);
        // This value comes from the guest master through GUESTID, so it also proves that the guest
        // row points to the right master.
        EXPECT_EQ(guests->value(u"NATIONALIDNO"_s).toString(), p.idNo);
        guests->next();
    }
    EXPECT_EQ(scalar(u"SELECT ISUSED FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CAMPAIGNID = 2 "
                     "AND CODE = 'OKUL-0007'"_s)
                  .toInt(),
        1);
}

// Every guest type counted in the line is a PERSON of that type, in whatever order the people
// come; the product is charged exactly those persons, down to its last place. Counts the booth
// never sends may come as NULL (the booth) or as 0 (another caller).
TEST_F(CompletionTest, LineWhoseCountsMatchItsPersonsIsStored)
{
    for (const bool otherCaller : {false, true}) {
        SCOPED_TRACE(otherCaller ? "another caller" : "the booth");
        // The quota of 6 equals the persons listed below: two adults and one each of child, baby,
        // disabled and guide. One person charged too many would be refused.
        const qint64 product = makeProduct(6);
        // The line starts with nobody on it; counts and persons are then set separately so that
        // they can be compared.
        SaleLine line = ticketLine(product, 0, 0);
        line.adults = 2;
        line.children = 1;
        line.babies = 1;
        // This count belongs to persons of type DISABLED and the next one to those of type GUIDE.
        line.sp1 = 1;
        line.sp2 = 1;
        if (otherCaller)
            line.otherCounts = {{u"@SP3"_s, 0}, {u"@SENIORCOUNT"_s, 0}, {u"@STUDENTCOUNT"_s, 0}};
        // The order differs from that of the counts on purpose of the check: matching has to go by
        // type and not by position. The second adult is appended after the loop.
        for (const QString &type : {u"GUIDE"_s, u"ADULT"_s, u"BABY"_s, u"DISABLED"_s, u"CHILD"_s})
            line.people << guest(type);
        line.people << guest();
        // Index 1 is the first ADULT, so a card holder who is not at the head of the list is
        // covered as well.
        line.people[1].card = true;
        line.people[1].idNo = u"66677788899"_s;

        const Completion done = complete(line);
        ASSERT_GT(done.resId, 0) << done.message.toStdString();
        EXPECT_EQ(done.message, u"OK"_s);
        EXPECT_EQ(scalar(u"SELECT ADULT || '/' || CHILD || '/' || BABY || '/' || SP1 || '/' || SP2"
                         " FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
                      {done.resId})
                      .toString(),
            u"2/1/1/1/1"_s);
        // Sorting inside the aggregate makes the text independent of the order in which the rows
        // were written.
        EXPECT_EQ(scalar(u"SELECT string_agg(TYPE, ',' ORDER BY TYPE)"
                         " FROM PACKAGETOUR_RESERVATION_GUEST WHERE RESID = ?"_s,
                      {done.resId})
                      .toString(),
            u"ADULT,ADULT,BABY,CHILD,DISABLED,GUIDE"_s);
        // Six places minus six persons leaves zero, so nobody was charged twice or left out.
        EXPECT_EQ(
            scalar(u"SELECT QUOTA - RESCOUNT FROM PACKAGETOUR WHERE ID = ?"_s, {product}).toInt(),
            0);
    }
}

// Sells two cards under the same identity number but with different names. The guest master is
// found by that number and reused, so the table grows by one row over both sales, and the name of
// the later sale replaces the earlier one.
TEST_F(CompletionTest, CardHolderSeenBeforeSharesTheGuestMaster)
{
    const qint64 cards = makeProduct(5, 2, true, 300);
    qint64 masters = count(u"HOTEL_GUEST"_s);
    for (int sale = 0; sale < 2; ++sale) {
        SaleLine line = ticketLine(cards, 1, 300);
        line.people[0].card = true;
        line.people[0].idNo = u"55544433322"_s;
        line.people[0].name = sale == 0 ? u"Eski"_s : u"Yeni"_s;
        ASSERT_GT(complete(line).resId, 0);
    }
    EXPECT_EQ(count(u"HOTEL_GUEST"_s), masters + 1);
    EXPECT_EQ(
        scalar(u"SELECT NAME FROM HOTEL_GUEST WHERE NATIONALIDNO = '55544433322'"_s).toString(),
        u"Yeni"_s);
}

// The booth writes tabs and line breaks inside guest texts as character references, since the
// XML parser turns literal ones in attribute values into blanks; the references must arrive as
// the characters, in the guest row and in the card holder's guest master.
TEST_F(CompletionTest, GuestTextsKeepTabsAndLineBreaks)
{
    const qint64 product = makeProduct(5, 2, true, 300);
    SaleLine line = ticketLine(product, 2, 300);
    // Both references point into line.people, so the edits reach the line directly. Nothing may be
    // appended to that list while they are in use, since growing it could leave them dangling.
    Person &holder = line.people[0];
    holder.card = true;
    holder.name = u"\tAyşe\r\nNur "_s;
    holder.surname = u"Yılmaz\tOğlu\n"_s;
    holder.depart = u"Okul\r\nKartı"_s;
    holder.author = u"Müdür\tYrd."_s;
    holder.email = u"a\tb@kavrupol.demo"_s;
    holder.phone = u"0532\r1234567"_s;
    holder.idNo = u"12312312312"_s;
    // The second person has no card and so gets only the guest row checks. A surname of a single
    // line break and an author of a single carriage return would vanish if the texts were trimmed
    // anywhere.
    Person &ticket = line.people[1];
    ticket.name = u"Ali\r\n\tVeli"_s;
    ticket.surname = u"\n"_s;
    ticket.depart = u"Veli\tBeyanı"_s;
    ticket.author = u"\r"_s;

    const Completion done = complete(line);
    ASSERT_GT(done.resId, 0) << done.message.toStdString();
    for (const Person &p : {holder, ticket}) {
        SCOPED_TRACE(p.uid.toStdString());
        auto row = open(u"SELECT G.NAME, G.SURNAME, G.DEPART, G.AUTHOR, G.EMAIL, G.PHONE,"
                        " HG.NAME AS MASTERNAME, HG.SURNAME AS MASTERSURNAME"
                        " FROM PACKAGETOUR_RESERVATION_GUEST G"
                        " LEFT JOIN HOTEL_GUEST HG ON HG.ID = G.GUESTID WHERE G.UID = ?"_s,
            {p.uid});
        ASSERT_FALSE(row->isEmpty());
        EXPECT_EQ(row->value(u"NAME"_s).toString(), p.name);
        EXPECT_EQ(row->value(u"SURNAME"_s).toString(), p.surname);
        EXPECT_EQ(row->value(u"DEPART"_s).toString(), p.depart);
        EXPECT_EQ(row->value(u"AUTHOR"_s).toString(), p.author);
        EXPECT_EQ(row->value(u"EMAIL"_s).toString(), p.email);
        EXPECT_EQ(row->value(u"PHONE"_s).toString(), p.phone);
        // Only a card holder is expected to have a guest master to compare with.
        if (p.card) {
            EXPECT_EQ(row->value(u"MASTERNAME"_s).toString(), p.name);
            EXPECT_EQ(row->value(u"MASTERSURNAME"_s).toString(), p.surname);
        }
    }
}

// Describes one way to spoil a valid line and the message that has to answer it.
struct RefusalCase
{
    // Becomes the last part of the test's name, so it must be unique and consist of letters,
    // digits and underscores.
    const char *name;
    // The refusal the booth shows; a text ending in "…" is the message's beginning.
    const char16_t *message;
    // Runs after the valid line is built and before the first snapshot, so changes it makes in the
    // database do not count as traces of the refused sale. To use another product it has to assign
    // the product argument, because line.productId is overwritten afterwards.
    std::function<void(ParkFixture::SaleLine &, qint64 &product, ParkFixture &)> spoil;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its output;
// without it the struct would be shown as raw bytes.
void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

// Combines the shared helpers with the parameter, so that the refusal body can use snapshot() and
// GetParam() side by side.
class CompletionRefusalTest : public CompletionTest,
                              public ::testing::WithParamInterface<RefusalCase>
{
};

// Each refusal comes before anything is written: no reservation, guest or guest master, no
// code consumed, the quota untouched.
TEST_P(CompletionRefusalTest, RefusedLineLeavesNothing)
{
    // Two adults on a quota of three form a line that would be accepted, which leaves the spoiled
    // detail as the reason for the refusal.
    qint64 product = makeProduct(3);
    SaleLine line = ticketLine(product, 2, 50);
    // A campaign with an unused single-use code is included so that a code consumed by a refused
    // sale would show in usedCodes.
    line.campaignId = 2;
    line.campaignCode = u"OKUL-0009"_s;
    GetParam().spoil(line, product, *this);
    line.productId = product;
    // Has to follow spoil(), which may have replaced or altered the product.
    const Snapshot before = snapshot(product);

    const Completion refused = complete(line);
    EXPECT_EQ(refused.resId, -1);
    const QString expected = QString::fromUtf16(GetParam().message);
    // Without its last character the expected text is the fixed beginning; what follows in the
    // message is left open but printed on failure.
    if (expected.endsWith(u'…')) {
        EXPECT_TRUE(refused.message.startsWith(expected.chopped(1)))
            << refused.message.toStdString();
    } else {
        EXPECT_EQ(refused.message, expected);
    }
    EXPECT_EQ(snapshot(product), before);
}

// The cases start from the same line of two adults and cover the session, the product and its
// quota, the campaign, the agency, the people list, the person counts and the basket profile.
// Where one fault could trigger two refusals, the case adjusts the rest of the line so that the
// intended one answers. The closing function turns each name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Cases, CompletionRefusalTest,
    ::testing::Values(
        RefusalCase {"unknown_session", u"Oturum geçersiz. Lütfen programa yeniden giriş yapın.",
            [](auto &line, auto &, auto &) { line.session = ParkFixture::newUid(); }},
        RefusalCase {"malformed_session", u"Oturum geçersiz. Lütfen programa yeniden giriş yapın.",
            [](auto &line, auto &, auto &) { line.session = u"not-a-session"_s; }},
        RefusalCase {"quota_too_small", u"Kontenjan yetersiz. Kalan kontenjan: 3, istenen: 4.",
            [](auto &line, auto &, auto &) {
                // Two persons are added and the adult count is raised to match, so the counts
                // agree and only the quota of 3 against 4 is left to fail.
                line.people << ParkFixture::guest() << ParkFixture::guest();
                line.adults = 4;
            }},
        RefusalCase {"product_without_quota",
            u"Kontenjan yetersiz. Kalan kontenjan: 0, istenen: 2.",
            [](auto &, qint64 &product, ParkFixture &f) {
                // A NULL quota means no places, not unlimited ones: the message reports 0
                // remaining. RETURNING gives scalar() a row to read from the UPDATE.
                product = f.makeProduct(0);
                f.scalar(
                    u"UPDATE PACKAGETOUR SET QUOTA = NULL WHERE ID = ? RETURNING ID"_s, {product});
            }},
        RefusalCase {"disabled_product", u"Ürün bulunamadı veya satışa kapalı.",
            [](auto &, qint64 &product, ParkFixture &f) {
                f.scalar(u"UPDATE PACKAGETOUR SET ISDISABLED = 1 WHERE ID = ? RETURNING ID"_s,
                    {product});
            }},
        RefusalCase {"used_single_use_code", u"Bu kampanya kodu daha önce kullanılmış!",
            [](auto &line, auto &, auto &) { line.campaignCode = u"OKUL-0001"_s; }},
        RefusalCase {"code_of_another_campaign", u"Kampanya kodu bu kampanyaya ait değil.",
            [](auto &line, auto &, auto &) { line.campaignCode = u"GZG-1001"_s; }},
        RefusalCase {"campaign_out_of_its_sale_window",
            u"Kampanya bulunamadı veya satış süresi dışında.",
            [](auto &line, auto &, auto &) {
                // Campaign and code are changed together, so that the answer is about the sale
                // window and not about a code from another campaign.
                line.campaignId = 5;
                line.campaignCode = u"ESKI24"_s;
            }},
        RefusalCase {"deleted_agency", u"Acente bulunamadı veya satışa kapalı.",
            [](auto &line, auto &, auto &) { line.agencyId = 505; }},
        RefusalCase {"people_list_not_xml", u"Kişi listesi okunamadı: …",
            [](auto &line, auto &, auto &) {
                // The quote opened at NAME is never closed, which makes the text unreadable as
                // XML.
                line.rawPeopleXml = u"<PEOPLE><PERSON UID='x' NAME='a></PEOPLE>"_s;
            }},
        RefusalCase {"person_of_unknown_type",
            u"Kişi listesinin 1. kaydı eksik veya hatalı (UID, TYPE).",
            [](auto &line, auto &, auto &) { line.people[0].type = u"ALIEN"_s; }},
        RefusalCase {"person_without_type_attribute",
            u"Kişi listesinin 2. kaydı eksik veya hatalı (UID, TYPE).",
            [](auto &line, auto &, auto &) {
                // Both persons have a valid UID and only the second lacks its TYPE, so a missing
                // type is refused and not taken for an adult.
                line.rawPeopleXml = u"<PEOPLE><PERSON UID='%1' TYPE='ADULT'/>"
                                    "<PERSON UID='%2' NAME='Misafir'/></PEOPLE>"_s.arg(
                                        ParkFixture::newUid(), ParkFixture::newUid());
            }},
        RefusalCase {"person_without_uid",
            u"Kişi listesinin 2. kaydı eksik veya hatalı (UID, TYPE).",
            [](auto &line, auto &, auto &) { line.people[1].uid.clear(); }},
        // A line must carry its persons: the quota is charged for the persons written.
        RefusalCase {"no_people_list", u"Satış satırının kişi listesi boş.",
            [](auto &line, auto &, auto &) { line.people.clear(); }},
        RefusalCase {"blank_people_list", u"Satış satırının kişi listesi boş.",
            [](auto &line, auto &, auto &) { line.rawPeopleXml = u"  \r\n"_s; }},
        RefusalCase {"people_list_without_person", u"Satış satırının kişi listesi boş.",
            [](auto &line, auto &, auto &) { line.rawPeopleXml = u"<PEOPLE></PEOPLE>"_s; }},
        RefusalCase {"people_list_of_another_element", u"Satış satırının kişi listesi boş.",
            [](auto &line, auto &, auto &) {
                // The XML is well formed, but none of its elements is a PERSON, so it counts as an
                // empty list.
                line.rawPeopleXml = u"<PEOPLE><GUEST UID='%1' TYPE='ADULT'/></PEOPLE>"_s.arg(
                    ParkFixture::newUid());
            }},
        // One counted adult with five persons would sell five places for one, on a product
        // whose quota would hold them all.
        RefusalCase {"one_adult_counted_five_persons_listed",
            u"Satış satırındaki kişi sayısı kişi listesiyle uyuşmuyor: Yetişkin 1, listede 5.",
            [](auto &line, qint64 &product, ParkFixture &f) {
                // Two adults plus three make five listed against one counted. The large quota
                // makes sure that the mismatch is what gets reported.
                product = f.makeProduct(100);
                line.people << ParkFixture::guest() << ParkFixture::guest() << ParkFixture::guest();
                line.adults = 1;
            }},
        RefusalCase {"no_guest_counted",
            u"Satış satırındaki kişi sayısı kişi listesiyle uyuşmuyor: Yetişkin 0, listede 2.",
            [](auto &line, auto &, auto &) { line.adults = 0; }},
        RefusalCase {"more_counted_than_listed",
            u"Satış satırındaki kişi sayısı kişi listesiyle uyuşmuyor: Yetişkin 2, listede 1; "
            "Çocuk 1, listede 0.",
            [](auto &line, auto &, auto &) {
                // One adult is left in the list while two adults and a child are counted, and the
                // message names both types that differ.
                line.people.removeLast();
                line.children = 1;
            }},
        RefusalCase {"guests_of_other_types_than_counted",
            u"Satış satırındaki kişi sayısı kişi listesiyle uyuşmuyor: Bebek 1, listede 0; "
            "Engelli/Yaşlı 0, listede 1; Rehber 1, listede 0.",
            [](auto &line, auto &, auto &) {
                // The two adults agree and are missing from the message; only baby, disabled and
                // guide differ. The disabled guest is listed without being counted.
                line.people << ParkFixture::guest(u"DISABLED"_s);
                line.babies = 1;
                line.sp2 = 1;
            }},
        // A negative count of one type would hide extra persons of another.
        RefusalCase {"negative_child_count", u"Satış satırında kişi sayısı eksi olamaz.",
            [](auto &line, auto &, auto &) {
                // Three adults are listed and counted, yet with the child count of -1 the sum is
                // only 2, which is why the sign is checked for each count separately.
                line.people << ParkFixture::guest();
                line.adults = 3;
                line.children = -1;
            }},
        RefusalCase {"negative_guide_count", u"Satış satırında kişi sayısı eksi olamaz.",
            [](auto &line, auto &, auto &) {
                // The guide is listed once and counted as -1, which is also a mismatch; the sign
                // has to be reported ahead of it.
                line.people << ParkFixture::guest(u"GUIDE"_s);
                line.sp2 = -1;
            }},
        RefusalCase {"negative_sp3_count", u"Satış satırında kişi sayısı eksi olamaz.",
            [](auto &line, auto &, auto &) {
                line.people << ParkFixture::guest();
                line.adults = 3;
                // Minus one gets the message about negative counts, while a positive value in such
                // a field gets the one in the next case.
                line.otherCounts = {{u"@SP3"_s, -1}};
            }},
        RefusalCase {"senior_count", u"Satış satırında SP3, yaşlı ve öğrenci sayısı kullanılamaz.",
            [](auto &line, auto &, auto &) {
                // NULL and 0 are accepted for this count, as the matching test above shows; 1 is
                // not.
                line.otherCounts = {{u"@SENIORCOUNT"_s, 1}};
            }},
        RefusalCase {"student_count", u"Satış satırında SP3, yaşlı ve öğrenci sayısı kullanılamaz.",
            [](auto &line, auto &, auto &) {
                line.otherCounts = {{u"@STUDENTCOUNT"_s, 2}};
            }},
        RefusalCase {"basket_profile_not_a_guid", u"Sepet profili kimliği geçersiz.",
            [](auto &line, auto &, auto &) { line.basketProfileUid = u"sepet-1"_s; }},
        RefusalCase {"basket_profile_unknown", u"Sepet profili bulunamadı.",
            [](auto &line, auto &, auto &) { line.basketProfileUid = ParkFixture::newUid(); }}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// Two booths sell the last place of a product at the same moment: the second waits for the
// first one's transaction and is refused once it commits, or sells when it rolls back.
TEST_F(CompletionTest, TwoBoothsRacingForTheLastPlace)
{
    for (const bool firstCommits : {true, false}) {
        SCOPED_TRACE(firstCommits ? "first commits" : "first rolls back");
        // With a single place, at most one of the two lines can be stored.
        const qint64 product = makeProduct(1);
        const SaleLine first = ticketLine(product, 1, 10);
        const SaleLine second = ticketLine(product, 1, 10);

        Connection booth1(u"DB"_s);
        booth1.setConnectionString(parkConnectionString());
        // Declared outside the block on purpose of the unwinding order: if an ASSERT below fails,
        // the transaction ends first and releases its lock, and only then does the future's
        // destructor wait for the other thread. The other way round the test would hang.
        std::future<Completion> secondResult;
        {
            // The lock on the product lasts until this object commits or goes out of scope, which
            // is what holds the second booth back.
            Transaction sale(booth1);
            ASSERT_GT(complete(booth1, first).resId, 0);
            secondResult = completeElsewhere(second);
            // Ending the first transaction before the second booth is blocked would turn the race
            // into two sales in a row.
            ASSERT_TRUE(someoneWaitsForALock()) << "the second booth did not wait for the first";
            // A blocked booth must have no answer yet, so the future is expected to be still
            // pending after another 200 ms.
            EXPECT_EQ(
                secondResult.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
            // In the other pass the block ends without a commit, and that rolls the first sale
            // back.
            if (firstCommits)
                sale.commit();
        }
        // Must stay outside the block, because the second booth cannot finish while the first
        // transaction is open, and waiting for it there would never end.
        const Completion result = secondResult.get();
        if (firstCommits) {
            EXPECT_LT(result.resId, 1);
            EXPECT_TRUE(result.message.startsWith(u"Kontenjan yetersiz"_s))
                << result.message.toStdString();
        } else {
            EXPECT_GT(result.resId, 0) << result.message.toStdString();
        }
        // Either way exactly one reservation remains: that of the first booth after a commit, that
        // of the second after a rollback.
        EXPECT_EQ(count(u"PACKAGETOUR_RESERVATION"_s, u"PACKAGETOURID = %1"_s.arg(product)), 1);
        EXPECT_EQ(scalar(u"SELECT RESCOUNT FROM PACKAGETOUR WHERE ID = ?"_s, {product}).toInt(), 1);
    }
}

// Four threads sell 60 tickets each of one product, every thread on its own connection and with a
// transaction per sale. The PNRs they return are collected in a set, whose size shows a duplicate
// at once, and the table is checked as a second witness.
TEST_F(CompletionTest, PnrsStayUniqueUnderConcurrentCompletions)
{
    // Far more places than the 240 sales need, so no refusal for quota can get in the way.
    const qint64 product = makeProduct(100000);
    constexpr int booths = 4;
    constexpr int salesPerBooth = 60;
    // All lines are built before the first thread starts, so the threads only complete them.
    QList<QList<SaleLine>> lines(booths);
    for (auto &boothLines : lines)
        for (int i = 0; i < salesPerBooth; ++i)
            boothLines << ticketLine(product, 1, 10);

    std::vector<std::future<QStringList>> results;
    for (const auto &boothLines : lines)
        results.push_back(std::async(std::launch::async, [boothLines] {
            Connection booth(u"DB"_s);
            booth.setConnectionString(parkConnectionString());
            QStringList pnrs;
            for (const SaleLine &line : boothLines) {
                // Committing after each sale releases the product's lock, so that the other booths
                // can get in between.
                Transaction sale(booth);
                const Completion done = complete(booth, line);
                sale.commit();
                // A refused sale leaves an empty entry, which fails the length check below instead
                // of disappearing from the result.
                pnrs << (done.resId > 0 ? done.pnr : QString());
            }
            return pnrs;
        }));

    QSet<QString> distinct;
    for (auto &result : results)
        for (const QString &pnr : result.get()) {
            EXPECT_EQ(pnr.size(), 6);
            distinct.insert(pnr);
        }
    EXPECT_EQ(distinct.size(), booths * salesPerBooth);
    EXPECT_EQ(count(u"PACKAGETOUR_RESERVATION"_s, u"PACKAGETOURID = %1"_s.arg(product)),
        booths * salesPerBooth);
    // COUNT(DISTINCT) skips NULLs, so a reservation without a PNR would also make this difference
    // greater than zero.
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) - COUNT(DISTINCT PNR) FROM PACKAGETOUR_RESERVATION"_s).toInt(), 0);
}

// All lines of one sale may use its single-use code; another sale may not.
TEST_F(CompletionTest, SingleUseCodeServesEveryLineOfItsSaleOnly)
{
    const qint64 product = makeProduct(10);
    {
        // Both lines are completed inside one transaction, so the second meets the code already
        // marked by the first and must still be let through.
        Transaction sale(m_db);
        for (int lineNo = 0; lineNo < 2; ++lineNo) {
            SaleLine line = ticketLine(product, 1, 10);
            line.campaignId = 2;
            line.campaignCode = u"OKUL-0010"_s;
            line.marketId = lineNo == 0 ? 1444 : 1453;
            EXPECT_GT(complete(line).resId, 0);
        }
        sale.commit();
    }
    // Completed after the commit and outside that transaction, this line belongs to another sale
    // and finds the code used up.
    SaleLine later = ticketLine(product, 1, 10);
    later.campaignId = 2;
    later.campaignCode = u"OKUL-0010"_s;
    const Completion refused = complete(later);
    EXPECT_LT(refused.resId, 1);
    EXPECT_EQ(refused.message, u"Bu kampanya kodu daha önce kullanılmış!"_s);
}

// The visit day is the booth's own day: a date is stored as that day whatever time zone the
// server's session runs in. A date-time travels as an instant (Qt sends it in UTC), so it keeps
// its day only where the server's zone is the workstation's; the booth binds dates.
TEST_F(CompletionTest, VisitDayIsTheBoothsDay)
{
    const qint64 product = makeProduct(100);
    const QDate visit = QDate::currentDate().addDays(2);
    const QString here = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // Kiritimati is 14 hours ahead of UTC and Adak far behind it, so a day converted between zones
    // would move to a neighbour in at least one of them. The date-times use the workstation's own
    // zone, with one value at each end of the day.
    const struct
    {
        QString zone;
        QVariant value;
    } cases[] = {
        {u"Pacific/Kiritimati"_s, visit},
        {u"America/Adak"_s, visit},
        {u"Pacific/Kiritimati"_s, visit.toString(Qt::ISODate)},
        {u"America/Adak"_s, visit.toString(Qt::ISODate)},
        {here, QDateTime(visit, QTime(0, 0))},
        {here, QDateTime(visit, QTime(23, 30))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.zone + u' ' + c.value.toString()).toStdString());
        // Set again on every pass, so each line is completed under its own case's zone.
        m_db.execute(u"SET TIME ZONE '%1'"_s.arg(c.zone));
        SaleLine line = ticketLine(product, 1, 10);
        // Takes the place of the plain visit date, so that a date, an ISO text and a date-time can
        // each be bound.
        line.visitValue = c.value;
        const Completion done = complete(line);
        ASSERT_GT(done.resId, 0) << done.message.toStdString();
        EXPECT_EQ(scalar(u"SELECT TOURSTART::date FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
                      {done.resId})
                      .toDate(),
            visit);
    }
}

} // namespace

// The booth puts the answered person limits in force; a campaign without its own maximum must
// not answer 0, which would admit nobody.
TEST_F(ParkFixture, CampaignCheckAnswersTheCampaignsPersonLimits)
{
    // YAZ25 has no maximum of its own and answers 9999; the other codes answer their own limits.
    const struct
    {
        const char *code;
        int campaignId;
        int maxPax;
        int minPax;
    } cases[] = {
        {"YAZ25", 1, 9999, 0},
        {"AILE4", 3, 4, 3},
        {"OKUL-0002", 2, 40, 10},
        {"TTELEKOM", 75, 1, 0},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // Joining the three values gives one text to compare, such as 3/4/3 for AILE4. A NULL in
        // any of them would make the whole text NULL and fail the comparison.
        EXPECT_EQ(scalar(u"SELECT CAMPAIGNID || '/' || MAXPAX || '/' || MINPAX FROM"
                         " sp_portal_tour_usecampaign(portalid => 282, code => ?)"_s,
                      {code})
                      .toString(),
            u"%1/%2/%3"_s.arg(c.campaignId).arg(c.maxPax).arg(c.minPax))
            << c.code;
    }
    // This code's campaign is outside its sale window, so the check has to deny it just as the
    // completion does.
    EXPECT_FALSE(scalar(u"SELECT SUCCESS FROM sp_portal_tour_usecampaign(portalid => 282,"
                        " code => 'ESKI24')"_s)
                     .toBool());
}
