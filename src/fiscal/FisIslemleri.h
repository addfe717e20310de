#pragma once

#include "fiscal/FisSatiri.h"

#include <QtGlobal>
#include <chrono>

class KasaBilgi;
class MainState;

// Fiscal receipts on the register: the receipt of the sale in the basket (SatisFisiKes) and
// the receipts of a stored operation from the park's receipt list, cut whenever the next line
// would take a receipt above 1195 lira (FisKes2). The register window's logic (KasaBilgi)
// connects and logs the cashier in, so its log shows what the register said.
//
// A register that refuses to close a receipt has not printed it: the routines then return
// false, as for a failed connection, with the register's reason in the register window's log.
// A failed link raises NeskError from the proxy; lines already sent stay on the register.
class FisIslemleri
{
public:
    FisIslemleri(MainState &state, KasaBilgi &kasa);

    KasaBilgi &kasaBilgi() { return m_kasa; }

    // The receipt of the basket. On a booth that issues no receipts it sends nothing and
    // returns true; in split mode it issues the receipts of LastOperationId instead. Sets
    // FFisKesildi when the register printed.
    bool SatisFisiKes();

    // The receipts of any stored operation. Leaves the sale on the screen alone: the reprint
    // dialog issues these for an old sale while another may be in the basket.
    bool FisKes2(qint64 operationId);

    // The register steps every receipt is made of.
    void FisBaslat();
    // The lines in order, with a pause between two lines when one is given.
    void satirlariGonder(const FisSatirlari &satirlar, std::chrono::milliseconds satirArasi = {});
    // Odeme of the type (0 cash, 1 card, 2 open account) when the amount is above zero.
    void odemeYap(int odemeTipi, double tutar);
    // False when the register refused to close the receipt.
    bool FisiKapat();

private:
    // Waits in a local event loop that keeps the windows painted and holds the person's
    // input back until the time is over.
    static void bekle(std::chrono::milliseconds sure);

    // FisKes2 telling whether the operation is an open-account sale (its first row's agency
    // and open payment), which decides the open-account payments of its receipts.
    bool fisKes2(qint64 operationId, bool &acikHesap);

    MainState &m_state;
    KasaBilgi &m_kasa;
};
