#pragma once

#include <QString>

// The register settings of the workstation (Config.ini, section "YazarKasa"), read once at
// start-up.
struct YazarKasaAyarlari
{
    QString IP;
    int Port = 4444;
    QString TerminalNo;
    int KasiyerNo = 0;
    QString KasiyerSifre;
};
