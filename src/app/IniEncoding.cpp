#include "app/IniEncoding.h"

#include "data/NeskError.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Windows-1254 above 0x7F. Bytes the code page leaves undefined map to the control character
// of the same value, as Windows converts them, so that they survive a read and a write.
constexpr std::array<char16_t, 128> windows1254 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF, // F8
};

QString utf16Units(const QByteArray &bytes, qsizetype from, bool bigEndian)
{
    const qsizetype units = (bytes.size() - from) / 2;
    const bool loneByte = (bytes.size() - from) % 2 != 0;
    QString text(units + (loneByte ? 1 : 0), Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i) {
        const auto a = static_cast<unsigned char>(bytes[from + 2 * i]);
        const auto b = static_cast<unsigned char>(bytes[from + 2 * i + 1]);
        text[i] = QChar(char16_t(bigEndian ? (a << 8) | b : a | (b << 8)));
    }
    // A byte left over at the end (an editor that added an 8-bit line end) is kept as the
    // character of its value rather than dropped; a write makes it a whole unit.
    if (loneByte)
        text[units] = QChar(char16_t(static_cast<unsigned char>(bytes.back())));
    return text;
}

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// Lines begun before a position, counted as an editor shows them (CR LF, LF or CR ends one).
int lineAt(const QString &text, qsizetype position)
{
    int line = 1;
    for (qsizetype i = 0; i < position; ++i)
        if (text[i] == u'\n'
            || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    return line;
}

NeskError notText(int line)
{
    return NeskError(u"dosya metin değil: %1. satırda NUL (0) baytı var"_s.arg(line));
}

// Bytes without a byte-order mark that hold a NUL are UTF-16 when the file shows it in one
// byte order: its first character has a NUL high half and a non-NUL low half (settings and
// code lists begin with a letter, a digit or a bracket), every NUL byte is the high half of a
// unit, and no high half is a line-end byte (8-bit line ends fall there in one order or the
// other). A stray NUL in 8-bit text fits neither order. Returns the order, big endian true;
// throws naming the line of the NUL that does not fit.
bool utf16ByteOrder(const QByteArray &bytes)
{
    const qsizetype whole = bytes.size() - bytes.size() % 2;
    for (const bool bigEndian : {false, true}) {
        const qsizetype high = bigEndian ? 0 : 1;
        if (whole < 2 || bytes[high] != '\0' || bytes[1 - high] == '\0')
            continue;
        bool lineEndsAreUnits = true;
        for (qsizetype i = high; i < whole && lineEndsAreUnits; i += 2)
            lineEndsAreUnits = !isLineBreak(char16_t(bytes[i]));
        if (!lineEndsAreUnits)
            break;
        qsizetype stray = -1;
        for (qsizetype i = 1 - high; i < whole && stray < 0; i += 2)
            if (bytes[i] == '\0')
                stray = i;
        if (stray < 0 && whole < bytes.size() && bytes.back() == '\0')
            stray = whole;
        if (stray < 0)
            return bigEndian;
        throw notText(lineAt(utf16Units(bytes.left(stray - stray % 2), 0, bigEndian), stray / 2));
    }
    const qsizetype nul = bytes.indexOf('\0');
    throw notText(lineAt(QString::fromLatin1(bytes.left(nul)), nul));
}

QString utf32Units(const QByteArray &bytes, bool bigEndian)
{
    QString text;
    text.reserve((bytes.size() - 4) / 4);
    for (qsizetype i = 4; i + 3 < bytes.size(); i += 4) {
        char32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            value = (value << 8) | byte;
        }
        if (value > 0x10FFFF)
            text += QChar::ReplacementCharacter;
        else if (value > 0xFFFF)
            text += QString::fromUcs4(&value, 1);
        else
            text += QChar(char16_t(value));
    }
    return text;
}

