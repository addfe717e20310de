/*
 * Reads the look-back length from Database.ini and gives the two connections their stored strings.
 * The command line reads the number first, so a bad value raises before either connection is
 * touched.
 */
#include "erp/AktarimAyarlari.h"

#include "app/ConfigStore.h"
#include "data/Connection.h"
#include "data/InvertText.h"
#include "data/NeskError.h"

using namespace Qt::StringLiterals;

AktarimAyarlari AktarimAyarlari::oku(ConfigStore &config)
{
    const QString section = u"Netsis Aktarim"_s;
    const QString key = u"Geriye Bakis Gun Sayisi"_s;
    const QString text = config.ReadDatabaseIni(section, key, u"7"_s);
    bool ok = false;
    const int days = text.trimmed().toInt(&ok);
    // Zero passes and " 7 " is trimmed to 7, while "abc", "-1" or an empty text raises.
    if (!ok || days < 0)
        throw NeskError(
            u"Database.ini [%1] %2 = \"%3\": gün sayısı olmalı."_s.arg(section, key, text));
    AktarimAyarlari ayarlar;
    ayarlar.geriyeBakis = days;
    return ayarlar;
}

void AktarimAyarlari::baglantilariKur(ConfigStore &config, Connection &park, Connection &erp)
{
    park.disconnect();
    park.setConnectionString(
        InvertText(config.ReadDatabaseIni(u"Sql Server Params"_s, u"Param1"_s, {})));
    erp.disconnect();
    erp.setConnectionString(
        InvertText(config.ReadDatabaseIni(u"EntDb Sql Server Params"_s, u"Param1"_s, {})));
}
