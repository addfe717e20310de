// Connection strings: parts composed into a string read back as the same parts; a string that
// reads, composed again from its parts, reads as the same parts; parts put into a string read
// back as put, and every other key stays as it was.
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "data/ConnectionString.h"
#include "data/DbError.h"

#include <optional>

namespace {

using Parts = ConnectionString::Parts;

std::optional<ConnectionString> parsed(const QString &text)
{
    try {
        ConnectionString string = ConnectionString::parse(text);
        string.port(); // a port that is no number is refused here
        return string;
    } catch (const DbError &) {
        return std::nullopt;
    }
}

Parts partsOf(const ConnectionString &string)
{
    return {string.provider(), string.host(), string.port(), string.catalog(), string.user(),
        string.password()};
}

QString describe(const Parts &p)
{
    return QStringLiteral("provider %1 host %2 port %3 catalog %4 user %5 password %6")
        .arg(shown(p.provider), shown(p.host))
        .arg(p.port)
        .arg(shown(p.catalog), shown(p.user), shown(p.password));
}

bool operator==(const Parts &a, const Parts &b)
{
    return a.provider == b.provider && a.host == b.host && a.port == b.port
        && a.catalog == b.catalog && a.user == b.user && a.password == b.password;
}

// What a person can type into the connection dialog: a host is a name, an address or
// NAME\INSTANCE, never holding the comma that separates the port.
Parts consumeParts(FuzzedDataProvider &data)
{
    static const QString providers[]
        = {QStringLiteral("SQLOLEDB.1"), QStringLiteral("PostgreSQL OLE DB Provider"),
            QStringLiteral("MSDASQL.1"), QStringLiteral("SQLNCLI11")};
    Parts parts;
    parts.provider = providers[data.ConsumeIntegralInRange<int>(0, 3)];
    parts.host = consumeText(data).remove(u',').trimmed();
    parts.port = data.ConsumeBool() ? data.ConsumeIntegralInRange<int>(1, 65535) : 0;
    parts.catalog = consumeText(data).trimmed();
    parts.user = consumeText(data).trimmed();
    parts.password = consumeText(data);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size));
    if (const std::optional<ConnectionString> string = parsed(text)) {
        const Parts parts = partsOf(*string);
        const QString composed = ConnectionString::compose(parts);
        const std::optional<ConnectionString> again = parsed(composed);
        FUZZ_CHECK(again,
            QStringLiteral("%1 composed as %2 does not read").arg(shown(text), shown(composed)));
        FUZZ_CHECK(partsOf(*again) == parts,
            QStringLiteral("%1 composed as %2 reads as %3")
                .arg(shown(text), shown(composed), describe(partsOf(*again))));
    }

    FuzzedDataProvider data(bytes, size);
    const Parts parts = consumeParts(data);
    const QString composed = ConnectionString::compose(parts);
    const std::optional<ConnectionString> read = parsed(composed);
    FUZZ_CHECK(read, QStringLiteral("%1 does not read").arg(shown(composed)));
    FUZZ_CHECK(partsOf(*read) == parts,
        QStringLiteral("%1 composed as %2 reads as %3")
            .arg(describe(parts), shown(composed), describe(partsOf(*read))));

    // The same parts put into the string the input spells, when it reads at all.
    const std::optional<ConnectionString> base = parsed(text);
    if (!base)
        return 0;
    const QString put = ConnectionString::withParts(text, parts);
    const std::optional<ConnectionString> after = parsed(put);
    FUZZ_CHECK(after,
        QStringLiteral("%1 with parts put in, %2, does not read").arg(shown(text), shown(put)));
    Parts expected = parts;
    FUZZ_CHECK(partsOf(*after) == expected,
        QStringLiteral("%1 with %2 put in is %3 and reads as %4")
            .arg(shown(text), describe(parts), shown(put), describe(partsOf(*after))));
    for (const QString &key : {QStringLiteral("Integrated Security"), QStringLiteral("Driver"),
             QStringLiteral("Encrypt"), QStringLiteral("Persist Security Info")})
        FUZZ_CHECK(after->value(key) == base->value(key),
            QStringLiteral("%1 lost %2 when parts were put in: %3")
                .arg(shown(text), key, shown(put)));
    return 0;
}
