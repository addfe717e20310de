#include "app/IniFile.h"
#include "app/IniSettings.h"
#include "data/InvertText.h"
#include "data/NeskError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString originKey = u"Misafir Seçimi (Yerli(1), Yabancı(0)"_s;

// The booth's file as the fixtures hold it: a Turkish section, the origin key set to
// domestic and a booth number with Turkish letters.
const QString boothText = u"[Sistem]\r\nNeskNo=Gişe 7\r\nMisafir Seçimi (Yerli(1), Yabancı(0)=1\r\n"
                          "\r\n[Kasa Ayarları]\r\nİsim=Şule\r\n"_s;

QByteArray units16(const QString &text, bool bigEndian, bool bom)
{
    QByteArray bytes;
    const QString all = bom ? QChar(0xFEFF) + text : text;
    for (const QChar c : all) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo);
        bytes.append(bigEndian ? lo : hi);
    }
    return bytes;
}

QByteArray units32(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    QList<uint> codes = (QChar(0xFEFF) + text).toUcs4();
    for (const uint code : codes)
        for (int k = 0; k < 4; ++k)
            bytes.append(char((code >> (8 * (bigEndian ? 3 - k : k))) & 0xFF));
    return bytes;
}

// Windows-1254, written out byte by byte as a booth's ANSI file holds it.
const QByteArray ansiBooth("[Sistem]\r\nNeskNo=Gi\xFE"
                           "e 7\r\nMisafir Se\xE7imi (Yerli(1), Yabanc\xFD"
                           "(0)=1\r\n\r\n[Kasa Ayarlar\xFD]\r\n\xDDsim=\xDEule\r\n");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct EncodingCase
{
    const char *name;
    QByteArray bytes;
    IniEncoding::Kind kind;
    QByteArray prefix; // how the file starts, before and after a write
};

class IniEncodingTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(u"Config.ini"_s); }

    static std::vector<EncodingCase> cases()
    {
        return {
            {"Windows-1254", ansiBooth, IniEncoding::Kind::Windows1254, "[Sistem]"},
            {"UTF-8", boothText.toUtf8(), IniEncoding::Kind::Utf8, "[Sistem]"},
            {"UTF-8 with BOM", "\xEF\xBB\xBF" + boothText.toUtf8(), IniEncoding::Kind::Utf8Bom,
                "\xEF\xBB\xBF["},
            {"UTF-16LE", units16(boothText, false, true), IniEncoding::Kind::Utf16Le,
                QByteArray("\xFF\xFE[\0", 4)},
            {"UTF-16BE", units16(boothText, true, true), IniEncoding::Kind::Utf16Be,
                QByteArray("\xFE\xFF\0[", 4)},
            {"UTF-16LE without BOM", units16(boothText, false, false),
                IniEncoding::Kind::Utf16LeNoBom, QByteArray("[\0S\0", 4)},
            {"UTF-16BE without BOM", units16(boothText, true, false),
                IniEncoding::Kind::Utf16BeNoBom, QByteArray("\0[\0S", 4)},
            {"UTF-32LE", units32(boothText, false), IniEncoding::Kind::Utf32Le,
                QByteArray("\xFF\xFE\0\0[\0\0\0", 8)},
            {"UTF-32BE", units32(boothText, true), IniEncoding::Kind::Utf32Be,
                QByteArray("\0\0\xFE\xFF\0\0\0[", 8)},
        };
    }
};

