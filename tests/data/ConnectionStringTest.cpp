/*
 * Exercises ConnectionString in three directions: text read into its parts, parts written back
 * into text, and text turned into an ODBC string for FreeTDS. Most tests run a table of cases
 * through one loop and print the input on a failure. The writing test also parses each expected
 * string again, so reader and writer must agree on key names, quoting and where the port goes. Bad
 * input has to surface as a DbError whose text names the offending piece.
 */
#include "data/ConnectionString.h"
#include "data/DbError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ConnectionString, ReadsTheOleDbForm)
{
    const auto cs = ConnectionString::parse(
        u"Provider=SQLOLEDB.1;Password=\"a;b'c\";Persist Security Info=True;User ID=sa;"
        "Initial Catalog=DIDA;Data Source=10.0.0.5,1444"_s);
    EXPECT_EQ(cs.engine(), ConnectionString::Engine::SqlServer);
    EXPECT_EQ(cs.password(), u"a;b'c"_s);
    EXPECT_EQ(cs.user(), u"sa"_s);
    EXPECT_EQ(cs.catalog(), u"DIDA"_s);
    EXPECT_EQ(cs.host(), u"10.0.0.5"_s);
    EXPECT_EQ(cs.port(), 1444);
}

TEST(ConnectionString, ChoosesTheEngineByProvider)
{
    // Key and provider are matched without regard to case, as the second row shows. In the last
    // row the driver is PostgreSQL's, yet the engine is Odbc: Provider decides, not Driver.
    const struct
    {
        QString text;
        ConnectionString::Engine engine;
    } cases[] = {
        {u"Provider=SQLOLEDB.1;Data Source=x"_s, ConnectionString::Engine::SqlServer},
        {u"provider=sqlncli11;Data Source=x"_s, ConnectionString::Engine::SqlServer},
        {u"Provider=MSOLEDBSQL;Data Source=x"_s, ConnectionString::Engine::SqlServer},
        {u"Provider Name=SQL Server;Data Source=x;Database=DIDA"_s, ConnectionString::Engine::SqlServer},
        {u"Provider=PostgreSQL;Data Source=localhost"_s, ConnectionString::Engine::PostgreSql},
        {u"Provider=MSDASQL;Driver={PostgreSQL Unicode}"_s, ConnectionString::Engine::Odbc},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConnectionString::parse(c.text).engine(), c.engine) << c.text.toStdString();
}

TEST(ConnectionString, BadInputIsNamed)
{
    const struct
    {
        QString text;
        QString named;
    } cases[] = {
        {u"Provider=Oracle;Data Source=x"_s, u"bilinmeyen sağlayıcı \"Oracle\""_s},
        {u"Data Source=x;Initial Catalog=DIDA"_s, u"Provider belirtilmemiş"_s},
        {u"Provider=SQLOLEDB.1;garbage"_s, u"\"garbage\" bölümünde '=' yok"_s},
        {u"Provider=SQLOLEDB.1;Password=\"open"_s, u"\"Password\" değerinin tırnağı kapanmamış"_s},
        {u"Provider=PostgreSQL;Data Source=h,port"_s, u"geçersiz port \"port\""_s},
        {u"Provider=;Data Source=h"_s, u"Provider boş"_s},
    };
    for (const auto &c : cases) {
        try {
            const auto cs = ConnectionString::parse(c.text);
            // The port is read inside the try, so "h,port" counts as refused whether parse() or
            // port() raises the error.
            cs.port();
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Configuration);
            EXPECT_TRUE(e.text().contains(c.named)) << e.text().toStdString();
        }
    }
}

