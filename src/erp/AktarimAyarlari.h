#pragma once

#include <QString>

class ConfigStore;
class Connection;

// The installation's settings of the ERP transfer, in Database.ini like its connections.
struct AktarimAyarlari
{
    // Days before today the catch-up looks at for days without rows ("Netsis Aktarim",
    // "Geriye Bakis Gun Sayisi", default 7).
    int geriyeBakis = 7;

    static AktarimAyarlari oku(ConfigStore &config);
    // The park (DB) and ERP (dbEnt) connection strings as stored, unscrambled.
    static void baglantilariKur(ConfigStore &config, Connection &park, Connection &erp);
};
