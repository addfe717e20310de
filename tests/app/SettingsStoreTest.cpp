/*
 * Exercises IniSettings on real files in a temporary folder. Reading a missing key returns the
 * default and also writes it to the file, so the tests look at the returned value and at what is
 * on disk. For the second part IniFile or QFile opens the file anew, independent of the
 * IniSettings object under test.
 */
#include "app/ConfigStore.h"
#include "app/IniFile.h"
#include "app/IniSettings.h"
#include "data/Connection.h"
#include "data/InvertText.h"
#include "data/NeskError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the calling test. QFile creates no folders, so
    // the target folder must exist; the file is closed on return, before the test reads it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class IniSettingsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The sub folder does not exist at first, so writing through IniSettings has to create it.
    QString path() const { return dir.filePath(u"sub/Config.ini"_s); }
};

TEST_F(IniSettingsTest, AMissingKeyIsWrittenWithItsDefaultAndTheFolderIsCreated)
{
    IniSettings ini(path(), true);
    EXPECT_EQ(ini.readString(u"YazarKasa"_s, u"IP"_s, {}), QString());
    EXPECT_EQ(ini.readInteger(u"YazarKasa"_s, u"Port"_s, 4444), 4444);
    EXPECT_EQ(ini.readInteger(u"YazarKasa"_s, u"KasiyerNo"_s, 0), 0);
    EXPECT_FALSE(ini.readBool(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, false));

    IniFile file(path());
    file.load();
    EXPECT_EQ(file.value(u"YazarKasa"_s, u"IP"_s), QString());
    EXPECT_EQ(file.value(u"YazarKasa"_s, u"Port"_s), u"4444"_s);
    EXPECT_EQ(file.value(u"YazarKasa"_s, u"KasiyerNo"_s), u"0"_s);
    EXPECT_EQ(file.value(u"KartOkuyucu"_s, u"KeyboardEmulation"_s), u"0"_s);
}

TEST_F(IniSettingsTest, AnEqualValueIsRewrittenAnotherIsLeftAlone)
{
    QDir().mkpath(dir.filePath(u"sub"_s));
    writeFile(path(), "; hand-written\r\n[Sistem]\r\nNeskNo=12\r\nForm Basligi=0\r\n\r\n[Diğer]\r\nX=1\r\n");
    IniSettings ini(path(), true);
    EXPECT_EQ(ini.readString(u"Sistem"_s, u"NeskNo"_s, {}), u"12"_s);
    EXPECT_EQ(ini.readString(u"Sistem"_s, u"Form Basligi"_s, u"0"_s), u"0"_s);
    EXPECT_EQ(ini.readString(u"Sistem"_s, u"Misafir Seçimi (Yerli(1), Yabancı(0)"_s, u"-1"_s), u"-1"_s);
    IniFile file(path());
    file.load();
    EXPECT_EQ(file.value(u"Sistem"_s, u"NeskNo"_s), u"12"_s);
    EXPECT_EQ(file.value(u"Diğer"_s, u"X"_s), u"1"_s);
    // Section and key are given in lower case here, because lookups ignore letter case.
    EXPECT_EQ(file.value(u"sistem"_s, u"misafir seçimi (yerli(1), yabancı(0)"_s), u"-1"_s);
    QFile raw(path());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Raw bytes are compared: a byte order mark in front, changed line ends or a new key placed
    // above NeskNo would fail.
    EXPECT_TRUE(raw.readAll().startsWith("; hand-written\r\n[Sistem]\r\nNeskNo=12\r\n"))
        << "comments are kept and the file stays UTF-8";
}

TEST_F(IniSettingsTest, BooleansReadAnyNonZeroNumberAsTrue)
{
    const struct
    {
        QString stored;
        bool expected;
    } cases[] = {{u"1"_s, true}, {u"5"_s, true}, {u"0"_s, false}, {u"-1"_s, true}};
    for (const auto &c : cases) {
        IniSettings ini(path(), true);
        ini.write(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, c.stored);
        // The default is false, so a true can only come from the stored text.
        EXPECT_EQ(ini.readBool(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, false), c.expected)
            << c.stored.toStdString();
    }
}

TEST_F(IniSettingsTest, ANonNumberInAnIntegerSettingNamesFileSectionKeyAndValue)
{
    IniSettings ini(path(), true);
    ini.write(u"YazarKasa"_s, u"Port"_s, u"44a4"_s);
    try {
        // The default 4444 must not hide the bad text; the read has to throw.
        ini.readInteger(u"YazarKasa"_s, u"Port"_s, 4444);
        FAIL() << "accepted a non-number";
    } catch (const NeskError &e) {
        for (const QString &part : {u"44a4"_s, path(), u"YazarKasa"_s, u"Port"_s})
            EXPECT_TRUE(e.text().contains(part)) << e.text().toStdString();
    }
}

TEST_F(IniSettingsTest, AScrambledConnectionStringSurvivesAWriteAndARead)
{
    // Quotes, a character outside the BMP and the lone surrogate \xDBFF, which has no valid UTF-8
    // form, must all come back. InvertText undoes itself when applied twice.
    const QString plain = u"Provider=SQLOLEDB.1;Password=Ğüş'\"–;User ID=sa;Initial Catalog=DIDA;"
                          "Data Source=park\\SQL"_s
        + QString::fromUtf16(u" \U0001F3A2 \xDBFF tail");
    IniSettings ini(dir.filePath(u"Database.ini"_s), false);
    ini.write(u"Sql Server Params"_s, u"Param1"_s, InvertText(plain));
    EXPECT_EQ(InvertText(ini.readString(u"Sql Server Params"_s, u"Param1"_s, {})), plain);
    ini.write(u"Uni Sql Server Params"_s, u"Param1"_s, QString());
    EXPECT_EQ(ini.readString(u"Uni Sql Server Params"_s, u"Param1"_s, {}), QString());
}

TEST_F(IniSettingsTest, AFileWithoutByteOrderMarkIsReadAsUtf8)
{
    QDir().mkpath(dir.filePath(u"sub"_s));
    // toUtf8 adds no byte order mark. The ş takes two bytes, which a one-byte code page would turn
    // into two wrong characters.
    writeFile(path(), u"[Sistem]\nNeskNo=Gişe 7\n"_s.toUtf8());
    IniSettings ini(path(), true);
    EXPECT_EQ(ini.readString(u"Sistem"_s, u"NeskNo"_s, {}), u"Gişe 7"_s);
}

} // namespace
