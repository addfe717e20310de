#pragma once

#include <QList>
#include <QPair>
#include <QString>

// An OLE DB style connection string ("Provider=…;Data Source=…;Initial Catalog=DIDA;…").
// Keys are matched without regard to case, values keep their text; a value may be quoted
// with double or single quotes to hold a semicolon.
class ConnectionString
{
public:
    enum class Engine { SqlServer, PostgreSql, Odbc };

    // Throws DbError(Configuration) naming the fault when the text cannot be read or names
    // a provider this program cannot speak to.
    static ConnectionString parse(const QString &text);

    struct Parts
    {
        QString provider;
        QString host;
        int port = 0;
        QString catalog;
        QString user;
        QString password;
    };
    // The string for the given parts; values holding a semicolon or a quote are quoted.
    static QString compose(const Parts &parts);
    // The text with the given parts put in, each under the key the text already uses for it
    // ("Data Source" or "Server", "PWD" or "Password", …) and in its place; where the text
    // holds more than one of a part's keys, the one the part is read from keeps it and the
    // others go. A part the text lacks is appended when it is not empty. Every other key
    // ("Integrated Security", "Driver", "Encrypt", …) is kept, in order. Throws
    // DbError(Configuration) when the text cannot be read as key=value pairs.
    static QString withParts(const QString &text, const Parts &parts);

    // The ODBC connection text for FreeTDS of a SQL Server string. A port is named only when
    // the string names one, so that "SRV\INSTANCE" is found through the server's browser.
    QString freeTdsOdbcText() const;

    QString value(const QString &key) const;
    bool contains(const QString &key) const;

    Engine engine() const { return m_engine; }
    QString provider() const { return value(QStringLiteral("Provider")); }
    QString host() const;
    int port() const; // 0 when the string names none
    QString catalog() const;
    QString user() const;
    QString password() const;
    bool integratedSecurity() const;

private:
    using Pairs = QList<QPair<QString, QString>>;
    static Pairs pairsOf(const QString &text);

    Pairs m_pairs;
    Engine m_engine = Engine::SqlServer;
};
