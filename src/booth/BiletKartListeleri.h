#pragma once

#include "booth/TBiletKaydi.h"
#include "booth/TKartKaydi.h"

#include <QList>

// The ticket and card records of the sale on the screen (TBilet, TKart): the ticketing page
// builds and edits them, the completion writes the stored PNRs and guest ids back into them.
struct BiletKartListeleri
{
    QList<TBiletKaydi> TBilet;
    QList<TKartKaydi> TKart;
};
