#pragma once

#include "app/IniEncoding.h"

#include <QList>
#include <QString>
#include <optional>

// An INI file read and written by the program itself. Section and key names keep their
// exact text (blanks, Turkish letters) and are matched without regard to case, as Windows
// does. A file is written back in the encoding and with the line ends it was read in (see
// IniEncoding), every line the program did not change byte for byte; a new file, or one that
// in its own encoding would not read back as written (a value it cannot hold, bytes that would
// read as a byte-order mark), is written as UTF-16 with a byte-order mark, which keeps every
// 16-bit code unit of a scrambled value, lone surrogates included.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }
    // Reads the file; a missing file is an empty one. Throws NeskError when it cannot be read.
    void load();
    // Writes the file back, keeping the lines the program did not touch.
    void save() const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    // Throws NeskError for a section, key or value that would not read back as written: a
    // line break or a NUL anywhere, "=" in a key, an empty key.
    void setValue(const QString &section, const QString &key, const QString &value);

    IniEncoding::Kind encoding() const { return m_encoding; }

private:
    struct Line
    {
        enum class Kind { Other, Section, Entry };
        Kind kind = Kind::Other;
        QString text;  // the line as it is written
        QString name;  // section or key name
        QString value; // entry value
        // Where an entry's value begins in text.
        qsizetype valueStart = 0;
    };

    int findSection(const QString &section) const;
    int findEntry(int sectionLine, const QString &key) const;

    QString m_path;
    QList<Line> m_lines;
    IniEncoding::Kind m_encoding = IniEncoding::Default;
    QString m_lineEnd = QStringLiteral("\r\n");
};
