#include "app/IniFile.h"

#include "data/NeskError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        // Raw code units: a decoder would replace lone surrogates.
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i) {
            const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
            const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
            text[i] = QChar(char16_t(lo | (hi << 8)));
        }
        return text;
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return QString::fromUtf8(body);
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
    const QString text = decode(file.readAll());
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the newline that ends the last line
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
        }
        m_lines.append(line);
    }
}

void IniFile::save() const
{
    QString text;
    for (const Line &line : m_lines) {
        switch (line.kind) {
        case Line::Kind::Section:
            text += u'[' + line.name + u']';
            break;
        case Line::Kind::Entry:
            text += line.name + u'=' + line.value;
            break;
        case Line::Kind::Other:
            text += line.text;
            break;
        }
        text += u"\r\n"_s;
    }
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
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
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int e = findEntry(s, key);
    if (e < 0)
        return std::nullopt;
    return m_lines[e].value;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    int s = findSection(section);
    if (s < 0) {
        Line header;
        header.kind = Line::Kind::Section;
        header.name = section;
        m_lines.append(header);
        s = int(m_lines.size()) - 1;
    }
    if (const int e = findEntry(s, key); e >= 0) {
        m_lines[e].value = value;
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
    m_lines.insert(insertAt, entry);
}
