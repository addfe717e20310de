#include "tickets/Windows1254.h"

namespace {

char kod(char16_t c)
{
    switch (c) {
    case u'Ğ':
        return char(0xD0);
    case u'İ':
        return char(0xDD);
    case u'Ş':
        return char(0xDE);
    case u'ğ':
        return char(0xF0);
    case u'ı':
        return char(0xFD);
    case u'ş':
        return char(0xFE);
    case u'€':
        return char(0x80);
    default:
        break;
    }
    if (c < 0x80)
        return char(c);
    // The Latin-1 positions that Windows-1254 gave to the Turkish letters above.
    const bool yerDegisti
        = c == 0xD0 || c == 0xDD || c == 0xDE || c == 0xF0 || c == 0xFD || c == 0xFE;
    // é (0xE9) keeps its value, while Ð (0xD0) becomes "?" because that byte now reads as Ğ.
    if (c >= 0xA0 && c <= 0xFF && !yerDegisti)
        return char(c);
    return '?';
}

} // namespace

QByteArray toWindows1254(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text)
        out.append(kod(ch.unicode()));
    return out;
}
