#pragma once

#include "finder/FinderList.h"

#include <QDateTime>
#include <QString>
#include <optional>

class MainState;

// The commission paid for a sale's coupon, as the coupon page edits it: the reservation row of
// the ticket the page was opened for.
struct KuponKaydi
{
    qint64 ID = 0;
    QString PNR;
    QDateTime CREATION_DATE;
    QString PROMOCODE;
    qint64 OPERATIONID = 0;
    double COMPAY_AMOUNT = 0;
    QString COMPAY_NAME;
    QString COMPAY_IDNO;
    QString COMPAY_COMPANYNAME;
    QString COMPAY_PLATE;
    QString COMPAY_TEL;
    QString COMPAY_NAT;
    // The first payer; 0 until the commission was first paid.
    int COMPAY_USERID = 0;
    // The first payer's name, as the page and a losing claim name him.
    QString odeyenAdi;
    int COMPAY_BOOTHID = 0;
    QDateTime COMPAY_DATE;
};

// "Kupon Ödemesi": records the commission paid to whoever brought a sale's coupon. A save on a
// page opened while nobody had paid is a claim: one conditional update makes this user and booth
// the first payer and writes the commission, so of two booths paying at once only one records
// its payout, and the other writes nothing and is told who paid first and how much. A save on
// a page opened after the payment is a correction: it keeps the first payer, booth and date.
class KuponOdemesi
{
public:
    explicit KuponOdemesi(MainState &state);

    // The sale's tickets ("Biletler"), narrowed to the operation of the opened ticket.
    FinderList tBiletler;

    // Opens the page for a ticket: its reservation row and the promo code the ticket list
    // shows. "Bu Satışta Kupon Bulunamadı." and false when the sale has no coupon.
    bool ac(qint64 resId, qint64 operationId, const QString &promoCode);
    const std::optional<KuponKaydi> &kayit() const { return m_kayit; }

    // "Kaydet": asks "Kaydedilsin mi"; No saves nothing (false). Entries that do not fit their
    // columns or a negative commission are refused with a message. A lost claim is told with
    // `oncedenOdendiMesaji` and the page's record becomes the stored one (false). Database
    // errors propagate.
    bool Kaydet(const KuponKaydi &girilen);

    // Whether the last save was the first payment (this user and booth became the payer).
    bool ilkOdemeKaydedildi() const { return m_ilkOdeme; }

    static QString kuponYokMesaji() { return QStringLiteral("Bu Satışta Kupon Bulunamadı."); }
    static QString oncedenOdendiMesaji(const QString &odeyen, double tutar);

private:
    void oku(qint64 resId);

    MainState &m_state;
    std::optional<KuponKaydi> m_kayit;
    bool m_ilkOdeme = false;
};
