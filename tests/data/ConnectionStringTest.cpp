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
            cs.port();
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Configuration);
            EXPECT_TRUE(e.text().contains(c.named)) << e.text().toStdString();
        }
    }
}
