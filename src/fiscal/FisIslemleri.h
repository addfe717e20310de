#pragma once

#include "fiscal/FisKayitlari.h"

#include <QtGlobal>

class KasaBilgi;
class KasaFisi;
class MainState;

// Fiscal receipts on the register: the receipt of the sale in the basket (SatisFisiKes) and
// the receipts of a stored operation from the park's receipt list (FisKes2, see FisListesi).
// The register window's logic (KasaBilgi) connects and logs the cashier in, so its log shows
// what the register said.
//
// Every receipt the register closes for an operation is recorded in the park database at once
// (FisKayitlari), and a receipt recorded is never issued again for that operation: "Fiş Kes"
// after a failure, or after a restart, goes on with the first receipt that did not close.
// A receipt the register refused is voided and the routine returns false, its reason in the
// register window's log. A close whose outcome the register's state cannot tell is noted as
// unknown and the cashier is asked to look at the paper ("Fiş yazıldı mı?"): yes counts it as
// printed, no lets the retry print it; an answer still missing after a restart is asked before
// the operation's next receipt. The question and the answer go into the register window's log
// and the operation log. A failed link before the close raises NeskError from the proxy.
//
// A sale stored for its receipt waits (BekleyenSatis) until its last receipt is out.
class FisIslemleri
{
public:
    // Which receipts of an operation FisKes2 issues.
    enum class Kapsam {
        // Those not recorded as closed, and records each one that closes.
        Kesilmeyenler,
        // Every receipt again, recording nothing: a permitted reprint of a sale.
        Hepsi,
    };

    FisIslemleri(MainState &state, KasaBilgi &kasa);

    KasaBilgi &kasaBilgi() { return m_kasa; }
    FisKayitlari &kayitlar() { return m_kayitlar; }

    // The receipt of the basket. On a booth that issues no receipts it sends nothing and
    // returns true; in split mode it issues the receipts of LastOperationId instead. Sets
    // FFisKesildi when the register printed, or when the operation's receipt already did.
    bool SatisFisiKes();

    // The receipts of any stored operation. Leaves the sale on the screen alone: the reprint
    // dialog issues these for an old sale while another may be in the basket. False when an
    // operation has nothing to ring up.
    bool FisKes2(qint64 operationId, Kapsam kapsam = Kapsam::Kesilmeyenler);

    // Closes the receipt and records it under its operation; true when it printed. When that
    // cannot be told the cashier is asked.
    bool kapat(KasaFisi &fis, const KesilenFis &kayit);

    // Why the last receipt did not come out, in the register's words; empty when it gave no
    // reason (the cashier answered, or a check of the booth stopped it with its own message).
    const QString &redNedeni() const;

    static QString belirsizMesaji();
    static QString yazildiMiSorusu();

private:
    // The cashier's answer about a receipt whose close is unknown, logged; true when it printed.
    bool yazildiMi(const KesilenFis &kayit);
    // Unknown closes left by an earlier try are settled before the operation's next receipt.
    void belirsizleriSor(qint64 operationId);
    // The operation's receipts are all out: its sale no longer waits.
    void satisKesildi(qint64 operationId);

    // FisKes2 telling whether the operation is an open-account sale (its first row's agency
    // and open payment), which decides the open-account payments of its receipts.
    bool fisKes2(qint64 operationId, Kapsam kapsam, bool &acikHesap);

    MainState &m_state;
    KasaBilgi &m_kasa;
    FisKayitlari m_kayitlar;
};
