#pragma once

#include "booth/TSepetKaydi.h"

#include <QList>

// What a basket comes to as the sale stores it: each sale line (the rows of one
// SEPETANAHTARI) is stored to the kuruş, so the total the guest pays is the sum of those
// lines, not of the unrounded prices.
class SatisToplami
{
public:
    static double hesapla(const QList<TSepetKaydi> &sepet);
};