TEST(ConnectionString, PartsArePutInPlaceAndEveryOtherKeyIsKept)
{
    // The order is provider, host, port, catalog, user, password. Port 0 means that no port is
    // written, and the password a;b needs quotes in the result because of its semicolon.
    const ConnectionString::Parts parts {
        u"SQLOLEDB.1"_s, u"SRV\\PARK"_s, 0, u"DIDA"_s, u"kasa"_s, u"a;b"_s};
    // A part whose key is already there is replaced on the spot under the key's own spelling, such
    // as PWD or server; a part without a key is added at the end. An empty user, password or
    // catalog adds nothing. Port 0 also removes an old port: "old,1444" becomes "SRV\PARK", and
    // Port=5433 disappears. A new port goes after the comma for SQL Server ("y,1450") but into an
    // existing Port key for PostgreSQL.
    const struct
    {
        QString text;
        ConnectionString::Parts parts;
        QString expected;
    } cases[] = {
        {u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
         "Initial Catalog=DIDA;Data Source=old,1444;Encrypt=yes"_s,
            {u"SQLOLEDB.1"_s, u"SRV\\PARK"_s, 0, u"DIDA"_s, {}, {}},
            u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
            "Initial Catalog=DIDA;Data Source=SRV\\PARK;Encrypt=yes"_s},
        {u"Driver={FreeTDS};server=old;PWD=x;Database=D;UID=u;Provider=SQLOLEDB.1"_s, parts,
            u"Driver={FreeTDS};server=SRV\\PARK;PWD=\"a;b\";Database=DIDA;UID=kasa;Provider=SQLOLEDB.1"_s},
        {u"Provider=PostgreSQL;Data Source=db;Port=5433;Initial Catalog=DIDA"_s,
            {u"PostgreSQL"_s, u"db2"_s, 5434, u"DIDA"_s, u"nesk"_s, {}},
            u"Provider=PostgreSQL;Data Source=db2;Port=5434;Initial Catalog=DIDA;User ID=nesk"_s},
        {u"Provider=PostgreSQL;Port=5433;Data Source=db"_s,
            {u"PostgreSQL"_s, u"db"_s, 0, {}, {}, {}}, u"Provider=PostgreSQL;Data Source=db"_s},
        {u"Provider Name=SQL Server;Data Source=x;Login Prompt=False"_s,
            {u"SQL Server"_s, u"y"_s, 1450, u"DIDA"_s, {}, {}},
            u"Provider Name=SQL Server;Data Source=y,1450;Login Prompt=False;Initial Catalog=DIDA"_s},
        {{}, parts,
            u"Provider=SQLOLEDB.1;Data Source=SRV\\PARK;Initial Catalog=DIDA;User ID=kasa;"
            "Password=\"a;b\""_s},
        // Two names of one part: the one the reader prefers takes it, the other goes, wherever
        // each stands; so do earlier copies of a key.
        {u"Provider=SQLOLEDB.1;Initial Catalog=OLD;Data Source=a;Database=OLD2;Server=b;"
         "PWD=x;UID=u;User ID=;Password=y;Password=z"_s,
            parts,
            u"Provider=SQLOLEDB.1;Initial Catalog=DIDA;Data Source=SRV\\PARK;User ID=kasa;"
            "Password=\"a;b\""_s},
        {u"Provider=PostgreSQL;Port=1;Server=db;Port=2;Provider Name=Old"_s,
            {u"PostgreSQL"_s, u"db"_s, 0, {}, {}, {}}, u"Provider=PostgreSQL;Server=db"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ConnectionString::withParts(c.text, c.parts), c.expected) << c.text.toStdString();
        // Reading the result back proves that the quoting is undone and that a removed port reads
        // as 0.
        const auto again = ConnectionString::parse(c.expected);
        EXPECT_EQ(again.host(), c.parts.host);
        EXPECT_EQ(again.port(), c.parts.port);
        EXPECT_EQ(again.password(), c.parts.password);
        EXPECT_EQ(again.catalog(), c.parts.catalog);
        EXPECT_EQ(again.user(), c.parts.user);
    }
    EXPECT_THROW(ConnectionString::withParts(u"Provider=SQLOLEDB.1;garbage"_s, parts), DbError);
}

TEST(ConnectionString, ANamedInstanceIsReachedWithoutAForcedPort)
{
    // SQL Server's named instances are normally found by name through its browser service, so a
    // PORT= beside SRV\INSTANCE would compete with the name. The flag says whether PORT= may
    // appear at all.
    const struct
    {
        QString text;
        QString server;
        bool port;
    } cases[] = {
        {u"Provider=SQLOLEDB.1;Data Source=SRV\\INSTANCE;Initial Catalog=DIDA"_s,
            u"SERVER={SRV\\INSTANCE};DATABASE={DIDA}"_s, false},
        {u"Provider=SQLOLEDB.1;Data Source=10.0.0.5,1444;Initial Catalog=DIDA"_s,
            u"SERVER={10.0.0.5};PORT=1444;DATABASE={DIDA}"_s, true},
    };
    for (const auto &c : cases) {
        const QString odbc = ConnectionString::parse(c.text).freeTdsOdbcText();
        EXPECT_TRUE(odbc.contains(c.server)) << odbc.toStdString();
        EXPECT_EQ(odbc.contains(u"PORT="_s), c.port) << odbc.toStdString();
    }
    // An integrated login takes its identity from the operating system, so the User ID left in the
    // string must not reach the driver.
    const QString integrated = ConnectionString::parse(
        u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=SRV\\I;User ID=sa"_s)
                                   .freeTdsOdbcText();
    EXPECT_FALSE(integrated.contains(u"UID="_s));
}
