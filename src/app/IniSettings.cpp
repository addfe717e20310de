/*
 * Reads and writes single settings, loading the INI file anew on each call, so nothing is cached
 * and a change made to the file between calls is seen. The typed readers build on one another: a
 * boolean is read as an integer and an integer as a string, so defaults are written back in one
 * place. A write loads the file first too, which keeps its other entries.
 */
#include "app/IniSettings.h"

#include "data/NeskError.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

IniSettings::IniSettings(const QString &path, bool createFolder)
    : m_path(path), m_createFolder(createFolder)
{
}

IniFile IniSettings::open()
{
    if (m_createFolder) {
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!QDir().mkpath(folder))
            throw NeskError(u"%1 klasörü oluşturulamadı."_s.arg(folder));
    }
    IniFile file(m_path);
    file.load();
    return file;
}

QString IniSettings::readString(const QString &section, const QString &key,
                                const QString &defaultValue)
{
    IniFile file = open();
    const QString value = file.value(section, key).value_or(defaultValue);
    // A missing key has just become the default, so it is stored here. The comparison is on text:
    // with default 5, a stored "05" differs from "5", is left as it stands and still reads as 5.
    if (value == defaultValue) {
        file.setValue(section, key, defaultValue);
        file.save();
    }
    return value;
}

int IniSettings::toInteger(const QString &text, const QString &path, const QString &section,
                           const QString &key)
{
    bool ok = false;
    // Blanks around the number are accepted; empty text, "12a" or a number beyond the range of int
    // clears ok.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw NeskError(u"'%1' geçerli bir tamsayı değil (%2, [%3] %4)"_s.arg(text, path, section,
                                                                              key));
    return value;
}

int IniSettings::readInteger(const QString &section, const QString &key, int defaultValue)
{
    return toInteger(readString(section, key, QString::number(defaultValue)), m_path, section, key);
}

bool IniSettings::readBool(const QString &section, const QString &key, bool defaultValue)
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniSettings::write(const QString &section, const QString &key, const QString &value)
{
    IniFile file = open();
    file.setValue(section, key, value);
    file.save();
}
