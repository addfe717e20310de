#pragma once

#include "fiscal/FisSatiri.h"
#include "fiscal/YazarKasaDurumu.h"

#include <chrono>
#include <optional>

class KasaBilgi;

// One fiscal receipt on the register, from FisBaslat to FisiKapat, through the register
// window's logic so that its log shows what the register said.
//
// A step the register refuses ends the receipt: it is voided on the register (FisiIptalEt) so
// that nothing half made stays open to block the next receipt, the reason goes into the log and
// the step returns false. A failed link raises NeskError as the proxy does, except at the close,
// where the register's state decides.
class KasaFisi
{
public:
    enum class Kapanis {
        Basildi,
        Basilmadi,
        // The register's state does not tell: the receipt may be out or not.
        Belirsiz,
    };

    explicit KasaFisi(KasaBilgi &kasa);

    bool baslat();
    // The lines in order, with a pause between two lines when one is given. Lines of zero
    // are left out: registers refuse them, and a free guest adds nothing to the receipt.
    bool satirlariGonder(const FisSatirlari &satirlar, std::chrono::milliseconds satirArasi = {});
    // Odeme of the type (0 cash, 1 card, 2 open account) when the amount is above zero.
    bool odeme(int odemeTipi, double tutar);
    // A receipt without lines is voided, never closed. When the answer to the close does not
    // come (time-out, lost link) the day's receipt count, taken before the close, is asked
    // again on a new connection: one more is printed, the same with no receipt open is not,
    // anything else is Belirsiz.
    Kapanis kapat();
    // Gives the receipt up.
    void iptal();

    // Waits in a local event loop that keeps the windows painted and holds the person's
    // input back until the time is over: the register needs time between some lines.
    static void bekle(std::chrono::milliseconds sure);

private:
    bool reddedildi(const QString &neden);
    std::optional<YazarKasaDurumu> durum();
    Kapanis kapanisiSor(const std::optional<YazarKasaDurumu> &once);

    KasaBilgi &m_kasa;
    int m_satirSayisi = 0;
};