QString fromWindows1254(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(byte < 0x80 ? char16_t(byte) : windows1254[byte - 0x80]);
    }
    return text;
}

std::optional<QByteArray> toWindows1254(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
            continue;
        }
        const auto *found = std::find(windows1254.begin(), windows1254.end(), c.unicode());
        if (found == windows1254.end())
            return std::nullopt;
        bytes.append(char(0x80 + (found - windows1254.begin())));
    }
    return bytes;
}

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

void appendUnit(QByteArray &bytes, char32_t value, int width, bool bigEndian)
{
    for (int k = 0; k < width; ++k) {
        const int shift = 8 * (bigEndian ? width - 1 - k : k);
        bytes.append(char((value >> shift) & 0xFF));
    }
}

IniEncoding::Decoded decodeBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {IniEncoding::Default, {}};
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)))
        return {IniEncoding::Kind::Utf32Le, utf32Units(bytes, false)};
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return {IniEncoding::Kind::Utf32Be, utf32Units(bytes, true)};
    if (bytes.startsWith("\xFF\xFE"))
        return {IniEncoding::Kind::Utf16Le, utf16Units(bytes, 2, false)};
    if (bytes.startsWith("\xFE\xFF"))
        return {IniEncoding::Kind::Utf16Be, utf16Units(bytes, 2, true)};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {IniEncoding::Kind::Utf8Bom, QString::fromUtf8(bytes.mid(3))};
    if (bytes.contains('\0')) {
        // Text in 8-bit encodings holds no NUL; UTF-16 of mostly Latin letters holds one in
        // every other byte.
        const bool bigEndian = utf16ByteOrder(bytes);
        return {bigEndian ? IniEncoding::Kind::Utf16BeNoBom : IniEncoding::Kind::Utf16LeNoBom,
            utf16Units(bytes, 0, bigEndian)};
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {IniEncoding::Kind::Utf8, text};
    return {IniEncoding::Kind::Windows1254, fromWindows1254(bytes)};
}

} // namespace

IniEncoding::Decoded IniEncoding::decode(const QByteArray &bytes)
{
    const Decoded decoded = decodeBytes(bytes);
    // A NUL character is no text in any encoding; kept, it would be written as bytes that read
    // back as another encoding (a UTF-16 mark and a NUL unit make a UTF-32 mark).
    if (const qsizetype nul = decoded.text.indexOf(QChar(u'\0')); nul >= 0)
        throw notText(lineAt(decoded.text, nul));
    return decoded;
}

std::optional<QByteArray> IniEncoding::encode(const QString &text, Kind kind)
{
    switch (kind) {
    case Kind::Utf8:
    case Kind::Utf8Bom:
        if (hasLoneSurrogate(text))
            return std::nullopt;
        return (kind == Kind::Utf8Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    case Kind::Windows1254:
        return toWindows1254(text);
    case Kind::Utf16Le:
    case Kind::Utf16Be:
    case Kind::Utf16LeNoBom:
    case Kind::Utf16BeNoBom: {
        const bool bigEndian = kind == Kind::Utf16Be || kind == Kind::Utf16BeNoBom;
        QByteArray bytes;
        bytes.reserve(2 + text.size() * 2);
        if (kind == Kind::Utf16Le || kind == Kind::Utf16Be)
            appendUnit(bytes, 0xFEFF, 2, bigEndian);
        for (const QChar c : text)
            appendUnit(bytes, c.unicode(), 2, bigEndian);
        return bytes;
    }
    case Kind::Utf32Le:
    case Kind::Utf32Be: {
        const bool bigEndian = kind == Kind::Utf32Be;
        QByteArray bytes;
        bytes.reserve(4 + text.size() * 4);
        appendUnit(bytes, 0xFEFF, 4, bigEndian);
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t value = text[i].unicode();
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                value = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            appendUnit(bytes, value, 4, bigEndian);
        }
        return bytes;
    }
    }
    return std::nullopt;
}
