#pragma once

#include <QList>
#include <QString>
#include <optional>

// An INI file read and written by the program itself. Section and key names keep their
// exact text (blanks, Turkish letters) and are matched without regard to case, as Windows
// does. The file is written as UTF-16 (little endian, with a byte-order mark) so that every
// 16-bit code unit of a scrambled value survives, lone surrogates included; a file without
// a byte-order mark, as an editor may leave it, is read as UTF-8.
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
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    struct Line
    {
        enum class Kind { Other, Section, Entry };
        Kind kind = Kind::Other;
        QString text;  // the line as read, for lines kept verbatim
        QString name;  // section or key name
        QString value; // entry value
    };

    int findSection(const QString &section) const;
    int findEntry(int sectionLine, const QString &key) const;

    QString m_path;
    QList<Line> m_lines;
};
