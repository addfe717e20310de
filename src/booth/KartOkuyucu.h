#pragma once

#include <QString>

// The booth's card reader as the sale and the finder see it. Reader faults never raise: they
// end in an empty number (and, where the person must act, a message).
class KartOkuyucu
{
public:
    // Longest card number taken from a reader; longer texts are treated as no card.
    static constexpr int AzamiUzunluk = 100;

    virtual ~KartOkuyucu() = default;

    // The number of the card on the reader; empty when there is none or it cannot be read.
    virtual QString ReadCard() = 0;

    // The card number in a text the reader handed over: trimmed, at most AzamiUzunluk
    // printable characters. A null pointer, a text not terminated within a sane length or
    // holding control characters gives an empty number.
    static QString kartNumarasi(const char *metin);
};

// A reader that types the number into the focused box like a keyboard: there is nothing to
// read from it.
class KlavyeEmulasyonu : public KartOkuyucu
{
public:
    QString ReadCard() override { return {}; }
};
