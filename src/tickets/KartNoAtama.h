#pragma once

#include <QString>

class BiletKartKayitlari;
class MainState;

// The ellipsis button of a card's number box: the number of the card on the reader becomes
// the card record's number and, once the sale is stored, its guest row's CARDNO.
class KartNoAtama
{
public:
    KartNoAtama(MainState &state, BiletKartKayitlari &kayitlar);

    // Reads the reader and assigns; true when the card took the number.
    bool kartNoOku(int kartRow);
    // Assigns a number read. An empty number changes nothing. A number another card of the
    // sale already has, or a live holder of another sale holds, is refused with the duplicate
    // message; a failed write of the guest row is shown. The record keeps its old number
    // unless everything succeeded.
    bool ata(int kartRow, const QString &kartNo);

    static QString tekrarMesaji(const QString &kartNo);

private:
    MainState &m_state;
    BiletKartKayitlari &m_kayitlar;
};