TEST_F(IniEncodingTest, EachEncodingReadsTheBoothsSettingsAndIsWrittenBackInIt)
{
    for (const EncodingCase &c : cases()) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.bytes);
        IniSettings ini(path(), false);
        EXPECT_EQ(ini.readString(u"Sistem"_s, originKey, u"-1"_s), u"1"_s);
        EXPECT_EQ(ini.readString(u"Sistem"_s, u"NeskNo"_s, {}), u"Gişe 7"_s);
        EXPECT_EQ(ini.readString(u"kasa ayarları"_s, u"İsim"_s, {}), u"Şule"_s);
        // A default written back and a new key with Turkish letters.
        EXPECT_EQ(ini.readString(u"Sistem"_s, u"Form Basligi"_s, u"0"_s), u"0"_s);
        ini.write(u"Kasa Ayarları"_s, u"Öğe"_s, u"çığ"_s);

        const QByteArray written = readBytes(path());
        EXPECT_TRUE(written.startsWith(c.prefix));
        const IniEncoding::Decoded again = IniEncoding::decode(written);
        EXPECT_EQ(again.kind, c.kind);
        EXPECT_EQ(again.text.count(u"Misafir Seçimi"_s), 1) << "the origin key was added twice";
        EXPECT_TRUE(again.text.contains(u"\r\nÖğe=çığ\r\n"_s));
        IniFile file(path());
        file.load();
        EXPECT_EQ(file.value(u"Sistem"_s, originKey), u"1"_s);
        EXPECT_EQ(file.value(u"Sistem"_s, u"Form Basligi"_s), u"0"_s);
        EXPECT_EQ(file.value(u"Kasa Ayarları"_s, u"Öğe"_s), u"çığ"_s);
    }
}

TEST_F(IniEncodingTest, CarriageReturnOnlyLinesAreReadAndKept)
{
    writeBytes(path(), "[Sistem]\rNeskNo=7\r\r[YazarKasa]\rPort=4444\r");
    IniSettings ini(path(), false);
    EXPECT_EQ(ini.readString(u"Sistem"_s, u"NeskNo"_s, {}), u"7"_s);
    EXPECT_EQ(ini.readInteger(u"YazarKasa"_s, u"Port"_s, 1), 4444);
    ini.write(u"Sistem"_s, u"Form Basligi"_s, u"2"_s);
    EXPECT_EQ(readBytes(path()), "[Sistem]\rNeskNo=7\rForm Basligi=2\r\r[YazarKasa]\rPort=4444\r");
}

TEST_F(IniEncodingTest, AScrambledValueTurnsAFileItsEncodingCannotHoldIntoUtf16)
{
    // Scrambled, every letter lies above the ANSI range, and the dash becomes a lone
    // surrogate, which UTF-8 cannot hold.
    const QString plain = u"Provider=SQLOLEDB.1;Password=gizli–1;Data Source=park"_s;
    for (const QByteArray &start : {ansiBooth, boothText.toUtf8()}) {
        writeBytes(path(), start);
        IniSettings ini(path(), false);
        ini.write(u"Sql Server Params"_s, u"Param1"_s, InvertText(plain));
        EXPECT_TRUE(readBytes(path()).startsWith("\xFF\xFE"));
        EXPECT_EQ(InvertText(ini.readString(u"Sql Server Params"_s, u"Param1"_s, {})), plain);
        EXPECT_EQ(ini.readString(u"Sistem"_s, originKey, u"-1"_s), u"1"_s);
    }
}

TEST_F(IniEncodingTest, TheWriterRefusesWhatWouldNotReadBackAsWritten)
{
    writeBytes(path(), ansiBooth);
    const struct
    {
        QString section, key, value;
    } refused[] = {
        {u"Sistem"_s, u"NeskNo"_s, u"7\r\n[YazarKasa]\r\nIP=10.0.0.66"_s},
        {u"Sistem"_s, u"NeskNo"_s, u"7\nX=1"_s},
        {u"Sistem"_s, u"NeskNo"_s, u"7\rX=1"_s},
        {u"Sistem"_s, u"Neks=No"_s, u"7"_s},
        {u"Sistem"_s, u"Neks\nNo"_s, u"7"_s},
        {u"Sistem"_s, u" "_s, u"7"_s},
        {u"Sistem]\r\n[YazarKasa"_s, u"IP"_s, u"1"_s},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.key.toStdString() + " = " + r.value.toStdString());
        EXPECT_THROW(IniSettings(path(), false).write(r.section, r.key, r.value), NeskError);
        EXPECT_EQ(readBytes(path()), ansiBooth) << "the file was changed";
    }
}

} // namespace
