#pragma once

#include <QString>
#include <optional>

class DovizKurlari;
class MainState;
struct OdemeDurumu;

// Totals, the cash currency and the payment page: the basket total and its conversions, the
// remaining amount or change, the rules of the card and open-account amounts, and the check
// that a payment is complete.
class Odeme
{
public:
    Odeme(MainState &state, DovizKurlari &kurlar);

    enum class Alan { CurrNakit, Nakit, KKarti, Diger };
    enum class Kontrol { Tamam, EksikOdeme, NegatifTutar, FazlaKartVeyaAcikHesap, TaksitYok };

    OdemeDurumu &durum();
    const OdemeDurumu &durum() const;

    // Sums the basket into FSepetToplam and the tile counters, sets the total labels and
    // runs CalcRemaining.
    void RecalcTotals();
    // Currency chooser or foreign cash amount changed. A foreign currency without a usable rate
    // for today is refused with a message and the chooser goes back to lira.
    void dovizDegisti();
    void CalcRemaining();
    // The rates were (re)opened: the chooser starts at lira.
    void kurlarAcildi();

    void setDovizKodu(const QString &code3);
    // An amount typed or written into a field, kept to the kuruş. Refused once the sale is
    // stored, as are the other changes of the payment below.
    void setAlan(Alan alan, double value);
    void setTaksitSayisi(std::optional<int> count);
    // A card amount without its instalment choice: marked at the chooser as soon as the amount
    // is there, and refused by the payment check.
    bool taksitEksik() const;
    // The ellipsis button of a payment field: the whole remaining amount into that field, up
    // to the next kuruş (cent of the cash currency), converted into lira for the lira fields.
    void kalaniDoldur(Alan alan);
    // "Temizle" of the payment page.
    void temizle();
    void btnPassoLig();
    // Shows the reason and returns it when the payment is not acceptable yet.
    Kontrol CheckPayment();
    // The part of the check that also guards a sale stored without it: no amount below zero,
    // card and open account together at most the total (change comes out of the cash only),
    // and the total paid to the kuruş. Shows the reason and returns it.
    Kontrol tutarlariKontrolEt();

    // "Kalan :" or "Para Üstü :" (change to give back, shown in red).
    bool paraUstuVar() const;
    QString paraUstuEtiketi() const;

    static QString negatifTutarMesaji();
    static QString eksikOdemeMesaji();
    static QString fazlaOdemeMesaji();
    // The message shown when a foreign currency has no rate for today.
    static QString kurYokMesaji(const QString &code3);

private:
    void kartDuzenlendi();
    void digerDuzenlendi();
    void taksitGuncelle();
    void dovizToplamlari();

    MainState &m_state;
    DovizKurlari &m_kurlar;
};
