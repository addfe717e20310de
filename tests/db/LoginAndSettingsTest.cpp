/*
 * Checks what the program relies on in the park database: logging in, reading settings, handing
 * out keys and storing booleans. The login tests go through callLogin, which builds the procedure
 * call from the connection's dialect, and watch the number of rows in PORTAL_SESSION. The other
 * tests run straight on ParkFixture with its open, scalar and count helpers. A bad statement
 * arrives as DbError, while a refused login is an ordinary result without rows.
 */
#include "db/ParkFixture.h"

#include "data/DbError.h"

#include <QSet>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

class LoginTest : public ParkFixture
{
protected:
    // The values must stay in the order of the parameter names. QVariant arguments let a test pass
    // a typed null as easily as a text.
    std::unique_ptr<RecordSet> callLogin(const QVariant &email, const QVariant &password,
        const QVariant &isCorp = true, const QVariant &portal = u"282"_s)
    {
        return open(m_db.dialect().procedureCall(u"SP_PORTAL_LOGIN"_s,
                        {u"@EMAIL"_s, u"@PASSORRESID"_s, u"@ISCORP"_s, u"@PORTALID"_s}),
            {email, password, isCorp, portal});
    }
};

TEST_F(LoginTest, DemoUserOpensASession)
{
    const qint64 sessions = count(u"PORTAL_SESSION"_s);
    auto row = callLogin(u"Seviye10@Kavrupol.demo"_s, u"Kavrupol-10"_s);
    ASSERT_EQ(row->recordCount(), 1);
    EXPECT_EQ(row->value(u"ID"_s).toInt(), 7);
    EXPECT_EQ(row->value(u"USERID"_s).toInt(), 7);
    EXPECT_EQ(row->value(u"NAME"_s).toString(), u"Ahmet Öztürk"_s);
    // The braces are taken off if present, because the bare form is both bound as a parameter and
    // set between quotes in the UPDATE below.
    const QString session = row->value(u"SESSION"_s).toString().remove(u'{').remove(u'}');
    EXPECT_FALSE(QUuid::fromString(session).isNull()) << session.toStdString();
    EXPECT_EQ(count(u"PORTAL_SESSION"_s), sessions + 1);
    EXPECT_EQ(scalar(u"SELECT USERID FROM PORTAL_SESSION WHERE ID = ?"_s, {session}).toInt(), 7);
    EXPECT_EQ(scalar(u"SELECT ADMINLEVEL FROM STDUSER WHERE ID = 7"_s).toInt(), 10);

    // The booth tags the session with the agency it prices for.
    m_db.execute(u"UPDATE PORTAL_SESSION SET PORTALSELLERID = 501 WHERE ID = '%1'"_s.arg(session));
    EXPECT_EQ(
        scalar(u"SELECT PORTALSELLERID FROM PORTAL_SESSION WHERE ID = ?"_s, {session}).toInt(),
        501);
}

TEST_F(LoginTest, PasswordsAreStoredAsSaltedHashesOnly)
{
    auto users = open(u"SELECT EMAIL, PASSWORDHASH FROM STDUSER ORDER BY ID"_s);
    QSet<QString> hashes;
    for (users->first(); !users->eof(); users->next()) {
        const QString hash = users->value(1).toString();
        EXPECT_TRUE(hash.startsWith(u"$2a$"_s)) << hash.toStdString();
        EXPECT_FALSE(hash.contains(u"Kavrupol"_s));
        // A bcrypt text starts with the scheme, two cost digits and a dollar sign, as in $2a$04$,
        // which is 7 characters; the 22 after them are the salt.
        hashes.insert(hash.mid(7, 22));
    }
    // The set drops duplicates, so the sizes agree only when each user has a salt of their own.
    EXPECT_EQ(hashes.size(), users->recordCount()) << "two users share a salt";
}

