/*
 * Gives one access point to the settings in two ini files and in the database. The ini calls pass
 * straight to their file object, while the database calls build a procedure call in the
 * connection's dialect and take a single value from its result. The connection is held by
 * reference and must outlive the store. setPortalId has to come before ReadPortalConfig if another
 * portal than the initial one is meant.
 */
#include "app/ConfigStore.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/RecordSet.h"

#include <QDir>

using namespace Qt::StringLiterals;

ConfigStore::ConfigStore(const QString &configIniPath, const QString &databaseIniPath,
                         Connection &db)
    : m_config(configIniPath, true), m_database(databaseIniPath, false), m_db(db)
{
}

QString ConfigStore::defaultConfigIniPath()
{
#ifdef Q_OS_WIN
    return u"C:\\OrvNesk\\Config.ini"_s;
#else
    QString folder = qEnvironmentVariable("NESK_CONFIG_DIR");
    // An empty variable counts as unset, so the search goes on to the next place.
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + u"/.config"_s;
        folder = base + u"/OrvNesk"_s;
    }
    return QDir(folder).filePath(u"Config.ini"_s);
#endif
}

QString ConfigStore::defaultAppFolder(const QString &executableFolder)
{
    const QString folder = qEnvironmentVariable("NESK_APP_DIR");
    // A relative folder is resolved against the current directory. The closing slash lets a file
    // name be appended directly.
    return QDir(folder.isEmpty() ? executableFolder : folder).absolutePath() + u'/';
}

QString ConfigStore::ReadConfigString(const QString &section, const QString &key,
                                      const QString &def)
{
    return m_config.readString(section, key, def);
}

int ConfigStore::ReadConfigInteger(const QString &section, const QString &key, int def)
{
    return m_config.readInteger(section, key, def);
}

bool ConfigStore::ReadConfigBool(const QString &section, const QString &key, bool def)
{
    return m_config.readBool(section, key, def);
}

QString ConfigStore::ReadDatabaseIni(const QString &section, const QString &key,
                                     const QString &def)
{
    return m_database.readString(section, key, def);
}

void ConfigStore::WriteDatabaseIni(const QString &section, const QString &key,
                                   const QString &value)
{
    m_database.write(section, key, value);
}

QString ConfigStore::firstValue(const QString &sql, const QVariantList &parameters)
{
    RecordSet result;
    result.open(m_db, sql, parameters);
    // The field count is tested before value(0) so that a result without columns is not read. The
    // caller's default plays no part here: it is handed to the procedure, which decides when to
    // use it.
    if (result.eof() || result.fieldCount() == 0 || result.value(0).isNull())
        return {};
    return result.value(0).toString();
}

QString ConfigStore::ReadStdConfig(const QString &section, const QString &key, const QString &def)
{
    const QString sql = m_db.dialect().procedureCall(
        u"SP_READSTDCONFIG"_s, {u"@PROGNAME"_s, u"@SECTIONSTR"_s, u"@KEYSTR"_s, u"@DEFAULTVALUE"_s});
    // The values are matched to the parameter names by position, so both lists must keep the same
    // order.
    return firstValue(sql, {u"Nesk"_s, section, key, def});
}

QString ConfigStore::ReadPortalConfig(const QString &key, const QString &def)
{
    bool ok = false;
    // The id is kept as text but passed as a number; text such as "28a" is refused before the
    // database is asked.
    const int portal = m_portalId.toInt(&ok);
    if (!ok)
        throw NeskError(u"Portal numarası '%1' bir tamsayı değil (Database.ini, [Sistem] PordalId)"_s
                            .arg(m_portalId));
    const QString sql = m_db.dialect().procedureCall(
        u"SP_READPORTALCONFIG"_s, {u"@PORTALID"_s, u"@KEYSTR"_s, u"@DEFAULTVALUE"_s});
    return firstValue(sql, {portal, key, def});
}
