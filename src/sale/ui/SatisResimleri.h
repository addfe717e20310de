#pragma once

#include <QPixmap>

// The small pictures of the sale screen, drawn rather than shipped: product tiles (ticket,
// card, jungle), guest types (adult, child, baby, disabled/elderly, guide) and origins
// (foreign, domestic).
class SatisResimleri
{
public:
    static QPixmap urun(int imageIndex, int size = 40);
    static QPixmap kisiTipi(int kisiTipi, int size = 44);
    static QPixmap misafirTipi(int misafirTipi, int size = 44);
};
