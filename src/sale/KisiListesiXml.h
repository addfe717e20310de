#pragma once

#include "tickets/TBiletKaydi.h"
#include "tickets/TKartKaydi.h"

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
    // The list of the card records at the indexes `kartlar` and the ticket records at `biletler`
    // (positions in their tables, in table order); empty text when both are empty. The sort
    // order is "1" for every guest when sbAdet is above 1, else the record's table position.
    static QString olustur(const QList<TKartKaydi> &kartKayitlari,
        const QList<TBiletKaydi> &biletKayitlari, const QList<qsizetype> &kartlar,
        const QList<qsizetype> &biletler, int sbAdet);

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
