#include "app/MainState.h"

#include "data/InvertText.h"
#include "data/NeskError.h"
#include "data/ddset/TDDSet.h"

#include <QDir>

using namespace Qt::StringLiterals;

MainState::MainState(const RunMode &mode, const QString &appFolder, const QString &configIniPath,
                     Prompt &p)
    : prompt(p)
    , runMode(mode)
    , AppDizin(appFolder)
    , queries(connections.DB, p)
    , config(configIniPath, appFolder + u"Database.ini"_s, connections.DB)
    , tLog(connections.dbLog)
{
    // Datasets made without a connection work on the park database and speak through the
    // booth's prompt.
    TDDSet::setDefaultConnection(&connections.DB);
    TDDSet::setDefaultPrompt(&prompt);
}

MainState::~MainState()
{
    TDDSet::setDefaultConnection(nullptr);
    TDDSet::setDefaultPrompt(nullptr);
}

void MainState::BuildConnections()
{
    const QString lagKey = u"Azami Gecikme (sn)"_s;
    const int maxLag = IniSettings::toInteger(
        config.ReadDatabaseIni(OkumaBolumu, lagKey,
            QString::number(ReadConnection::DefaultMaxLagSeconds)),
        config.databaseIni().path(), OkumaBolumu, lagKey);
    const Connections::Stored stored{
        InvertText(config.ReadDatabaseIni(u"Sql Server Params"_s, u"Param1"_s, {})),
        InvertText(config.ReadDatabaseIni(u"EntDb Sql Server Params"_s, u"Param1"_s, {})),
        InvertText(config.ReadDatabaseIni(u"Uni Sql Server Params"_s, u"Param1"_s, {})),
        InvertText(config.ReadDatabaseIni(OkumaBolumu, u"Param1"_s, {})),
        maxLag,
    };
    // The test executables' own database is a setting kept scrambled like the others.
    const QString testString = runMode.FNeskTest
        ? InvertText(config.ReadDatabaseIni(u"Test Sql Server Params"_s, u"Param1"_s, {}))
        : QString();
    connections.BuildConnections(stored, runMode.FNeskTest, testString, prompt);
}

void MainState::PrepareUserFolder()
{
    // The user name comes from the database: keep it from naming another folder.
    QString name = FUserName;
    for (const QChar c : u"/\\:*?\"<>|"_s)
        name.replace(c, u'_');
    if (name.trimmed().isEmpty() || name == u"."_s || name == u".."_s)
        name = u"_"_s;
    const QString folder = AppDizin + u"Users/"_s + name;
    if (!QDir().mkpath(folder))
        throw NeskError(u"%1 klasörü oluşturulamadı."_s.arg(folder));
    UserFolder = folder + u'/';
}
