/*
 * Fills a PartnerAyarlari from two places: the partner settings from the portal configuration, the
 * certificate file and time-out from the workstation's. oku() goes through them in order and stops
 * at the first portal number that does not parse, so a caller gets a complete set or an exception.
 */
#include "partners/PartnerAyarlari.h"

#include "app/ConfigStore.h"
#include "data/NeskError.h"

using namespace Qt::StringLiterals;
namespace K = PartnerAyarAnahtari;

namespace {

// An empty text is no number either and raises, so a default has to be applied before the call.
int tamsayi(const QString &key, const QString &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        throw NeskError(u"'%1' geçerli bir tamsayı değil (portal ayarı \"%2\")"_s.arg(value, key));
    return number;
}

} // namespace

PartnerAyarlari PartnerAyarlari::oku(ConfigStore &config)
{
    PartnerAyarlari a;
    const auto portal = [&config](const QString &key, const QString &def = {}) {
        return config.ReadPortalConfig(key, def);
    };
    a.loginUrl = portal(K::LoginUrl);
    a.kodKontrolUrl = portal(K::KodKontrolUrl);
    a.kodKullanimiUrl = portal(K::KodKullanimiUrl);
    a.serviceId = portal(u"Kuponix serviceID"_s);
    a.servUser = portal(u"Kuponix servUser"_s);
    a.servPass = portal(u"Kuponix servPass"_s);
    a.userEmail = portal(u"Kuponix userEmail"_s);
    a.password = portal(u"Kuponix password"_s);
    a.dealId = tamsayi(u"Kuponix dealID"_s, portal(u"Kuponix dealID"_s, u"119307"_s));
    a.dealId2 = tamsayi(u"Kuponix dealID2"_s, portal(u"Kuponix dealID2"_s, u"120111"_s));
    // The key contains the deal id just read, so that id must come first: with the default it is
    // "Kuponix DealID:119307 CampaignId". Another deal id therefore needs its own campaign entry,
    // or gets the default 31.
    const QString firstKey = u"Kuponix DealID:%1 CampaignId"_s.arg(a.dealId);
    a.campaignId = tamsayi(firstKey, portal(firstKey, u"31"_s));
    const QString secondKey = u"Kuponix DealID:%1 CampaignId"_s.arg(a.dealId2);
    a.campaignId2 = tamsayi(secondKey, portal(secondKey, u"37"_s));
    // Only the exact text "1" switches this on; "true" or " 1" counts as off.
    a.isSubDeal = portal(u"Kuponix isSubDeal"_s, u"0"_s) == u"1"_s;

    a.telekomNamespace = portal(K::TelekomNamespace);
    a.telekomProdUrl = portal(K::TelekomProdUrl);
    a.telekomTestUrl = portal(K::TelekomTestUrl);
    a.telekomSecurityCode = portal(K::TelekomSecurityCode);
    a.telekomDestekEposta = portal(K::TelekomDestekEposta);
    a.milesHost = portal(K::MilesHost);

    const QString section = K::WebServisBolumu;
    a.caSertifikaDosyasi = config.ReadConfigString(section, K::CaSertifikaDosyasi, {});
    a.zamanAsimiMs = config.ReadConfigInteger(section, K::ZamanAsimi, 60000);
    return a;
}
