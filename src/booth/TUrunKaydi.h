#pragma once

#include <QString>

// One product the booth can sell on the chosen visit date (a row of TUrun).
struct TUrunKaydi
{
    int ID = 0;
    QString URUNADI;
    // Not filled by the loader: prices depend on the guest and come from the price function.
    double FIYATI = 0;
    QString DOVIZ;
    // Tile picture: 0 ticket, 1 card, 2 jungle.
    int IMAGEINDEX = 0;
    bool KARTMI = false;
    int GECERLIGUN = 0;
    // Register department: 1 tickets, 2 cards, others session products.
    int PLU = 0;
    // Guests of this product in the basket, shown in the tile's corner.
    int sayac = 0;
};
