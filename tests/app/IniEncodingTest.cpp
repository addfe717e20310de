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
        // Read back as a comment and as a section.
        {u"Sistem"_s, u";NeskNo"_s, u"7"_s},
        {u"Sistem"_s, u"[YazarKasa"_s, u"]"_s},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.key.toStdString() + " = " + r.value.toStdString());
        EXPECT_THROW(IniSettings(path(), false).write(r.section, r.key, r.value), NeskError);
        EXPECT_EQ(readBytes(path()), ansiBooth) << "the file was changed";
    }
}

// Names are read without the blanks around them, and so they are written and asked for: a key
// set with blanks around its section or its name is the entry that reads back.
TEST_F(IniEncodingTest, NamesWithBlanksAroundThemAreTheEntryThatReadsBack)
{
    writeBytes(path(), ansiBooth);
    IniFile file(path());
    file.load();
    file.setValue(u" Sistem "_s, u" NeskNo "_s, u"9"_s);
    file.setValue(u"Yeni Bölüm "_s, u"Anahtar "_s, u" değer "_s);
    file.save();
    IniFile reread(path());
    reread.load();
    const struct
    {
        QString section, key, value;
    } cases[] = {
        {u"Sistem"_s, u"NeskNo"_s, u"9"_s},
        {u" Sistem "_s, u" NeskNo "_s, u"9"_s},
        {u"Yeni Bölüm"_s, u"Anahtar"_s, u"değer"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section.toStdString() + " / " + c.key.toStdString());
        EXPECT_EQ(reread.value(c.section, c.key), c.value);
    }
    EXPECT_FALSE(readBytes(path()).contains("[ Sistem ]"));
}

// Fixtures written byte for byte: what the file holds, a key set in it, and the bytes it must
// hold afterwards. Untouched lines keep their bytes, and the file reads back in its encoding.
TEST_F(IniEncodingTest, AWriteKeepsHowTheFileReadsAndTheSameContentGivesTheSameBytes)
{
    const struct
    {
        const char *name;
        QByteArray before;
        QString section, key, value;
        QByteArray after;
    } cases[] = {
        // Windows-1254 whose first key, trimmed, would begin with FE FF (UTF-16BE's mark).
        {"ANSI key after a blank, bytes of a UTF-16BE mark", " \xFE\xFFNo=1\r\n[A]\r\nK=\xFD\r\n",
            u"A"_s, u"K"_s, u"ş"_s, " \xFE\xFFNo=1\r\n[A]\r\nK=\xFE\r\n"},
        // The same with EF BB BF (UTF-8's mark).
        {"ANSI key after a blank, bytes of a UTF-8 mark", " \xEF\xBB\xBFNo=1\r\n[A]\r\nK=\xFD\r\n",
            u"A"_s, u"K"_s, u"ş"_s, " \xEF\xBB\xBFNo=1\r\n[A]\r\nK=\xFE\r\n"},
        {"blanks around the equals sign", "[Sistem]\r\n  NeskNo = 7 \r\n", u"Sistem"_s, u"NeskNo"_s,
            u"8"_s, "[Sistem]\r\n  NeskNo = 8\r\n"},
        // Two 1254 letters whose bytes together are UTF-8 for another letter: kept in 1254
        // the file would read as UTF-8, so it becomes UTF-16.
        {"ANSI value that would read as UTF-8", "[A]\r\nK=\xFD\r\n", u"A"_s, u"K"_s, u"Ã¼"_s,
            units16(u"[A]\r\nK=Ã¼\r\n"_s, false, true)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.before);
        IniFile file(path());
        file.load();
        file.setValue(c.section, c.key, c.value);
        file.save();
        EXPECT_EQ(readBytes(path()), c.after);
        IniFile again(path());
        again.load();
        EXPECT_EQ(again.value(c.section, c.key), c.value);
        again.setValue(c.section, c.key, c.value);
        again.save();
        EXPECT_EQ(readBytes(path()), c.after) << "a write of the same content changed the bytes";
    }
}

TEST_F(IniEncodingTest, AnOddLengthUtf16FileKeepsItsLastByte)
{
    const QString text = u"[Sistem]\r\nNeskNo=7\r\n"_s;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const QByteArray odd = units16(text, bigEndian, false) + "9";
        const IniEncoding::Decoded decoded = IniEncoding::decode(odd);
        EXPECT_EQ(decoded.kind,
            bigEndian ? IniEncoding::Kind::Utf16BeNoBom : IniEncoding::Kind::Utf16LeNoBom);
        EXPECT_EQ(decoded.text, text + u"9"_s);

        writeBytes(path(), odd);
        IniSettings(path(), false).write(u"Sistem"_s, u"Port"_s, u"4444"_s);
        const QByteArray written = readBytes(path());
        EXPECT_EQ(written, units16(text + u"9\r\nPort=4444\r\n"_s, bigEndian, false));
    }
}

// A NUL byte that no UTF-16 pattern explains makes the file no text: refused, naming its line,
// never read as one line of garbage.
TEST_F(IniEncodingTest, AStrayNulIsNotUtf16ButNotText)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        int line;
    } refused[] = {
        {"campaign codes, NUL in the second line", QByteArray("KOD1\r\nKO\0D2\r\nKOD3\r\n", 19), 2},
        {"NUL in the last line of an 8-bit file", QByteArray("[A]\nK=1\nL=\0\n", 12), 3},
        // The first character looks like UTF-16BE, the line ends do not.
        {"NUL before an 8-bit line", QByteArray("\0[A]\r\n", 6), 1},
        {"UTF-16LE with a NUL character",
            units16(u"A=1\r\nB="_s + QChar(0) + u"\r\n"_s, false, false), 2},
        // Kept, the NUL unit after the mark would be written as a UTF-32 mark.
        {"UTF-16LE mark and a lone NUL byte", QByteArray("\xFF\xFE\0", 3), 1},
        {"UTF-8 with a NUL character after its mark", QByteArray("\xEF\xBB\xBF[A]\nK=\0", 10), 2},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        try {
            IniEncoding::decode(r.bytes);
            ADD_FAILURE() << "read as text";
        } catch (const NeskError &e) {
            EXPECT_EQ(e.text(), u"dosya metin değil: %1. satırda NUL (0) baytı var"_s.arg(r.line));
        }
        writeBytes(path(), r.bytes);
        IniFile file(path());
        EXPECT_THROW(file.load(), NeskError);
    }
    // UTF-16 whose first character is not Latin still needs a mark; with Latin it needs none.
    EXPECT_EQ(IniEncoding::decode(units16(u"Kod=Şule"_s, false, false)).text, u"Kod=Şule"_s);
    EXPECT_EQ(IniEncoding::decode(units16(u"Kod=Şule"_s, true, false)).text, u"Kod=Şule"_s);
}

} // namespace
