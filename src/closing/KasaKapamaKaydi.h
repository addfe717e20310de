#pragma once

#include <QDateTime>
#include <QStringList>

#include <array>
#include <optional>

// One cashier's closing of one day: a row of PACKAGETOUR_CASHIER_CLOSE with the park's column
// names. The totals and differences are the database's; the client only shows them.
struct KasaKapamaKaydi
{
    // The eleven note and coin counts, in the order of their columns.
    static constexpr int SayimSayisi = 11;
    static const QStringList &sayimAlanlari();
    // Their captions: "200 TL" … "5 Kuruş".
    static const QStringList &sayimBasliklari();
    // The value of one note or coin of each count, in lira.
    static const std::array<double, SayimSayisi> &sayimDegerleri();

    int ID = 0; // 0 while the row is not stored
    int PORTALID = 0;
    QDateTime TANSACTIONDATE;
    int CREATORID = 0;
    int BOOTHNO = 0;
    // The time of the last save; a save only goes through while the stored row still has the
    // value read, so that two booths never overwrite each other's closing unseen.
    QDateTime CLOSEDATE;
    double ADVANCE = 0;
    double CREDIT = 0;
    std::array<qint64, SayimSayisi> sayim {};
    double A001 = 0;
    double A002 = 0;
    double A003 = 0;
    std::optional<double> SUBTOTAL;
    std::optional<double> ZCASH;
    std::optional<double> ZCREDIT;
    std::optional<double> CASHTOTAL;
    std::optional<double> CASHDIFF;
    std::optional<double> CREDITDIFF;
    std::optional<double> CASHCREDITDIFF;
    std::optional<double> ZTOTAL;
};
