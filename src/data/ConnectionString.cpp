/*
 * Turns connection text into an ordered list of key/value pairs and back again. parse() has
 * pairsOf() scan the text and engineOf() choose the engine from the provider; the readers then
 * look their keys up in the pairs at each call, so a bad port surfaces only when port() runs.
 * withParts() and compose() write text through pair(), whose quoting pairsOf() undoes, while
 * freeTdsOdbcText() uses the brace quoting of ODBC. Input that cannot be read ends in a DbError of
 * kind Configuration.
 */
#include "data/ConnectionString.h"

#include "data/DbError.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString configurationError(const QString &what)
{
    return QStringLiteral("Bağlantı tanımı okunamadı: %1").arg(what);
}

// Prefixes are compared so that a name with a version behind it still matches: "sqlncli11" becomes
// "SQLNCLI11" and gives SqlServer. "SQL SERVER" must match whole.
ConnectionString::Engine engineOf(const QString &provider)
{
    const QString p = provider.trimmed().toUpper();
    if (p.startsWith(u"SQLOLEDB") || p.startsWith(u"SQLNCLI") || p.startsWith(u"MSOLEDBSQL")
        || p == u"SQL SERVER")
        return ConnectionString::Engine::SqlServer;
    if (p.startsWith(u"POSTGRESQL") || p.startsWith(u"PGNP"))
        return ConnectionString::Engine::PostgreSql;
    if (p.startsWith(u"MSDASQL"))
        return ConnectionString::Engine::Odbc;
    // Reached by "Provider=;…": parse() checks only that the key exists, not that it holds a
    // value.
    if (p.isEmpty())
        throw DbError(configurationError(QStringLiteral("Provider boş")),
                      DbError::Kind::Configuration);
    throw DbError(configurationError(QStringLiteral("bilinmeyen sağlayıcı \"%1\"").arg(provider)),
                  DbError::Kind::Configuration);
}

} // namespace

// One pass over the text; each round reads one pair and leaves i on the semicolon behind it or at
// the end. `A=1;;B="x;y"` gives (A, 1) and (B, x;y). Duplicate keys stay in the list in text
// order, and empty text gives an empty list.
ConnectionString::Pairs ConnectionString::pairsOf(const QString &text)
{
    Pairs pairs;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // Leading, trailing and doubled semicolons are skipped here, so they do not count as pairs
        // without '='.
        while (i < n && (text[i].isSpace() || text[i] == u';'))
            ++i;
        if (i >= n)
            break;
        const int eq = int(text.indexOf(u'=', i));
        if (eq < 0)
            throw DbError(configurationError(QStringLiteral("\"%1\" bölümünde '=' yok")
                                                 .arg(text.mid(i).trimmed())),
                          DbError::Kind::Configuration);
        const QString key = text.mid(i, eq - i).trimmed();
        // The position in the message counts from 1 and points at the '=': "=x" reports 1.
        if (key.isEmpty())
            throw DbError(configurationError(QStringLiteral("%1. karakterde anahtar adı yok")
                                                 .arg(eq + 1)),
                          DbError::Kind::Configuration);
        i = eq + 1;
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        // A quote opens a quoted value only as the first character after the '='; in a"b it is
        // ordinary text.
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar quote = text[i++];
            for (;;) {
                if (i >= n)
                    throw DbError(configurationError(QStringLiteral("\"%1\" değerinin tırnağı "
                                                                    "kapanmamış")
                                                         .arg(key)),
                                  DbError::Kind::Configuration);
                // Only the quote character that opened the value can close it, so "it's" keeps its
                // apostrophe. A doubled one stands for itself: "a""b" reads as a"b.
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) { // doubled quote inside the value
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] == u' ')
                ++i;
            // Text directly behind the closing quote is refused instead of being dropped or joined
            // to the value.
            if (i < n && text[i] != u';')
                throw DbError(configurationError(QStringLiteral("\"%1\" değerinden sonra ';' "
                                                                "bekleniyordu")
                                                     .arg(key)),
                              DbError::Kind::Configuration);
        } else {
            // An unquoted value runs to the next semicolon and may itself hold '=': "PWD=a=b"
            // gives a=b. Outer blanks are lost, which is why pair() quotes values that have them.
            const int semi = int(text.indexOf(u';', i));
            const int end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        pairs.append({key, value});
    }
    return pairs;
}

