#pragma once

#include <QString>

class KartBul;
class MainState;
class SqlDialect;

// "Pasif Yap" on the card and ticket pages: the focused holder is disabled with a reason. The
// log entry is written once the change committed, so a failed change logs nothing.
class PasifYapma
{
public:
    PasifYapma(MainState &state, KartBul &bul);

    // True when the card or ticket was disabled.
    bool KartPasif();
    bool BiletPasif();

    // Binds the reason and the holder's UID.
    static QString sorgu(const SqlDialect &dialect);

private:
    bool pasifYap(const QString &uid, const QString &baslik, const QString &soru);

    MainState &m_state;
    KartBul &m_bul;
};
