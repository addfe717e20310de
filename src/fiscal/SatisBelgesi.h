#pragma once

#include "fiscal/BelgeEylemleri.h"

#include <QObject>
#include <functional>

class FisIslemleri;
class MainState;
class Odeme;

// The document of the sale in the basket, from the payment page: the fiscal receipt ("Fiş
// Kes") or the invoice details ("Fatura Kes"), each after the payment check and the completion
// of the reservation, and which of these actions the page offers (their update handler).
//
// The completion and the invoice dialog are steps handed in by the main window, so that this
// logic does not depend on how they are built.
class SatisBelgesi : public QObject
{
    Q_OBJECT

public:
    SatisBelgesi(MainState &state, Odeme &odeme, FisIslemleri &fis, QObject *parent = nullptr);

    // Stores the sale as reservations (CompleteSale); true when it was stored without a
    // message. It sets FRezOlusturudu and LastOperationId. fisBekler: the sale is stored for
    // its receipt and waits for it (BekleyenSatis) until it is out.
    std::function<bool(bool fisBekler)> CompleteSale;
    // Shows the invoice dialog TFFatura; true when it was closed with "Kaydet".
    std::function<bool()> faturaDialogu;

    // The update handler of the document actions, run whenever the window is idle. Empties
    // the open-account amount while no agency is chosen. While one of the actions runs (the
    // completion lets the window handle clicks), neither can be started again.
    BelgeEylemleri eylemleriGuncelle();

    // "Fiş Kes" ("Tamamla" on a booth that issues no receipts).
    void fisKesClick();
    // "Fatura Kes".
    void faturaKesClick();

    // "< Satış" (btnSatis) and the total label lblTotal: disabled once the sale has its
    // document, so that it cannot be changed any more.
    bool btnSatisEnabled() const { return m_satisAcik; }
    bool lblTotalEnabled() const { return m_satisAcik; }
    // A new sale starts with them enabled again.
    void yeniSatis();

    // "Temizle" and "Yeni Satış" may leave the sale on the screen: not while it is stored and
    // its receipt is not out. The cashier is offered the receipt now; true when it came out
    // (or the sale was not waiting).
    bool birakilabilir();
    // The program may close. A sale waiting for its receipt stays stored and is offered at the
    // next start; the cashier is told so and asked.
    bool kapanabilir();
    // After the login: a sale of this booth still waiting for its receipt (a failure, a
    // restart) is offered to be finished now.
    void bekleyenSatisiSor();

    // The refusal of both actions while no CompleteSale step is handed in: without it the
    // sale would look stored while nothing was written.
    static QString tamamlamaYokMesaji();
    // A receipt that did not come out, with the register's reason on the next line when it
    // gave one.
    QString yazdirilamadiMesaji() const;
    // A receipt that came out on a retry.
    static QString yazdirildiMesaji();
    static QString birakmaSorusu();
    static QString kapanisSorusu();

signals:
    // The state the window shows changed.
    void degisti();

private:
    bool odemeTamam();
    bool tamamla(bool fisBekler);
    // Issues the receipts of the booth's waiting sale when the cashier wants; true when none
    // waits any more.
    bool bekleyeniBitir();
    // The sale on the screen got its receipt on a retry.
    bool ekrandakiFisiKes();
    // A supervisor may end a waiting sale by refunding it whole; anyone else is told it cannot
    // be left. True when it waits no more.
    bool iadeIleBitir(qint64 operationId);
    void belgeKesildi();
    // The invoice details of a sale stored earlier (by a "Fiş Kes" whose receipt failed) go
    // into its basket profiles, since the sale must not be stored twice.
    void faturaBilgileriniKayitliSatisaYaz();
    void run(const std::function<void()> &action);

    MainState &m_state;
    Odeme &m_odeme;
    FisIslemleri &m_fis;
    bool m_satisAcik = true;
    bool m_calisiyor = false;
};
