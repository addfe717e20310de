#include "data/Connection.h"

#include "data/CLibraryLocale.h"
#include "data/ConnectionString.h"
#include "data/DbError.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QAtomicInt connectionCounter;

// Connection-loss wording of the drivers in use (libpq, FreeTDS, psqlODBC) and the SQLSTATE
// class 08 / operator intervention codes that servers send when they drop a session.
bool isConnectionLoss(const QSqlError &error)
{
    if (error.type() == QSqlError::ConnectionError)
        return true;
    const QString code = error.nativeErrorCode();
    if (code.startsWith(u"08") || code == u"57P01" || code == u"57P02" || code == u"57P03")
        return true;
    static const QStringList markers = {
        u"server closed the connection"_s, u"no connection to the server"_s,
        u"terminating connection"_s,       u"could not connect"_s,
        u"connection to server"_s,         u"Communication link failure"_s,
        u"Write to the server failed"_s,   u"Read from the server failed"_s,
        u"Connection refused"_s,
    };
    const QString text = error.text();
    for (const QString &marker : markers)
        if (text.contains(marker, Qt::CaseInsensitive))
            return true;
    return false;
}

// SQLSTATE 40001 (serialization failure) and 40P01 (deadlock) on PostgreSQL; SQL Server's
// error 1205 (deadlock victim) through ODBC, which may list several native codes.
bool isConflict(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == u"40001" || code == u"40P01" || code.split(u';').contains(u"1205"_s);
}

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    // A refusal raised by a server function is meant for the person: the functions it passed
    // through (libpq's CONTEXT lines) and the severity word say nothing to them.
    if (const qsizetype context = text.indexOf(u"\nCONTEXT:"_s); context >= 0)
        text = text.left(context).trimmed();
    if (text.startsWith(u"ERROR:"_s))
        text = text.mid(6).trimmed();
    return text.isEmpty() ? u"bilinmeyen veritabanı hatası"_s : text;
}

} // namespace

Connection::Connection(const QString &name)
    : m_name(name), m_qtName(u"nesk-%1-%2"_s.arg(name).arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    if (QSqlDatabase::contains(m_qtName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_qtName);
    }
}

void Connection::setConnectionString(const QString &text)
{
    m_connectionString = text;
    m_configured = false;
}

void Connection::setConnectTimeout(int seconds)
{
    m_connectTimeout = std::max(1, seconds);
    m_configured = false;
}

bool Connection::isConnected() const
{
    return QSqlDatabase::contains(m_qtName) && QSqlDatabase::database(m_qtName, false).isOpen();
}

SqlDialect Connection::dialect() const
{
    try {
        const ConnectionString cs = ConnectionString::parse(m_connectionString);
        switch (cs.engine()) {
        case ConnectionString::Engine::PostgreSql:
            return SqlDialect(SqlDialect::Kind::PostgreSql);
        case ConnectionString::Engine::Odbc:
            return SqlDialect(cs.value(u"Driver"_s).contains(u"PostgreSQL"_s, Qt::CaseInsensitive)
                                  ? SqlDialect::Kind::PostgreSql
                                  : SqlDialect::Kind::TSql);
        case ConnectionString::Engine::SqlServer:
            break;
        }
    } catch (const DbError &) {
    }
    return SqlDialect(SqlDialect::Kind::TSql);
}

void Connection::configure()
{
    if (m_configured)
        return;
    if (m_connectionString.trimmed().isEmpty())
        throw DbError(u"Bağlantı tanımlı değil: %1 bağlantısının tanımı boş."_s.arg(m_name),
                      DbError::Kind::Connection);
    const ConnectionString cs = ConnectionString::parse(m_connectionString);
    if (QSqlDatabase::contains(m_qtName)) {
        QSqlDatabase::database(m_qtName, false).close();
        QSqlDatabase::removeDatabase(m_qtName);
    }
    QSqlDatabase db;
    switch (cs.engine()) {
    case ConnectionString::Engine::PostgreSql: {
        db = QSqlDatabase::addDatabase(u"QPSQL"_s, m_qtName);
        db.setHostName(cs.host());
        if (cs.port() > 0)
            db.setPort(cs.port());
        db.setDatabaseName(cs.catalog());
        db.setUserName(cs.user());
        db.setPassword(cs.password());
        // Qt's driver reads standard_conforming_strings once, while it connects, and writes
        // bound values into its statements by it: the session must have it from the start,
        // whatever the server's, database's or role's default.
        db.setConnectOptions(u"connect_timeout=%1;application_name=Nesk;"
                             "options=-cstandard_conforming_strings=on"_s.arg(m_connectTimeout));
        break;
    }
    case ConnectionString::Engine::SqlServer: {
        // FreeTDS through unixODBC.
        db = QSqlDatabase::addDatabase(u"QODBC"_s, m_qtName);
        db.setDatabaseName(cs.freeTdsOdbcText());
        db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=%1"_s.arg(m_connectTimeout));
        break;
    }
    case ConnectionString::Engine::Odbc: {
        // OLE DB for ODBC: everything but the provider is the ODBC connection string.
        db = QSqlDatabase::addDatabase(u"QODBC"_s, m_qtName);
        QStringList parts;
        for (const QString &piece : m_connectionString.split(u';', Qt::SkipEmptyParts))
            if (!piece.trimmed().startsWith(u"Provider"_s, Qt::CaseInsensitive))
                parts << piece.trimmed();
        db.setDatabaseName(parts.join(u';'));
        break;
    }
    }
    if (!db.isValid())
        throw DbError(u"Bağlantı kurulamadı: %1 sürücüsü yüklenemedi."_s.arg(db.driverName()),
                      DbError::Kind::Connection);
    m_configured = true;
}

