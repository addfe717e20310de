#pragma once

#include "sale/TSatisKaydi.h"
#include "tickets/TBiletKaydi.h"
#include "tickets/TKartKaydi.h"

#include <QList>
#include <chrono>
#include <functional>
#include <optional>

class BiletKartKayitlari;
class MainState;
class SqlDialect;
class SatisEkrani;

// Stores the sale in the basket as reservations (CompleteSale): sale lines, a basket profile
// and a completion procedure call per line, the operation id and the payments on the first
// reservation, the PNRs and guest ids into the ticket and card records, the photos. All of it
// in one transaction on DB; a refusal or an error leaves neither rows nor record values behind.
class SatisTamamlama
{
public:
    SatisTamamlama(MainState &state, SatisEkrani &satis, BiletKartKayitlari &kayitlar);

    QList<TSatisKaydi> TSatis;

    // Progress the window shows while the loop runs (told through ilerleme).
    QString lblSatisComplete;
    bool lblSatisCompleteVisible = false;
    QString lblRecNo;
    bool lblRecNoVisible = false;
    std::function<void()> ilerleme;
    // Redeems a partner code; run only after the commit. Tells the partner chosen on the sale
    // page about its code (KampanyaKoduKontrol::partnerTamamla) unless replaced.
    std::function<void()> partnerTamamlama;
    // The pause after each procedure call, before pending paint events are handled.
    std::chrono::milliseconds bekleme {50};

    // Buttons of the sale that "Biletleri Oluştur" disables ("< Satış", lblTotal, "< Biletle",
    // "Biletleri Oluştur"); "Yazdır" and "Yeni Satış >|" are the basket's choices.
    bool btnSatisEnabled = true;
    bool lblTotalEnabled = true;
    bool btnBiletEnabled = true;
    bool btnBiletOlusturEnabled = true;

    // True while a completion runs: nothing may start another.
    bool calisiyor() const { return m_calisiyor; }

    void BuildSaleLines();
    // True when the sale was stored without a message. Sets LastOperationId and FRezOlusturudu.
    bool CompleteSale();
    // "Biletleri Oluştur".
    void btnBiletOlusturClick();
    // "Yeni Satış >|": the buttons above enabled again.
    void yeniSatis();

    // The people XML of a sale line: its card guests, then its ticket guests (only the ticket
    // at table index splitTicket when that is given).
    static QString peopleXml(const TSatisKaydi &satir, const QList<TKartKaydi> &kartlar,
        const QList<TBiletKaydi> &biletler, int sbAdet,
        std::optional<int> splitTicket = std::nullopt);
    // "###0.00########" with a decimal point.
    static QString tutarMetni(double value);
    // An attribute value with ', & and < as entities.
    static QString xmlDegeri(const QString &value);
    // The call of SP_PORTAL_TOUR_COMPLETERES with its 26 parameters, in their order.
    static QString completeResCall(const SqlDialect &dialect);

private:
    struct Odemeler
    {
        double nakit = 0;
        double dovizNakit = 0;
        double kart = 0;
        double diger = 0;
        int dovizId = 0;
    };

    Odemeler odemeleriOku() const;
    QString sepetProfiliYaz(const TSatisKaydi &satir);
    QString rezervasyonYaz(TSatisKaydi &satir, const QString &profilUid, const Odemeler &odeme,
        int pnrAdedi, QString &mesaj);
    void resimYaz(const QString &guid, const QByteArray &resim);
    void bekle();
    void bildir();

    MainState &m_state;
    SatisEkrani &m_satis;
    BiletKartKayitlari &m_kayitlar;
    bool m_calisiyor = false;
};
