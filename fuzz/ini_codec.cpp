// The settings files: what the program reads, writes back and reads again must be the same
// entries, and a file written once is written again byte for byte. A value set and written
// reads back as set, and no other entry changes.
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "app/IniEncoding.h"
#include "app/IniFile.h"
#include "data/NeskError.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A section and key as they stood in the text, trimmed; only a candidate until value() finds an
// entry for it.
struct Name
{
    QString section;
    QString key;
};

// Every section and key name the text could hold, found generously; the file itself decides
// through value() which of them are entries.
QList<Name> candidateNames(const QByteArray &bytes)
{
    QStringList sections;
    QStringList keys;
    const QString text = IniEncoding::decode(bytes).text;
    // Splitting at CR and LF separately makes an extra empty piece out of each CRLF, which is
    // neither a section nor a key and falls away.
    for (const QString &raw : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            sections << line.mid(1, line.size() - 2).trimmed();
        else if (const qsizetype eq = raw.indexOf(u'='); eq > 0)
            keys << raw.left(eq).trimmed();
    }
    // The caps hold one text to 40 x 40 = 1600 pairs. Each key is paired with each section, not
    // just the one it stood under, so a key that moved to another section is noticed too.
    sections = sections.mid(0, 40);
    keys = keys.mid(0, 40);
    QList<Name> names;
    for (const QString &section : sections)
        for (const QString &key : keys)
            names.append({section, key});
    return names;
}

const QTemporaryDir &folder()
{
    // Made on first use and kept until the process ends, so all runs share one Config.ini and each
    // starts by overwriting it.
    static const QTemporaryDir dir;
    return dir;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that does not open gives the same empty bytes as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed or short write stops the process, since the checks that follow would judge bytes
    // that are not the input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

void checkSameEntries(
    const IniFile &a, const IniFile &b, const QList<Name> &names, const QString &what)
{
    for (const Name &name : names) {
        const std::optional<QString> x = a.value(name.section, name.key);
        const std::optional<QString> y = b.value(name.section, name.key);
        // The optionals are compared, not their texts, so an absent entry differs from one with an
        // empty value.
        FUZZ_CHECK(x == y,
            QStringLiteral("%1: [%2] %3 was %4, reads back as %5")
                .arg(what, shown(name.section), shown(name.key),
                    x ? shown(*x) : QStringLiteral("(none)"),
                    y ? shown(*y) : QStringLiteral("(none)")));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const QString path = folder().filePath(QStringLiteral("Config.ini"));
    writeAll(path, input);

    // first keeps the entries as read from the input; its save overwrites that file, so second
    // sees just the written form.
    IniFile first(path);
    first.load();
    first.save();
    const QByteArray written = readAll(path);
    IniFile second(path);
    second.load();
    // Names come from both texts, so an entry that exists only after the write is caught as well
    // as one that got lost.
    QList<Name> names = candidateNames(input);
    names += candidateNames(written);
    checkSameEntries(first, second, names, QStringLiteral("read, written, read"));
    second.save();
    FUZZ_CHECK(readAll(path) == written, QStringLiteral("a file written again changed its bytes"));

    FuzzedDataProvider data(bytes, size);
    const QString section = consumeText(data);
    const QString key = consumeText(data);
    const QString value = consumeText(data);
    // The file still holds the bytes just compared with written, so second can serve below as the
    // state before the change.
    IniFile changed(path);
    changed.load();
    try {
        changed.setValue(section, key, value);
    } catch (const NeskError &) {
        return 0; // refused: a name or value the file cannot hold
    }
    changed.save();
    IniFile reread(path);
    reread.load();
    FUZZ_CHECK(reread.value(section, key) == value,
        QStringLiteral("[%1] %2 set to %3 reads back as %4")
            .arg(shown(section), shown(key), shown(value),
                shown(reread.value(section, key).value_or(QStringLiteral("(none)")))));
    QList<Name> others;
    // The entry just set is left out whatever its case: after setting [DB] Port, [db] PORT is not
    // compared. Names from the new file are added, so an entry the write brought in by accident
    // shows up.
    for (const Name &name : names + candidateNames(readAll(path)))
        if (name.section.compare(section, Qt::CaseInsensitive) != 0
            || name.key.compare(key, Qt::CaseInsensitive) != 0)
            others.append(name);
    checkSameEntries(second, reread, others, QStringLiteral("another entry after a write"));
    return 0;
}