void Connection::connect()
{
    configure();
    QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
    if (db.isOpen())
        return;
    useNeutralCLibraryLocale();
    const bool opened = db.open();
    useNeutralCLibraryLocale();
    if (!opened)
        throw DbError(u"Bağlantı kurulamadı: %1"_s.arg(errorText(db.lastError())),
                      DbError::Kind::Connection);
    const QString setup = dialect().sessionSetup();
    if (!setup.isEmpty()) {
        QSqlQuery query(db);
        if (!query.exec(setup))
            raise(query.lastError());
    }
    requireStandardLiterals(db);
    if (const QString readOnly = dialect().readOnlySession(); m_readOnly && !readOnly.isEmpty()) {
        QSqlQuery query(db);
        if (!query.exec(readOnly))
            raise(query.lastError());
    }
    setBoothTimeZone(db);
}

// Values reach SQL text through QuotedStr, which doubles quotes and nothing else: a session
// that takes a backslash as an escape would let a typed text end the literal. Such a session
// is not used at all.
void Connection::requireStandardLiterals(QSqlDatabase &db)
{
    const QString check = dialect().standardLiteralsCheck();
    if (check.isEmpty())
        return;
    QSqlQuery query(db);
    if (!query.exec(check))
        raise(query.lastError());
    if (query.next() && query.value(0).toString() == u"on"_s)
        return;
    db.close();
    throw DbError(u"Bağlantı kurulamadı: sunucu metinlerdeki ters bölü işaretini kaçış sayıyor "
                  "(standard_conforming_strings açılamadı)."_s,
        DbError::Kind::Connection);
}

// The park's dates and times are the booth's wall-clock time. A session in the server's own
// zone would store a bound date-time, and take its clock, in that zone instead.
void Connection::setBoothTimeZone(QSqlDatabase &db)
{
    const SqlDialect d = dialect();
    const QString byName = d.sessionTimeZone();
    if (byName.isEmpty())
        return;
    QSqlQuery query(db);
    if (query.prepare(byName)) {
        query.addBindValue(QString::fromLatin1(QTimeZone::systemTimeZoneId()));
        if (query.exec())
            return;
    }
    if (isConnectionLoss(query.lastError()))
        raise(query.lastError());
    if (!query.exec(d.sessionTimeZoneOffset(QDateTime::currentDateTime().offsetFromUtc())))
        raise(query.lastError());
}

void Connection::disconnect()
{
    if (QSqlDatabase::contains(m_qtName))
        QSqlDatabase::database(m_qtName, false).close();
}

QSqlDatabase Connection::database()
{
    connect();
    return QSqlDatabase::database(m_qtName, false);
}

QSqlQuery Connection::execute(const QString &sql, const QVariantList &parameters, bool forwardOnly)
{
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (parameters.isEmpty()) {
        if (!query.exec(sql))
            raise(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        raise(query.lastError());
    for (const QVariant &value : parameters)
        query.addBindValue(value);
    if (!query.exec())
        raise(query.lastError());
    return query;
}

void Connection::raise(const QSqlError &error)
{
    if (isConnectionLoss(error)) {
        disconnect();
        throw DbError(u"Bağlantı koptu: %1"_s.arg(errorText(error)), DbError::Kind::Connection);
    }
    if (isConflict(error))
        throw DbError(errorText(error), DbError::Kind::Conflict);
    throw DbError(errorText(error));
}
