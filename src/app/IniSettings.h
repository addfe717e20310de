#pragma once

#include "app/IniFile.h"

// One settings file with the program's read rule: every read takes a default, and when the
// value read equals the default it is written back, so that after one run the file holds
// every key the program asked for.
class IniSettings
{
public:
    // When createFolder is set, a missing folder of the file is created on the first read.
    IniSettings(const QString &path, bool createFolder);

    const QString &path() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue);
    // Throws NeskError naming the file, section, key and value when the text is not a
    // whole number.
    int readInteger(const QString &section, const QString &key, int defaultValue);
    // "1" is true, "0" false; any non-zero whole number reads as true.
    bool readBool(const QString &section, const QString &key, bool defaultValue);
    void write(const QString &section, const QString &key, const QString &value);

    // The integer conversion used by the readers, for values read as text.
    static int toInteger(const QString &text, const QString &path, const QString &section,
                         const QString &key);

private:
    IniFile open();

    QString m_path;
    bool m_createFolder;
};
