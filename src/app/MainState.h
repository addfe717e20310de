#pragma once

#include "app/ConfigStore.h"
#include "app/RunMode.h"
#include "booth/KartOkuyucu.h"
#include "booth/OdemeDurumu.h"
#include "booth/SatisSecimleri.h"
#include "booth/TFaturaKaydi.h"
#include "booth/TSepetKaydi.h"
#include "booth/TUrunKaydi.h"
#include "booth/TYazarKasa.h"
#include "booth/YazarKasaAyarlari.h"
#include "data/AuthorityGates.h"
#include "data/Connections.h"
#include "data/OperationLog.h"
#include "data/Queries.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Prompt;

// What the main window owns and every other window and logic class reads: the booth state,
// the connections, the setting stores and the run mode. Created once at start-up and handed
// on by reference.
class MainState
{
public:
    // appFolder is AppDizin (with a trailing separator); configIniPath is the workstation file.
    MainState(const RunMode &runMode, const QString &appFolder, const QString &configIniPath,
              Prompt &prompt);
    ~MainState();
    MainState(const MainState &) = delete;
    MainState &operator=(const MainState &) = delete;

    Prompt &prompt;
    const RunMode runMode;
    const QString AppDizin;
    Connections connections;
    Queries queries;
    ConfigStore config;
    OperationLog tLog;
    AuthorityGates gates;
    TYazarKasa yk;

    // Booth state.
    double FSepetToplam = 0;
    int FSeciliUrunId = 0;
    QString FYazarKasaIp;
    int FYazarKasaPort = 4444;
    QString FYazarKasaTerminalNo;
    int FYazarKasaKasiyerNo = 0;
    QString FYazarKasaKasiyerSifre;
    // Seconds the register service has for a call, and for closing a receipt or printing a
    // report, which take longer; applied to yk at start-up.
    int FYazarKasaZamanAsimi = 5;
    int FYazarKasaKapanisZamanAsimi = 30;
    // The card reader: its library from the program folder, or a reader that types like a
    // keyboard. None before start-up has read the reader settings.
    std::unique_ptr<KartOkuyucu> kartOkuyucu;
    // The number of the card on the reader; empty without a reader or a card.
    QString ReadCard() { return kartOkuyucu ? kartOkuyucu->ReadCard() : QString(); }
    bool FKartOkuyucuKeyboardEmulation = false;
    QString FKartOkuyuPort;
    QString FBarkodOkuyucuPort;
    QString FNeskUrunFarkli;
    bool FFisKesildi = false;
    bool FFaturaKesildi = false;
    bool FRezOlusturudu = false;
    // The sale on the screen was stored for a receipt that is not out yet (BekleyenSatis).
    bool FBelgeBekliyor = false;
    bool FSepetDegisti = false;
    int FMarketSec = -1;
    QString FYerli;
    QString FYabanci;
    QString FSession;
    QString FUserName;
    int FUserId = 0;
    int FUcretliAdet = 0;
    QString FKartFotoYaz;
    int FAdminLevel = 0;
    bool acikHesapmi = false;
    QString FNeskNo;
    int FNeskID = 0;
    int pnrAdedi = 0;
    int PNRi = 0;
    QString FMacAdresi;
    QString FPortalId = QStringLiteral("282");

    // Values set at start-up and read elsewhere.
    QString ComputerName;
    QString UserFolder;
    QString TicketTemplateName;
    // "Yazdirma PDF Klasoru": when set, print jobs become PDF files in that folder instead of
    // going to a printer (a booth without a printer, the demo, the tests).
    QString PrintPdfFolder;
    QString PhotoFolder;
    QString RegisterLogFolder;
    bool NoFiscalReceipt = false;
    int AnalysisAdminLevel = 8;
    bool CardGuestFieldsRequired = true;
    bool SplitReceiptsByLimit = false;
    int ReceiptLimit = 1200;
    int LastOperationId = 0;
    // "Form Basligi" = "2": the main window has a title bar.
    bool FormTitleBar = false;
    // The booth lookup and the booth's settings were read from the database; false when the
    // database could not be reached at start-up, so that the login reads them again.
    bool BoothSettingsRead = false;

    // The current sale: the products on offer, the basket, the payment page and what the
    // cashier has chosen on the sale page.
    QList<TUrunKaydi> TUrun;
    QList<TSepetKaydi> TSepet;
    OdemeDurumu odeme;
    SatisSecimleri secim;
    // The invoice details (TFatura): none until they are saved in the invoice dialog.
    std::optional<TFaturaKaydi> TFatura;

    bool FNeskTest() const { return runMode.FNeskTest; }
    YazarKasaAyarlari yazarKasaAyarlari() const
    {
        return {FYazarKasaIp, FYazarKasaPort, FYazarKasaTerminalNo, FYazarKasaKasiyerNo,
                FYazarKasaKasiyerSifre};
    }

    // Database.ini's section of the read connection: "Param1" (scrambled like the others; empty
    // names none) and "Azami Gecikme (sn)", the lag beyond which reads go to the primary.
    static inline const QString OkumaBolumu = QStringLiteral("Okuma Sql Server Params");
    // Reads the stored connection strings and (re)builds the four connections and the read
    // connection. Throws NeskError for a lag setting that is not a whole number.
    void BuildConnections();
    // Creates the user's folder below the program folder once the user is known.
    void PrepareUserFolder();
};
