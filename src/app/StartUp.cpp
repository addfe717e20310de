/*
 * Fills the shared MainState from the settings and the database in two rounds, around the login.
 * FormCreate reads the settings that later steps need, builds the connections and looks up the
 * booth; AfterLogin completes the rest and opens the operation log. BoothSettingsRead links the
 * rounds: while it is false, AfterLogin reads the booth again before it goes on. Errors that end
 * start-up are shown here, and the caller only sees the Outcome.
 */
#include "app/StartUp.h"

#include "app/MainState.h"
#include "booth/OkuyucuKutuphanesi.h"
#include "data/DbError.h"
#include "data/Prompt.h"
#include "data/SqlText.h"
#include "data/Workstation.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Both limits are allowed values: 1 and 3600 pass, 0 and 3601 throw. The default goes through the
// same check. In the message the number fills %1 first, then path and key fill %2 and %3 together,
// so a percent sign in the path is not taken for a placeholder.
int readSeconds(ConfigStore &config, const QString &key, int defaultSeconds)
{
    const int seconds = config.ReadConfigInteger(u"YazarKasa"_s, key, defaultSeconds);
    // Without a wait no register call could ever succeed, and a day-long one would freeze
    // the booth on a dead register.
    if (seconds < 1 || seconds > 3600)
        throw NeskError(u"'%1' saniye geçerli bir zaman aşımı değil, 1 ile 3600 arası olmalı (%2, "
                        "[YazarKasa] %3)"_s.arg(seconds)
                            .arg(config.configIni().path(), key));
    return seconds;
}

} // namespace

QString StartUp::boothMissing()
{
    return u"NeskNo Tanımlı Değil, Tanımlayınız."_s;
}

QString StartUp::photoFolderDefault()
{
    return u"\\\\KAVRUPOL-FS\\NeskResimler\\"_s;
}

StartUp::Outcome StartUp::FormCreate()
{
    MainState &s = m_state;
    ConfigStore &config = s.config;
    try {
        // The portal id comes first: config gets it before the connections are built and before
        // readBoothSettings asks for portal settings.
        s.FPortalId = config.ReadDatabaseIni(u"Sistem"_s, u"PordalId"_s, u"282"_s);
        config.setPortalId(s.FPortalId);
        s.BuildConnections();
        // The default -1 is neither of the two values the key names, so an unset market can be
        // told apart.
        s.FMarketSec = IniSettings::toInteger(
            config.ReadConfigString(u"Sistem"_s, u"Misafir Seçimi (Yerli(1), Yabancı(0)"_s, u"-1"_s),
            config.configIni().path(), u"Sistem"_s, u"Misafir Seçimi (Yerli(1), Yabancı(0)"_s);
        s.FormTitleBar = config.ReadConfigString(u"Sistem"_s, u"Form Basligi"_s, u"0"_s) == u"2"_s;
        s.FYazarKasaIp = config.ReadConfigString(u"YazarKasa"_s, u"IP"_s, {});
        s.FYazarKasaPort = config.ReadConfigInteger(u"YazarKasa"_s, u"Port"_s, 4444);
        s.FYazarKasaTerminalNo = config.ReadConfigString(u"YazarKasa"_s, u"TerminalNo"_s, {});
        s.FYazarKasaKasiyerNo = config.ReadConfigInteger(u"YazarKasa"_s, u"KasiyerNo"_s, 0);
        s.FYazarKasaKasiyerSifre = config.ReadConfigString(u"YazarKasa"_s, u"KasiyerSifre"_s, {});
        s.FYazarKasaZamanAsimi = readSeconds(config, u"Zaman Asimi (sn)"_s, 5);
        s.FYazarKasaKapanisZamanAsimi = readSeconds(config, u"Fis Kapatma Zaman Asimi (sn)"_s, 30);
        // The register object gets its waits only after both have passed the range check.
        s.yk.setTimeout(std::chrono::seconds(s.FYazarKasaZamanAsimi));
        s.yk.setKapanisTimeout(std::chrono::seconds(s.FYazarKasaKapanisZamanAsimi));
        s.FNeskNo = config.ReadConfigString(u"Sistem"_s, u"NeskNo"_s, {});
    } catch (const NeskError &e) {
        s.prompt.error(e.text());
        return Outcome::Terminate;
    }

    try {
        readBooth();
    } catch (const NeskError &e) {
        s.prompt.error(e.text());
        return Outcome::Terminate;
    }
    // With an empty number readBooth has skipped the settings that depend on the booth, so
    // start-up ends here.
    if (s.FNeskNo.isEmpty()) {
        s.prompt.message(boothMissing());
        return Outcome::Terminate;
    }
    return Outcome::Continue;
}

void StartUp::readBooth()
{
    MainState &s = m_state;
    // Cleared first, so that a failed second reading cannot leave an earlier true behind.
    s.BoothSettingsRead = false;
    // QuotedStr makes the number a text literal. AfterLogin takes an id of 0 as an unknown booth.
    s.FNeskID = s.queries.SqlLookupInteger(
        u"SELECT ID FROM TOUR_PARK_BOOTH WHERE BOOTHNO="_s + QuotedStr(s.FNeskNo));
    try {
        readBoothSettings();
        s.BoothSettingsRead = true;
    } catch (const DbError &e) {
        // The database is not reachable: say so and go on to the login, where the connection
        // can be defined; the login reads the booth again.
        s.prompt.error(e.text());
    }
}