// A refusal says nothing about why: unknown user, wrong password and the rest look the same.
TEST_F(LoginTest, RefusalsLookAlike)
{
    // The password is known, so the case below that uses it can be put down to ISDISABLED = 1.
    // Cost 4 is the lowest gen_salt takes for bf and keeps the hashing quick.
    m_db.execute(u"INSERT INTO STDUSER (PORTALID, EMAIL, FIRSTNAME, LASTNAME, PASSWORDHASH, "
                 "ADMINLEVEL, ISDISABLED) VALUES (282, 'kapali@kavrupol.demo', 'Kapalı', 'Hesap', "
                 "crypt('Gizli-1', gen_salt('bf', 4)), 3, 1)"_s);
    const struct
    {
        const char *name;
        QVariant email, password, isCorp, portal;
    } cases[] = {
        {"wrong password", u"seviye5@kavrupol.demo"_s, u"Kavrupol-4"_s, true, u"282"_s},
        {"unknown user", u"kimse@kavrupol.demo"_s, u"Kavrupol-5"_s, true, u"282"_s},
        {"password in other case", u"seviye5@kavrupol.demo"_s, u"KAVRUPOL-5"_s, true, u"282"_s},
        {"empty password", u"seviye5@kavrupol.demo"_s, u""_s, true, u"282"_s},
        {"no password", u"seviye5@kavrupol.demo"_s, QVariant(QMetaType::fromType<QString>()), true,
            u"282"_s},
        {"disabled user", u"kapali@kavrupol.demo"_s, u"Gizli-1"_s, true, u"282"_s},
        {"other portal", u"seviye5@kavrupol.demo"_s, u"Kavrupol-5"_s, true, u"283"_s},
        {"not corporate", u"seviye5@kavrupol.demo"_s, u"Kavrupol-5"_s, false, u"282"_s},
        {"quote in e-mail", u"x' OR '1'='1"_s, u"x' OR '1'='1"_s, true, u"282"_s},
    };
    const qint64 sessions = count(u"PORTAL_SESSION"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto row = callLogin(c.email, c.password, c.isCorp, c.portal);
        EXPECT_TRUE(row->isEmpty());
        // Even a refusal must carry the four columns, so that a caller can look fields up by name
        // before it knows whether a row came.
        ASSERT_EQ(row->fieldCount(), 4);
        EXPECT_TRUE(row->hasField(u"ID"_s) && row->hasField(u"SESSION"_s)
            && row->hasField(u"NAME"_s) && row->hasField(u"USERID"_s));
    }
    EXPECT_EQ(count(u"PORTAL_SESSION"_s), sessions);
}

// Each setting is read twice, the second time with another default. A key that was not there must
// have been stored by the first read, or the second would return başka instead of varsayılan.
TEST_F(ParkFixture, SettingsReadersReturnTheStoredValueOrStoreTheDefault)
{
    const QString std = m_db.dialect().procedureCall(u"SP_READSTDCONFIG"_s,
        {u"@PROGNAME"_s, u"@SECTIONSTR"_s, u"@KEYSTR"_s, u"@DEFAULTVALUE"_s});
    const QString portal = m_db.dialect().procedureCall(
        u"SP_READPORTALCONFIG"_s, {u"@PORTALID"_s, u"@KEYSTR"_s, u"@DEFAULTVALUE"_s});
    // Makes the stored value differ from the default of 1200 passed below, so a reader that
    // ignored the table would be caught.
    m_db.execute(u"UPDATE STDCONFIG SET VALUESTR = '1500' WHERE KEYSTR = 'Yazarkasa Fis Limiti'"_s);

    const struct
    {
        QString sql;
        QVariantList arguments;
        QString expected;
    } cases[] = {
        {std, {u"Nesk"_s, u"Nesk"_s, u"Yazarkasa Fis Limiti"_s, u"1200"_s}, u"1500"_s},
        {std, {u"Nesk"_s, u"Nesk"_s, u"Yeni Ayar Ğüşİ"_s, u"varsayılan"_s}, u"varsayılan"_s},
        {portal, {u"282"_s, u"Analizler Admin Level Seviyesi"_s, u"8"_s}, u"8"_s},
        {portal,
            {282, u"PC:KASA-12 Nesk:12 Mac:00-11-22-33-44-55 Yazarkasa Fis Kesilmesin"_s, u"0"_s},
            u"0"_s},
    };
    for (const auto &c : cases) {
        // The key stands just before the default in both calls: index 2 of four arguments, index 1
        // of three.
        SCOPED_TRACE(c.arguments.at(c.arguments.size() - 2).toString().toStdString());
        auto first = open(c.sql, c.arguments);
        ASSERT_EQ(first->recordCount(), 1);
        EXPECT_EQ(first->value(0).toString(), c.expected);
        QVariantList changedDefault = c.arguments;
        changedDefault.last() = u"başka"_s;
        EXPECT_EQ(open(c.sql, changedDefault)->value(0).toString(), c.expected);
    }
}

