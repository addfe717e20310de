#pragma once

#include "booth/TBiletKaydi.h"
#include "booth/TKartKaydi.h"
#include "sale/SatisCagrisi.h"

#include <QList>
#include <QString>
#include <optional>

// The people list ("@_PEOPLEXML") the completion procedure reads: one PERSON element per
// guest, card guests first, with the attribute layout the park's procedure has always been
// given. Values keep what the cashier typed: quotes, ampersands, less-than signs, tabs and line
// breaks travel as references, since an XML reader would otherwise fold the line breaks into
// blanks.
class KisiListesiXml
{
public:
    // The list of the call's guests: its card records and ticket records (positions in their
    // tables, in table order), each with the amount the call charges it; empty text when the
    // call has none. The sort order is "1" for every guest when sbAdet is above 1, else the
    // record's table position.
    static QString olustur(const QList<TKartKaydi> &kartKayitlari,
        const QList<TBiletKaydi> &biletKayitlari, const SatisCagrisi &cagri, int sbAdet);

    // "###0.00########" with a decimal point.
    static QString tutarMetni(double value);
    // An attribute value with its special characters as references.
    static QString deger(const QString &value);

    // The first character of the text that XML cannot carry at all (control characters other
    // than tab and line breaks, unpaired surrogates, U+FFFE and U+FFFF), as its code point.
    static std::optional<char32_t> tasinamayanKarakter(const QString &text);
    // The refusal shown for such a character in the field named `alan`.
    static QString karakterMesaji(const QString &alan, char32_t karakter);
};
