#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class MainState;
class SqlDialect;

// The line dialog of the basket (TFOzellestir, "Kart Özelleştir"): the shown price, name,
// income type and validity of a line, and the coupon of the sale. A coupon carried by a live
// sale is refused; an accepted one goes to every line of the basket.
class Ozellestir
{
public:
    explicit Ozellestir(MainState &state);

    // Captions of the income types; the index is the value.
    static QStringList gelirlestirmeSekilleri();
    static QString kuponKullanilmisMesaji(const QString &kupon);
    // A coupon is kept in the basket with at most this many characters.
    static constexpr int kuponUzunlugu = 15;

    // Told after the basket changed.
    std::function<void()> degisti;

    // Fills the dialog from a basket line; false when there is no such line.
    bool doldur(int row);
    int satir() const { return m_satir; }
    // The upper group (price, name, income type, date, "Sepetin Tamamına Uygula").
    bool ustGrupVisible() const;

    double txtUrunFiyati = 0;
    int txtGelirlestirme = 0;
    QString txtUrunAdi;
    QDate dBitis;
    bool sepetinTamaminaUygula = false;
    // The coupon box lives with the sale, since clearing the sale empties it.
    QString tePromoCode() const;
    void setTePromoCode(const QString &kupon);

    // "Tamam": true when the dialog may close. A used coupon or a failed lookup leaves the
    // basket unchanged and shows why.
    bool tamam();

    // The T-SQL text of the coupon lookup; the coupon is the bound parameter.
    static QString kuponSorgusu(const SqlDialect &dialect);

private:
    MainState &m_state;
    int m_satir = -1;
};