// A string with only "Provider Name" gets an extra "Provider" pair, so that provider() needs to
// look up a single name; the original pair stays.
ConnectionString ConnectionString::parse(const QString &text)
{
    ConnectionString result;
    result.m_pairs = pairsOf(text);
    // UniDAC strings name their provider under "Provider Name".
    if (!result.contains(QStringLiteral("Provider"))
        && result.contains(QStringLiteral("Provider Name")))
        result.m_pairs.append({QStringLiteral("Provider"),
                               result.value(QStringLiteral("Provider Name"))});
    if (!result.contains(QStringLiteral("Provider")))
        throw DbError(configurationError(QStringLiteral("Provider belirtilmemiş")),
                      DbError::Kind::Configuration);
    // Must follow the check above: without a provider, engineOf() would report an empty one rather
    // than a missing one.
    result.m_engine = engineOf(result.provider());
    return result;
}

// A missing key gives a null string; contains() tells it apart from a key with an empty value.
QString ConnectionString::value(const QString &key) const
{
    // The last occurrence wins, as with the OLE DB parser.
    for (auto it = m_pairs.crbegin(); it != m_pairs.crend(); ++it)
        if (it->first.compare(key, Qt::CaseInsensitive) == 0)
            return it->second;
    return {};
}

bool ConnectionString::contains(const QString &key) const
{
    for (const auto &pair : m_pairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Cuts off a port written behind a comma: "SRV,1433" gives "SRV". An empty "Data Source" counts as
// missing and falls back to "Server".
QString ConnectionString::host() const
{
    QString source = value(QStringLiteral("Data Source"));
    if (source.isEmpty())
        source = value(QStringLiteral("Server"));
    const int comma = int(source.indexOf(u','));
    return comma < 0 ? source.trimmed() : source.left(comma).trimmed();
}

// A comma in the source takes precedence over the "Port" key: "Data Source=SRV,1433;Port=5" gives
// 1433. With nothing behind the comma the result is 0 and "Port" is not consulted. A written 0 is
// refused, as is anything above 65535.
int ConnectionString::port() const
{
    QString source = value(QStringLiteral("Data Source"));
    if (source.isEmpty())
        source = value(QStringLiteral("Server"));
    const int comma = int(source.indexOf(u','));
    QString portText = comma < 0 ? value(QStringLiteral("Port")) : source.mid(comma + 1).trimmed();
    if (portText.isEmpty())
        return 0;
    bool ok = false;
    const int port = portText.toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        throw DbError(configurationError(QStringLiteral("geçersiz port \"%1\"").arg(portText)),
                      DbError::Kind::Configuration);
    return port;
}

QString ConnectionString::catalog() const
{
    QString c = value(QStringLiteral("Initial Catalog"));
    return c.isEmpty() ? value(QStringLiteral("Database")) : c;
}

QString ConnectionString::user() const
{
    QString u = value(QStringLiteral("User ID"));
    return u.isEmpty() ? value(QStringLiteral("UID")) : u;
}

// The presence of "Password" decides, not its content as in user(): "Password=;PWD=x" gives an
// empty password.
QString ConnectionString::password() const
{
    return contains(QStringLiteral("Password")) ? value(QStringLiteral("Password"))
                                                : value(QStringLiteral("PWD"));
}

bool ConnectionString::integratedSecurity() const
{
    const QString v = value(QStringLiteral("Integrated Security")).toUpper();
    return v == u"SSPI" || v == u"TRUE" || v == u"YES";
}

namespace {

// Quotes what pairsOf() would otherwise misread: a semicolon would end the value, a leading quote
// would open one, and outer blanks would be trimmed. Inner double quotes are doubled, so a"b is
// written as "a""b".
QString pair(const QString &key, const QString &value)
{
    const bool quote = value.contains(u';') || value.contains(u'"') || value.contains(u'\'')
        || value != value.trimmed();
    return key + u'=' + (quote ? u'"' + QString(value).replace(u"\""_s, u"\"\""_s) + u'"' : value);
}

// Within ODBC braces only the closing brace needs escaping: a}b becomes {a}}b}.
QString odbcValue(const QString &value)
{
    return u'{' + QString(value).replace(u"}"_s, u"}}"_s) + u'}';
}

} // namespace

QString ConnectionString::withParts(const QString &text, const Parts &parts)
{
    Pairs pairs = pairsOf(text);
    auto named = [](const QString &key, std::initializer_list<QString> names) {
        for (const QString &name : names)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Every pair under one of the names except the one at `keep`; the index of that one after.
    auto removeOthers = [&](std::initializer_list<QString> names, qsizetype keep) {
        // Runs backwards so that a removal does not shift the entries still to be visited. When a
        // pair before the kept one goes, the kept one moves down a place and keep follows it. A
        // keep of -1 removes every match.
        for (qsizetype i = pairs.size() - 1; i >= 0; --i) {
            if (i == keep || !named(pairs[i].first, names))
                continue;
            pairs.removeAt(i);
            if (i < keep)
                --keep;
        }
    };
    // A part goes where its reader takes it from: under the first of its names the text holds
    // (at the last occurrence, as value() reads it). The other occurrences of its names go, so
    // that none of them, preferred or read after it, keeps the old value.
    auto put = [&](std::initializer_list<QString> names, const QString &value) {
        // The outer loop takes the names in order of preference, the inner one searches from the
        // end; -1 means that the text has none of them.
        qsizetype keep = -1;
        for (auto name = names.begin(); name != names.end() && keep < 0; ++name)
            for (qsizetype i = pairs.size() - 1; i >= 0 && keep < 0; --i)
                if (pairs[i].first.compare(*name, Qt::CaseInsensitive) == 0)
                    keep = i;
        if (keep >= 0) {
            // An existing pair takes even an empty value, so a part can be cleared; only an absent
            // part is left out when empty.
            pairs[keep].second = value;
        } else if (!value.isEmpty()) {
            pairs.append({*names.begin(), value});
            keep = pairs.size() - 1;
        }
        removeOthers(names, keep);
    };
    put({u"Provider"_s, u"Provider Name"_s}, parts.provider);
    // Text with its own "Port" key keeps the port there, and the host is then written without a
    // comma, because port() would prefer a number behind the comma. "Server=a,1;Port=2" with host
    // b and port 5 becomes "Server=b;Port=5"; without the "Port" key it would be "Server=b,5".
    if (std::any_of(pairs.cbegin(), pairs.cend(),
            [&](const auto &pair) { return named(pair.first, {u"Port"_s}); })) {
        put({u"Data Source"_s, u"Server"_s}, parts.host);
        // Port 0 means none. The key has to go, since port() refuses a written 0.
        if (parts.port > 0)
            put({u"Port"_s}, QString::number(parts.port));
        else
            removeOthers({u"Port"_s}, -1);
    } else {
        put({u"Data Source"_s, u"Server"_s},
            parts.port > 0 ? parts.host + u',' + QString::number(parts.port) : parts.host);
    }
    put({u"Initial Catalog"_s, u"Database"_s}, parts.catalog);
    put({u"User ID"_s, u"UID"_s}, parts.user);
    put({u"Password"_s, u"PWD"_s}, parts.password);
    // The pairs are written anew, kept ones included, so spacing and quote style may change though
    // the values do not: 'x;y' comes out as "x;y".
    QStringList pieces;
    for (const auto &[key, value] : pairs)
        pieces << pair(key, value);
    return pieces.join(u';');
}

QString ConnectionString::freeTdsOdbcText() const
{
    // TDS 7.4 and UTF-8 so that Turkish letters survive.
    QStringList parts;
    // A missing or empty "Driver" falls back to the driver name FreeTDS.
    const QString driver = value(u"Driver"_s);
    parts << u"DRIVER="_s + odbcValue(driver.isEmpty() ? u"FreeTDS"_s : driver)
          << u"SERVER="_s + odbcValue(host());
    if (port() > 0)
        parts << u"PORT="_s + QString::number(port());
    parts << u"DATABASE="_s + odbcValue(catalog()) << u"TDS_Version=7.4"_s
          << u"ClientCharset=UTF-8"_s;
    // With integrated security the login is left out, even if the string holds a user and
    // password.
    if (!integratedSecurity())
        parts << u"UID="_s + odbcValue(user()) << u"PWD="_s + odbcValue(password());
    return parts.join(u';');
}

// Writes all five pairs, empty ones too. The port goes behind the host as "SRV,1433", the form
// that host() and port() take apart.
QString ConnectionString::compose(const Parts &parts)
{
    QStringList pieces;
    pieces << pair(u"Provider"_s, parts.provider);
    pieces << pair(u"Data Source"_s,
                   parts.port > 0 ? parts.host + u',' + QString::number(parts.port) : parts.host);
    pieces << pair(u"Initial Catalog"_s, parts.catalog);
    pieces << pair(u"User ID"_s, parts.user);
    pieces << pair(u"Password"_s, parts.password);
    return pieces.join(u';');
}
