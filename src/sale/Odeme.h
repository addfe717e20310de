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
    enum class Kontrol { Tamam, EksikOdeme, TaksitYok };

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
    void setAlan(Alan alan, double value);
    void setTaksitSayisi(std::optional<int> count);
    // The ellipsis button of a payment field: the whole remaining amount into that field.
    void kalaniDoldur(Alan alan);
    // "Temizle" of the payment page.
    void temizle();
    void btnPassoLig();
    // Shows the reason and returns it when the payment is not acceptable yet.
    Kontrol CheckPayment();

    // "Kalan :" or "Para Üstü :" (change to give back, shown in red).
    bool paraUstuVar() const;
    QString paraUstuEtiketi() const;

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
