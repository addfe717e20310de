/*
 * Checks two ways of keeping secrets out of sight. Connection strings are scrambled in the
 * database ini; load shows them with the password masked, and save puts the stored password back
 * where the mask was left. Access codes are kept as salted hashes and compared through matches.
 */
#include "app/ConnectionDefinition.h"
#include "app/ConfigStore.h"
#include "data/AccessCode.h"
#include "data/Connection.h"
#include "data/InvertText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ConnectionDefinition, ShowsPasswordsMaskedAndKeepsThemWhenLeftMasked)
{
    QTemporaryDir dir;
    Connection db(u"DB"_s);
    ConfigStore config(dir.filePath(u"Config.ini"_s), dir.filePath(u"Database.ini"_s), db);
    // The password is quoted and holds a semicolon and an apostrophe, so a mask that stopped at
    // the first semicolon would leave its tail readable.
    const QString main = u"Provider=SQLOLEDB.1;Password=\"s;cr'et\";User ID=sa;Initial Catalog=DIDA"_s;
    config.WriteDatabaseIni(u"Sql Server Params"_s, u"Param1"_s, InvertText(main));
    config.WriteDatabaseIni(u"EntDb Sql Server Params"_s, u"Param1"_s,
                            InvertText(u"Provider=SQLOLEDB.1;PWD=erp;Initial Catalog=NETSIS"_s));

    ConnectionDefinition definition(config);
    const auto shown = definition.load();
    EXPECT_FALSE(shown.main.contains(u"s;cr'et"_s));
    EXPECT_EQ(shown.main, u"Provider=SQLOLEDB.1;Password=********;User ID=sa;Initial Catalog=DIDA"_s);
    EXPECT_EQ(shown.uni, QString());

    auto edited = shown;
    // Only the catalog is edited and the mask stays in the text; the saved string must carry the
    // old password, quotes included, next to DIDA2.
    edited.main.replace(u"Initial Catalog=DIDA"_s, u"Initial Catalog=DIDA2"_s);
    edited.uni = u"Provider Name=SQL Server;Password=new;Database=DIDA"_s;
    definition.save(edited);
    // InvertText undoes itself, so the same call that scrambled the text reads it back.
    EXPECT_EQ(InvertText(config.ReadDatabaseIni(u"Sql Server Params"_s, u"Param1"_s, {})),
              u"Provider=SQLOLEDB.1;Password=\"s;cr'et\";User ID=sa;Initial Catalog=DIDA2"_s);
    EXPECT_EQ(InvertText(config.ReadDatabaseIni(u"Uni Sql Server Params"_s, u"Param1"_s, {})),
              edited.uni);
    // This string went back just as load gave it, and its password under the short key PWD must
    // survive as well.
    EXPECT_EQ(InvertText(config.ReadDatabaseIni(u"EntDb Sql Server Params"_s, u"Param1"_s, {})),
              u"Provider=SQLOLEDB.1;PWD=erp;Initial Catalog=NETSIS"_s);
}

TEST(AccessCode, OnlyTheRightCodeMatchesItsSaltedHash)
{
    const QString stored = AccessCode::hash(u"20191453"_s);
    EXPECT_FALSE(stored.contains(u"20191453"_s));
    // The same code hashes differently each time, so stored values cannot be compared with each
    // other; matches has to take the salt from the stored text.
    EXPECT_NE(stored, AccessCode::hash(u"20191453"_s)) << "each hash has its own salt";
    EXPECT_TRUE(AccessCode::matches(u"20191453"_s, stored));
    EXPECT_FALSE(AccessCode::matches(u"20191454"_s, stored));
    EXPECT_FALSE(AccessCode::matches(QString(), stored));
    EXPECT_FALSE(AccessCode::matches(u"20191453"_s, QString()));
    // A bare code in place of a hash is refused even though it equals the typed one.
    EXPECT_FALSE(AccessCode::matches(u"20191453"_s, u"20191453"_s));
}
