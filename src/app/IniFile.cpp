#include "app/IniFile.h"

#include "app/IniEncoding.h"
#include "data/NeskError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines of the text, whichever line end they use, and the first line end met (CR LF when
// there is none), so that a file keeps its line ends when written back.
QStringList splitLines(const QString &text, QString &lineEnd)
{
    QStringList lines;
    lineEnd.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if (lineEnd.isEmpty())
            lineEnd = crlf ? u"\r\n"_s : QString(text[i]);
        lines.append(text.mid(start, i - start));
        if (crlf)
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    if (lineEnd.isEmpty())
        lineEnd = u"\r\n"_s;
    return lines;
}

bool cutsLine(const QString &text)
{
    // Windows ends a value at a NUL, so it cuts the line as much as a line end does.
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

// Whether the bytes read back as the text.
bool readsBackAs(const QByteArray &bytes, const QString &text)
{
    try {
        return IniEncoding::decode(bytes).text == text;
    } catch (const NeskError &) {
        return false;
    }
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path) {}

void IniFile::load()
{
    m_lines.clear();
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw NeskError(u"%1 okunamadı: %2"_s.arg(m_path, file.errorString()));
    IniEncoding::Decoded decoded;
    try {
        decoded = IniEncoding::decode(file.readAll());
    } catch (const NeskError &e) {
        throw NeskError(m_path + u": "_s + e.text());
    }
    m_encoding = decoded.kind;
    for (const QString &raw : splitLines(decoded.text, m_lineEnd)) {
        Line line;
        line.text = raw;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            line.kind = Line::Kind::Section;
            line.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
        } else if (const qsizetype eq = raw.indexOf(u'=');
                   eq > 0 && !trimmed.startsWith(u';')) {
            line.kind = Line::Kind::Entry;
            line.name = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
            // A changed value goes where the old one began, after the blanks behind "=".
            line.valueStart = eq + 1;
            while (line.valueStart < raw.size() && raw[line.valueStart].isSpace())
                ++line.valueStart;
        }
        m_lines.append(line);
    }
}

void IniFile::save() const
{
    QString text;
    for (const Line &line : m_lines)
        text += line.text + m_lineEnd;
    // A value the file's own encoding cannot hold (a scrambled connection string in an ANSI
    // file) would be lost, and bytes that begin like a byte-order mark or hold a NUL would be
    // read in another encoding; such a file changes to UTF-16.
    std::optional<QByteArray> encoded = IniEncoding::encode(text, m_encoding);
    if (!encoded || !readsBackAs(*encoded, text))
        encoded = IniEncoding::encode(text, IniEncoding::Default);
    const QByteArray &bytes = *encoded;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw NeskError(u"%1 yazılamadı: %2"_s.arg(m_path, file.errorString()));
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Kind::Section && sameName(m_lines[i].name, section))
            return i;
    return -1;
}

int IniFile::findEntry(int sectionLine, const QString &key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Kind::Section)
            break;
        if (m_lines[i].kind == Line::Kind::Entry && sameName(m_lines[i].name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    // The file's names are read without the blanks around them, so are the names asked for.
    const int s = findSection(section.trimmed());
    if (s < 0)
        return std::nullopt;
    const int e = findEntry(s, key.trimmed());
    if (e < 0)
        return std::nullopt;
    return m_lines[e].value;
}

void IniFile::setValue(const QString &sectionName, const QString &keyName, const QString &value)
{
    // Names are found as the reader finds them, without the blanks around them. A line break
    // would start a line of its own (a section or an entry) when the file is read again; "="
    // in a key would split the entry elsewhere, and a key that begins with ";" or "[" would
    // read as a comment or a section.
    const QString section = sectionName.trimmed();
    const QString key = keyName.trimmed();
    if (cutsLine(section))
        throw NeskError(
            u"%1: bölüm adı satır sonu veya NUL içeremez: \"%2\""_s.arg(m_path, section));
    if (cutsLine(key) || key.contains(u'=') || key.isEmpty() || key.startsWith(u';')
        || key.startsWith(u'['))
        throw NeskError(u"%1: anahtar adı boş olamaz, ';' veya '[' ile başlayamaz, '=', satır "
                        "sonu veya NUL içeremez: [%2] \"%3\""_s.arg(m_path, section, key));
    if (cutsLine(value))
        throw NeskError(
            u"%1: değer satır sonu veya NUL içeremez: [%2] %3"_s.arg(m_path, section, key));
    int s = findSection(section);
    if (s < 0) {
        Line header;
        header.kind = Line::Kind::Section;
        header.name = section;
        header.text = u'[' + section + u']';
        m_lines.append(header);
        s = int(m_lines.size()) - 1;
    }
    if (const int e = findEntry(s, key); e >= 0) {
        // The key as it stands in the file, blanks included, so that the line still begins
        // with the bytes it began with.
        Line &line = m_lines[e];
        line.text = line.text.left(line.valueStart) + value;
        line.value = value;
        return;
    }
    int insertAt = s + 1;
    while (insertAt < m_lines.size() && m_lines[insertAt].kind != Line::Kind::Section)
        ++insertAt;
    // Keep blank lines that separate sections after the new entry.
    while (insertAt > s + 1 && m_lines[insertAt - 1].kind == Line::Kind::Other
           && m_lines[insertAt - 1].text.trimmed().isEmpty())
        --insertAt;
    Line entry;
    entry.kind = Line::Kind::Entry;
    entry.name = key;
    entry.value = value;
    entry.text = key + u'=' + value;
    entry.valueStart = key.size() + 1;
    m_lines.insert(insertAt, entry);
}
