#pragma once

#include "fiscal/FisSatiri.h"

#include <QString>

struct TSepetKaydi;

// How the lines of a sale become receipt lines. Entry tickets (PLU 1) are receipted at 8.5
// lira a person; what they cost above that goes to PLU 3. Card rows and the booths that sell
// under their own tax arrangement ("40", "41", "1053", "1453") keep their lines whole.
class FisKurallari
{
public:
    static constexpr double KisiBasiGiris = 8.5;
    static constexpr int GirisPLU = 1;
    static constexpr int FarkPLU = 3;
    // A receipt cut from a stored operation never goes above this, whatever the configured
    // limit is.
    static constexpr double ParcaliFisSiniri = 1195;

    static bool ozelGise(const QString &neskNo);

    // The lines of a basket row at booth neskNo.
    static FisSatirlari sepetSatiri(const TSepetKaydi &satir, const QString &neskNo);
    // The lines of a row of the reprint query. cnt is its CNT, total its TOTAL, boothNo the
    // booth that sold it.
    static FisSatirlari yenidenBasimSatiri(
        int plu, bool kartmi, const QString &boothNo, int cnt, double total);
    // The lines of a row of the operation's receipt list by its GRUP.
    static FisSatirlari listeSatiri(int grup, int plu, int miktar, double fiyat, double tutar);

    // Whether an amount goes above the limit (whole lira), judged on whole kuruş so that a
    // sum of prices that only missed the limit through binary fractions is not refused.
    static bool limitiAsar(double tutar, int limit);
    // The refusal at "Fiş Kes" of a basket above the limit.
    static QString limitMesaji(int limit);
    // The refusal of the receipt itself when a line goes above the limit.
    static QString yazarkasaLimitMesaji(int limit);
};
