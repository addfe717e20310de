#pragma once

#include <QString>

class ConfigStore;

// The three stored connection strings as the connection dialog edits them. Passwords are
// shown masked; a masked password left as it was keeps the stored one.
class ConnectionDefinition
{
public:
    static constexpr auto Mask = u"********";

    explicit ConnectionDefinition(ConfigStore &config) : m_config(config) {}

    struct Strings
    {
        QString main;
        QString uni;
        QString ent;
    };

    // The stored strings, unscrambled, with their passwords masked.
    Strings load() const;
    // Writes the three strings (main, UniDAC, ERP in this order), scrambled, restoring a
    // password that was left masked. There is no validation and no test connection.
    void save(const Strings &edited);

    static QString maskPassword(const QString &connectionString);
    static QString restorePassword(const QString &edited, const QString &stored);

private:
    Strings stored() const;

    ConfigStore &m_config;
};
