#pragma once

#include <QString>

// Guest types of a basket row (KISITIPI) and guest origins (MISAFIRTIPI).
class KisiTipi
{
public:
    enum Kod { Yetiskin = 0, Cocuk = 1, Bebek = 2, Engelli = 3, Rehber = 4 };

    // Text in the basket: "Yetişkin", "Çocuk", "Bebek", "Engelli/Yaşlı", "Rehber".
    static QString aciklama(int kod);
    // Code text of ticket, card and reservation data: "ADULT", "CHILD", ...
    static QString kodMetni(int kod);
    // "Yerli" for a domestic origin (any value but 0), else "Yabancı".
    static QString misafirAciklama(int misafirTipi);
};
