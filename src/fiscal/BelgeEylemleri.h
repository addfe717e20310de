#pragma once

// What the payment page shows of its document actions, as their update handler decides it.
struct BelgeEylemleri
{
    // "Fiş Kes" (btnFisKes, "Tamamla" on a booth that issues no receipts).
    bool fisKesVisible = false;
    bool fisKesEnabled = false;
    // "Fatura Kes".
    bool faturaKesVisible = false;
    bool faturaKesEnabled = false;
    // "< Biletle" (btnBilet).
    bool btnBiletEnabled = false;
    // "Biletleri Oluştur" (btnBiletOlustur).
    bool biletOlusturVisible = false;
    // The open-account amount txtDiger.
    bool txtDigerEnabled = false;
    // "< Satış" of the payment page (btnSatis2): the stored sale's receipt did not come out,
    // and the cashier goes straight back to the sale page, where it stays closed for changes.
    bool satisaDonVisible = false;

    bool operator==(const BelgeEylemleri &) const = default;
};
