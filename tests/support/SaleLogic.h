#pragma once

#include "sale/SatisEkrani.h"
#include "sale/SatisTamamlama.h"
#include "tickets/BiletKartKayitlari.h"

class MainState;

// The sale's logic over a booth after its login, wired as the main window wires it but without
// windows: the sale screen shown, the ticket and card records, the completion.
class SaleLogic
{
public:
    explicit SaleLogic(MainState &state);

    SatisEkrani satis;
    BiletKartKayitlari kayitlar;
    SatisTamamlama tamamlama;
};
