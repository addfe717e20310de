#pragma once

#include "fiscal/KesilenFis.h"

#include <QList>
#include <QSet>

class MainState;

// The park database's record of the receipts the booth's register closed
// (PACKAGETOUR_RESERVATION_RECEIPT): written right after the register confirms a close, read
// before an operation's receipts are issued, so that no retry rings a receipt up twice.
//
// A record that cannot be written (the database is gone) is kept here and written first at the
// next use: until then this booth still knows the receipt printed, and it issues nothing for
// an operation whose records it cannot read.
class FisKayitlari
{
public:
    explicit FisKayitlari(MainState &state);

    // The places of the operation's receipts that were closed.
    QSet<int> kesilenler(qint64 operationId);
    // Raises the database's error after keeping the record for the next try. A receipt noted
    // as unknown before is confirmed.
    void kaydet(const KesilenFis &fis);

    // A close the register never confirmed nor denied: noted, but not counted as printed until
    // the cashier confirms it (kaydet) or says it did not print (belirsiziSil).
    void belirsizKaydet(const KesilenFis &fis);
    void belirsiziSil(qint64 operationId, int sira);
    // The places of the operation's receipts whose close is still unknown.
    QList<int> belirsizler(qint64 operationId);

private:
    struct Bekleyen
    {
        KesilenFis fis;
        // A write that failed may have reached the server all the same.
        bool denendi = false;
    };

    void bekleyenleriYaz();
    // The places of the operation's receipts that are confirmed, or whose close is unknown.
    QList<int> siralar(qint64 operationId, bool onayli);
    void yaz(const KesilenFis &fis);
    void ekle(const KesilenFis &fis, bool onayli);
    bool kayitli(const KesilenFis &fis);

    MainState &m_state;
    QList<Bekleyen> m_bekleyenler;
};