void StartUp::readBoothSettings()
{
    MainState &s = m_state;
    ConfigStore &config = s.config;
    s.FNeskUrunFarkli = config.ReadConfigString(u"Sistem"_s,
                                                u"Urunler Tur Listesi Desinationdan Gelsin"_s,
                                                u"0"_s);
    s.TicketTemplateName = config.ReadConfigString(u"Sistem"_s, u"Bilet.Fr3 Adi"_s, u"Bilet.Fr3"_s);
    s.PrintPdfFolder = config.ReadConfigString(u"Sistem"_s, u"Yazdirma PDF Klasoru"_s, {});
    s.PhotoFolder = config.ReadPortalConfig(u"Resim Yolu"_s, photoFolderDefault());
    QDir().mkpath(s.AppDizin + u"FR3"_s);
    // With the default folder name and booth 7 the path ends in FP300ServiceLog/7, so each booth
    // has its own log folder.
    s.RegisterLogFolder = s.AppDizin + u'/'
        + config.ReadPortalConfig(u"Yazarkas Log Dizini"_s, u"FP300ServiceLog"_s) + u'/'
        + s.FNeskNo;
    // What follows builds setting keys from the booth number and cannot do without one.
    if (s.FNeskNo.isEmpty())
        return;
    s.ComputerName = GetWorkstationName();
    s.FMacAdresi = GetMacAddress(u"\\\\localhost"_s);
    s.FUcretliAdet = 0;
    config.ReadPortalConfig(s.ComputerName + u' ' + s.FNeskNo + u" Nolu Nesk Mac Adresi "_s
                                + s.FMacAdresi,
                            u"0"_s);
    // The key names computer, booth and MAC address, so the switch holds for one booth on one
    // machine. Only "3" sets it: the default "0" and also "1" leave NoFiscalReceipt false.
    s.NoFiscalReceipt = config.ReadPortalConfig(u"PC:"_s + s.ComputerName + u" Nesk:"_s + s.FNeskNo
                                                    + u" Mac:"_s + s.FMacAdresi
                                                    + u" Yazarkasa Fis Kesilmesin"_s,
                                                u"0"_s)
        == u"3"_s;
    s.AnalysisAdminLevel = IniSettings::toInteger(
        config.ReadPortalConfig(u"Analizler Admin Level Seviyesi"_s, u"8"_s), u"SP_READPORTALCONFIG"_s,
        s.FPortalId, u"Analizler Admin Level Seviyesi"_s);
    s.gates.setAnalysisAdminLevel(s.AnalysisAdminLevel);
    s.CardGuestFieldsRequired
        = config.ReadPortalConfig(u"Kart Misafir Bilgileri Alanlar Zorunlu"_s, u"1"_s) == u"1"_s;
    s.tLog.setComputerName(s.ComputerName);
}

StartUp::Outcome StartUp::AfterLogin()
{
    MainState &s = m_state;
    ConfigStore &config = s.config;
    if (!s.BoothSettingsRead) {
        // Start-up met no database: without the booth the sale would be booked to booth 0.
        try {
            readBooth();
        } catch (const NeskError &e) {
            s.prompt.error(e.text());
            return Outcome::Terminate;
        }
        // readBooth shows a DbError itself and returns normally, so its success has to be read
        // from the flag.
        if (!s.BoothSettingsRead || s.FNeskID == 0) {
            s.prompt.message(boothMissing());
            return Outcome::Terminate;
        }
    }
    // From here on a NeskError is left to the caller: TMainForm::FormShow shows it and goes on,
    // with the steps after the failing one undone.
    s.FKartOkuyuPort = config.ReadConfigString(u"KartOkuyucu"_s, u"Port"_s, u"COM3"_s);
    s.FKartOkuyucuKeyboardEmulation = config.ReadConfigBool(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, false);
    s.FBarkodOkuyucuPort = config.ReadConfigString(u"BarkodOkuyucu"_s, u"Port"_s, u"COM1"_s);
    // Needs the port and the emulation flag read just above.
    loadCardReader();
    s.FKartFotoYaz = config.ReadDatabaseIni(u"KartBaski"_s, u"Kart.Fr3 2. Sayfa Basilsin"_s, u"0"_s);
    s.FYerli = config.ReadDatabaseIni(u"Satis"_s, u"Yerli MarketId"_s, u"1444"_s);
    s.FYabanci = config.ReadDatabaseIni(u"Satis"_s, u"Yabanci MarketId"_s, u"1453"_s);
    s.SplitReceiptsByLimit
        = config.ReadStdConfig(u"Nesk"_s, u"Yazarkasa Fislerini Fislimitine Gore Bolerek Kes"_s, u"0"_s)
        == u"1"_s;
    s.ReceiptLimit = IniSettings::toInteger(
        config.ReadStdConfig(u"Nesk"_s, u"Yazarkasa Fis Limiti"_s, u"1200"_s), u"SP_READSTDCONFIG"_s,
        u"Nesk"_s, u"Yazarkasa Fis Limiti"_s);
    s.connections.uniDb.connect();
    s.PrepareUserFolder();
    s.tLog.setUser(s.FUserName);
    s.tLog.open();
    return Outcome::Continue;
}

// With keyboard emulation no reader library is loaded. Otherwise yukle runs before the object is
// handed to the state, so a throw from it leaves kartOkuyucu as it was.
void StartUp::loadCardReader()
{
    if (m_state.FKartOkuyucuKeyboardEmulation) {
        m_state.kartOkuyucu = std::make_unique<KlavyeEmulasyonu>();
        return;
    }
    auto library = std::make_unique<OkuyucuKutuphanesi>(m_state.prompt, m_state.FKartOkuyuPort);
    library->yukle(m_state.AppDizin);
    m_state.kartOkuyucu = std::move(library);
}

// Call it after FormCreate has read the booth number; a test executable at booth 7 gets "#7 -
// TEST" at the end.
QString StartUp::firmaIsim() const
{
    return u"Zentrivo Nesk #"_s + m_state.FNeskNo + (m_state.FNeskTest() ? u" - TEST"_s : QString());
}
