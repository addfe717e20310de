#pragma once

#include "app/IniSettings.h"

class Connection;

// The program's three setting stores: the workstation file Config.ini, the installation file
// Database.ini beside the program, and the settings the park database holds for the program
// ("Nesk") and for the portal.
class ConfigStore
{
public:
    ConfigStore(const QString &configIniPath, const QString &databaseIniPath, Connection &db);

    // Where the files live on this platform: C:\OrvNesk\Config.ini on Windows; elsewhere the
    // folder NESK_CONFIG_DIR, else $XDG_CONFIG_HOME/OrvNesk (~/.config/OrvNesk). Database.ini
    // lies in the program folder, or in NESK_APP_DIR when that is set.
    static QString defaultConfigIniPath();
    static QString defaultAppFolder(const QString &executableFolder);

    QString ReadConfigString(const QString &section, const QString &key, const QString &def);
    int ReadConfigInteger(const QString &section, const QString &key, int def);
    bool ReadConfigBool(const QString &section, const QString &key, bool def);
    QString ReadDatabaseIni(const QString &section, const QString &key, const QString &def);
    void WriteDatabaseIni(const QString &section, const QString &key, const QString &value);

    // Errors of the procedures propagate. No row (or NULL) reads as empty text.
    QString ReadStdConfig(const QString &section, const QString &key, const QString &def);
    QString ReadPortalConfig(const QString &key, const QString &def);

    void setPortalId(const QString &portalId) { m_portalId = portalId; }

    const IniSettings &configIni() const { return m_config; }
    const IniSettings &databaseIni() const { return m_database; }

private:
    QString firstValue(const QString &sql, const QVariantList &parameters);

    IniSettings m_config;
    IniSettings m_database;
    Connection &m_db;
    QString m_portalId = QStringLiteral("282");
};
