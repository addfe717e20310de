#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class MainState;

// One booth sale as the collection page corrects it: its operation row (the first reservation,
// which carries the sale's payments) and what was sold. Amounts are whole kuruş.
struct TahsilatKaydi
{
    qint64 ID = 0; // the operation row, the sale's OPERATIONID
    qint64 BASKETPROFILEID = 0;
    QString PNR;
    int CREATORID = 0;
    int BOOTHNO = 0;
    QDateTime TOURSTART;
    QDateTime CREATION_DATE;
    int ADULT = 0;
    int CHILD = 0;
    int BABY = 0;
    qint64 PAYMENTCARD = 0;
    qint64 PAYMENTCASH = 0;
    // Open account of the whole sale; the page does not change it.
    qint64 PAYMENTOPEN = 0;
    // What was sold: the totals of the sale's rows plus what its refunds paid back (a refund
    // lowers a row's total and records the amount). Card, cash and open account add up to it.
    qint64 toplam = 0;
    // What the refunds paid back to the card and in cash (lira), which the payments cannot
    // fall below.
    qint64 kartIadesi = 0;
    qint64 nakitIadesi = 0;
    // The cash was taken in a foreign currency; its lira amount cannot be corrected here
    // without leaving the currency amount wrong.
    bool dovizliNakit = false;
    std::optional<int> INSTALLMENT;

    qint64 GTOPLAM() const { return PAYMENTCARD + PAYMENTCASH; }
};

// "Tahsilat Detay": finds a booth sale (booths 1 to 73, channel 1) by any of its PNRs and
// corrects how it was paid, card or cash, and its number of instalments. A PNR of a later line
// of the sale leads to the sale's operation row, so the payments always stand on that row
// alone. The save is checked before anything is written and runs in one transaction.
class Tahsilat
{
public:
    explicit Tahsilat(MainState &state);

    // "Tahsilat Bul": false with "Kayıt Bulunamadı" when no booth sale has the PNR.
    bool TahsilatBul(const QString &pnr);
    const std::optional<TahsilatKaydi> &kayit() const { return m_kayit; }

    // The choices of "Taksit Sayısı": "0", "2" to "12".
    static QStringList taksitSecenekleri();
    // The sale's total less the entered card, cash and its open account (0 when it adds up).
    qint64 fark(qint64 kart, qint64 nakit) const;

    // "Kaydet": card and cash in kuruş, the instalment text as chosen. Refusals are shown to
    // the person; false then and nothing is written. Database errors propagate (rolled back).
    bool Kaydet(qint64 kart, qint64 nakit, const QString &taksit);

    static QString bulunamadiMesaji() { return QStringLiteral("Kayıt Bulunamadı"); }
    static QString tamamlaMesaji() { return QStringLiteral("Tutarı Tamamlayınız."); }
    static QString eksiTutarMesaji() { return QStringLiteral("Tutarlar eksi olamaz."); }
    static QString dovizliNakitMesaji();
    static QString taksitMesaji();
    static QString kartIadesiMesaji(qint64 iade);
    static QString nakitIadesiMesaji(qint64 iade);
    static QString degistiMesaji();

private:
    // Reads the sale's money into `k`: what was sold, its open account and its refunds.
    static void tutarlariOku(Connection &db, TahsilatKaydi &k);
    // The refusal of these amounts, or an empty text.
    QString ret(qint64 kart, qint64 nakit, const QString &taksit) const;

    MainState &m_state;
    std::optional<TahsilatKaydi> m_kayit;
};

// Lira amount <-> whole kuruş, rounded half away from zero.
qint64 Kurus(double lira);
double Lira(qint64 kurus);
// An amount as the booth's messages write it: "1.234,50 TL".
QString TutarMetni(qint64 kurus);
