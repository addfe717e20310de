#pragma once

#include "finder/KartBul.h"

#include <QList>
#include <QString>
#include <QVariantList>

class MainState;
class RecordSet;
class ReportOutput;
class SqlDialect;

// "Yeniden Yazdır" on the card and ticket pages and the kiosk's print: sold tickets and cards
// printed again through the templates of "NeskFr3". Only live rows are printed (a disabled or
// refunded ticket never comes out again); a card of a blacklisted national id is refused before
// anything is printed or logged. A reprint that went to the printer is logged and, for tickets,
// counted on its reservation rows (PRINTED_COUNT, PRINTED_DATE, PRINTED_BOOTHID,
// PRINTED_USERID).
class YenidenYazdir
{
public:
    enum class KartSablonu { Kart = 0, KartBilet = 1, KartVip = 2 };

    // What the person chose on the page.
    struct Istek
    {
        KartBul::Liste sayfa = KartBul::Liste::Bilet;
        bool tasarla = false;
        KartSablonu kartSablonu = KartSablonu::Kart;
        // Ticket page: "Bağlı Satışları Yazdır" (the whole sale) and the single-print box.
        bool bagliSatislar = false;
        bool tekBilet = false;
        // Card page: the single-print box, ticked when the window opens.
        bool tekKart = true;
    };

    YenidenYazdir(MainState &state, KartBul &bul, ReportOutput &output);

    // True when the report went to the printer (or the designer was opened).
    bool Yazdir(Istek istek);
    // What the person reads when the focused card, or the tickets chosen, have no live
    // holder row left to print.
    static const QString CanliKartYok;
    static const QString CanliBiletYok;

    // The kiosk's print: the live ones among the listed tickets (guest row ids), straight to
    // its printer. A guest never gets a printer dialog.
    bool kioskYazdir(const QList<qint64> &biletIdleri);

    // The print statement ending in "AND ", portal id bound; the condition and
    // "ORDER BY G.SORTORDER" follow. It carries the card number as KARTID, which the card
    // templates print.
    static QString temelSorgu(const SqlDialect &dialect);
    // The reservation row's print counter (binds the booth id, the user id and the PNR).
    static QString sayacSorgusu(const SqlDialect &dialect);

private:
    enum class Cikti { Onizleme, Yazici, Tasarim };
    struct Baski
    {
        QString kosul;
        QVariantList parametreler;
        bool kart = false;
        QString sablon;
        Cikti cikti = Cikti::Onizleme;
    };
    // Runs the statement and the template; true when the pages went out.
    bool bas(const Baski &baski, RecordSet &satirlar);
    std::unique_ptr<RecordSet> ac(const Baski &baski);
    void sayaclariArtir(const RecordSet &satirlar);
    QString kartSablonAdi(KartSablonu sablon) const;

    MainState &m_state;
    KartBul &m_bul;
    ReportOutput &m_output;
};
