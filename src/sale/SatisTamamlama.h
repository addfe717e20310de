#pragma once

#include "booth/BiletKartListeleri.h"
#include "sale/SatisCagrisi.h"
#include "sale/TSatisKaydi.h"

#include <QList>
#include <chrono>
#include <functional>

class MainState;
class SqlDialect;
class SatisEkrani;

// Stores the sale in the basket as reservations (CompleteSale): sale lines, a basket profile
// per line and a completion procedure call per line (per guest in split-PNR mode), the
// operation id and the payments on the first reservation, the PNRs and guest ids into the
// ticket and card records, the photos. All of it in one transaction on DB, the products
// locked first in id order; a refusal or an error leaves neither rows nor record values
// behind, and a deadlock is tried again a few times before the cashier hears of it.
class SatisTamamlama
{
public:
    SatisTamamlama(MainState &state, SatisEkrani &satis, BiletKartListeleri &kayitlar);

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
    // A pause after each procedure call, before pending paint events are handled. None: the
    // sale holds its products' rows (their quota) until the commit, so every booth selling one
    // of them would wait out the pause too. Tests widen the window two booths meet in with it.
    std::chrono::milliseconds bekleme {0};

    // Buttons of the sale that "Biletleri Oluştur" disables ("< Satış", lblTotal, "< Biletle",
    // "Biletleri Oluştur"); "Yazdır" and "Yeni Satış >|" are the basket's choices.
    bool btnSatisEnabled = true;
    bool lblTotalEnabled = true;
    bool btnBiletEnabled = true;
    bool btnBiletOlusturEnabled = true;

    // True while a completion runs: nothing may start another.
    bool calisiyor() const { return m_calisiyor; }
    // How many times the last completion stored the sale from the start: above 1 after a
    // deadlock or a serialization failure; 0 when it never reached the database.
    int denemeler() const { return m_denemeler; }

    // What the sale is stored for. A sale stored for its receipt waits for it (BekleyenSatis)
    // from its own transaction on.
    enum class Belge { Yok, Fis };

    void BuildSaleLines();
    // True when the sale was stored without a message. Sets LastOperationId and FRezOlusturudu.
    // A sale already stored is never stored again: true at once. While another sale of this
    // booth waits for its receipt, nothing is stored.
    bool CompleteSale(Belge belge = Belge::Yok);
    // "Biletleri Oluştur"; after a stored sale only its buttons change.
    void btnBiletOlusturClick();
    // "Yeni Satış >|": the buttons above enabled again.
    void yeniSatis();

    // The call of SP_PORTAL_TOUR_COMPLETERES with its 26 parameters, in their order.
    static QString completeResCall(const SqlDialect &dialect);
    // A sale that meets a deadlock or a serialization failure is tried again from the start
    // this many times in all before the cashier is told.
    static constexpr int AzamiDeneme = 3;
    // The refusal of a basket without a guest to sell (every row at quantity 0).
    static QString bosSepetMesaji();
    // The refusal of a new sale while another of this booth waits for its receipt.
    static QString bekleyenSatisMesaji(qint64 operationId);

private:
    struct Odemeler
    {
        double nakit = 0;
        double dovizNakit = 0;
        double kart = 0;
        double diger = 0;
        int dovizId = 0;
    };

    // Rows left at quantity 0 sell nothing: they leave the basket before it is stored.
    void sifirAdetliSatirlariCikar();
    Odemeler odemeleriOku() const;
    // One attempt in one transaction; the procedure's refusal as the message, empty when the
    // sale was committed. Database errors propagate.
    QString kaydet(const Odemeler &odeme, Belge belge);
    // The products of the sale locked in one order before the first procedure call, so that
    // two booths selling the same products never wait for each other in a circle.
    void urunleriKilitle();
    void uzatilanKartlariKapat();
    QString sepetProfiliYaz();
    // The reservation the call made: payments on the first one of the sale, the operation id
    // on every one, its PNR into the records of the call's guests.
    void rezervasyonuYaz(const SatisCagrisi &cagri, const TSatisKaydi &satir, qint64 resId,
        const QString &procPnr, const Odemeler &odeme, const QString &promoKodu, bool bolunmus);
    void resimYaz(const QString &guid, const QByteArray &resim);
    void bekle();
    void bildir();

    MainState &m_state;
    SatisEkrani &m_satis;
    BiletKartListeleri &m_kayitlar;
    bool m_calisiyor = false;
    int m_denemeler = 0;
};