TEST_F(ParkFixture, CounterHandsOutFreeKeysAboveTheTableAndNeverTwice)
{
    const int highest = scalar(u"SELECT MAX(ID) FROM PACKAGETOUR"_s).toInt();
    const QString sql = m_db.dialect().nextCounterQuery();
    const int first = scalar(sql, {u"PACKAGETOUR"_s, u"ID"_s}).toInt();
    // The lower-case names must reach the same counter: if the first call gave 41, this one gives
    // 42.
    const int second = scalar(sql, {u"packagetour"_s, u"id"_s}).toInt();
    EXPECT_GT(first, highest);
    EXPECT_EQ(second, first + 1);

    // A row written with a key of its own pushes the counter past it.
    m_db.execute(
        u"INSERT INTO PORTAL_EXPENSERECEIPT (ID, PORTALID, DATE) VALUES (?, 282, CURRENT_DATE)"_s,
        {500});
    EXPECT_EQ(scalar(sql, {u"PORTAL_EXPENSERECEIPT"_s, u"ID"_s}).toInt(), 501);
    // Unknown names, and a name carrying a second statement, must fail with DbError; the count at
    // the end shows that STDUSER still holds rows.
    EXPECT_THROW(scalar(sql, {u"NO_SUCH_TABLE"_s, u"ID"_s}), DbError);
    EXPECT_THROW(scalar(sql, {u"PACKAGETOUR; DROP TABLE STDUSER"_s, u"ID"_s}), DbError);
    EXPECT_THROW(scalar(sql, {u"PACKAGETOUR"_s, u"NO_SUCH_COLUMN"_s}), DbError);
    EXPECT_GT(count(u"STDUSER"_s), 0);
}

// The program binds booleans into columns that are bit on SQL Server (ISUSED := false when it
// imports campaign codes) and compares them with 0 and 1 in its statements.
TEST_F(ParkFixture, BooleansBindIntoBitColumnsThatCompareWithZeroAndOne)
{
    const QString insert
        = u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, ISUSED, "
          "CREATEDATE) VALUES (?, ?, ?, ?, LOCALTIMESTAMP)"_s;
    m_db.execute(insert, {282, 2, u"BOOL-1"_s, false});
    m_db.execute(insert, {282, 2, u"BOOL-2"_s, true});
    EXPECT_EQ(
        count(u"PACKAGETOUR_CAMPAIGN_CODE"_s, u"CODE LIKE 'BOOL-%' AND COALESCE(ISUSED, 0) = 0"_s),
        1);
    EXPECT_EQ(count(u"PACKAGETOUR_CAMPAIGN_CODE"_s, u"CODE LIKE 'BOOL-%' AND ISUSED = 1"_s), 1);
    // A code imported twice into the same campaign is refused by the database.
    EXPECT_THROW(m_db.execute(insert, {282, 2, u"BOOL-1"_s, false}), DbError);
    // The same code must go into campaign 4, as a code is unique only within its campaign; an
    // exception here fails the test.
    m_db.execute(insert, {282, 4, u"BOOL-1"_s, false});
}

} // namespace
