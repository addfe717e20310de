/*
 * Leads a sale from the payment check through storing to its receipt or invoice, and settles sales
 * whose receipt is still owed. FRezOlusturudu decides whether a click stores the sale or only
 * retries its document, so a failed receipt does not store it twice. The click handlers and the
 * question after login go through run, which shares m_calisiyor with birakilabilir so that two
 * actions do not overlap. Success ends in belgeKesildi, which locks the sale until yeniSatis, and
 * degisti tells the window to refresh.
 */
#include "fiscal/SatisBelgesi.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "fiscal/FisIslemleri.h"
#include "fiscal/FisKurallari.h"
#include "sale/BekleyenSatis.h"
#include "sale/Odeme.h"
#include "sale/SatisKilidi.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

SatisBelgesi::SatisBelgesi(MainState &state, Odeme &odeme, FisIslemleri &fis, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_odeme(odeme)
    , m_fis(fis)
{
}

BelgeEylemleri SatisBelgesi::eylemleriGuncelle()
{
    const MainState &s = m_state;
    const bool acente = s.secim.acenteId.has_value();
    const bool tutarVar = s.FSepetToplam > 0;
    const bool acikHesapTutariYok = s.odeme.txtDiger == 0;

    BelgeEylemleri e;
    // For an agency sale of 100 with 30 in txtDiger both buttons are hidden, unless acikHesapmi is
    // set, which brings back the receipt but not the invoice.
    e.fisKesVisible = tutarVar && (!acente || acikHesapTutariYok || s.acikHesapmi);
    e.faturaKesVisible = tutarVar && (!acente || acikHesapTutariYok);
    e.fisKesEnabled = !s.FFisKesildi && !s.FFaturaKesildi && !m_calisiyor;
    e.faturaKesEnabled = e.fisKesEnabled;
    e.btnBiletEnabled = e.faturaKesEnabled;
    e.satisaDonVisible = BekleyenSatis::ekrandaBekliyor(s) && !m_calisiyor;
    e.biletOlusturVisible = !e.faturaKesVisible && !s.acikHesapmi;
    e.txtDigerEnabled = acente;
    // A stored sale keeps the open-account amount it was stored with.
    if (!acente && s.odeme.txtDiger != 0 && !SatisKilidi::kilitli(s))
        m_odeme.setAlan(Odeme::Alan::Diger, 0);
    return e;
}

void SatisBelgesi::fisKesClick()
{
    run([this] {
        MainState &s = m_state;
        if (!odemeTamam())
            return;
        // Tested before anything is stored, so a sale too large for one receipt is not left
        // waiting for a receipt it cannot get.
        if (!s.SplitReceiptsByLimit && FisKurallari::limitiAsar(s.FSepetToplam, s.ReceiptLimit)) {
            s.prompt.message(FisKurallari::limitMesaji(s.ReceiptLimit));
            return;
        }
        if (!s.NoFiscalReceipt && !AskYesNo(s.prompt, u"Fiş kesilecek emin misiniz ?"_s))
            return;
        // A sale stored already is here because its receipt did not come out before.
        const bool tekrar = s.FRezOlusturudu;
        // tekrar was read before this block because tamamla sets the same flag; read later, a
        // first receipt would be announced as a retry.
        if (!s.FRezOlusturudu) {
            if (!bekleyeniBitir())
                return;
            // The result is not used: false can also mean stored with a message. The flag tested
            // next tells whether the sale exists and its receipt can be issued.
            tamamla(!s.NoFiscalReceipt);
            if (!s.FRezOlusturudu)
                return;
        }
        // On failure FRezOlusturudu stays set, so the next click comes straight back to this step.
        if (!m_fis.SatisFisiKes()) {
            s.prompt.message(yazdirilamadiMesaji());
            return;
        }
        belgeKesildi();
        if (s.NoFiscalReceipt)
            s.prompt.message(u"Satış Kaydedildi."_s);
        else if (tekrar)
            s.prompt.message(yazdirildiMesaji());
    });
}

void SatisBelgesi::faturaKesClick()
{
    run([this] {
        MainState &s = m_state;
        if (!odemeTamam())
            return;
        // Checked before any storing; run shows the error to the cashier.
        if (!faturaDialogu)
            throw NeskError(u"Fatura penceresi satışa bağlanmamış."_s);
        if (!faturaDialogu())
            return;
        if (s.FRezOlusturudu) {
            // Written before the wait is ended: if the update throws, the sale still counts as
            // waiting.
            faturaBilgileriniKayitliSatisaYaz();
            // The invoice is the stored sale's document: it waits for no receipt any more.
            if (s.FBelgeBekliyor)
                BekleyenSatis(s).kapat(s.LastOperationId);
            s.FBelgeBekliyor = false;
        } else if (!bekleyeniBitir() || !tamamla(false)) {
            return;
        }
        s.FFaturaKesildi = true;
        belgeKesildi();
    });
}

void SatisBelgesi::yeniSatis()
{
    m_satisAcik = true;
    emit degisti();
}

QString SatisBelgesi::yazdirilamadiMesaji() const
{
    const QString &neden = m_fis.redNedeni();
    return u"Fiş yazdırılamadı!!"_s + (neden.isEmpty() ? QString() : u'\n' + neden);
}

QString SatisBelgesi::yazdirildiMesaji()
{
    return u"Fiş yazdırıldı."_s;
}

QString SatisBelgesi::tamamlamaYokMesaji()
{
    return u"Satış tamamlama bu sürümde henüz yok."_s;
}

bool SatisBelgesi::odemeTamam()
{
    return m_odeme.CheckPayment() == Odeme::Kontrol::Tamam;
}

bool SatisBelgesi::tamamla(bool fisBekler)
{
    // Calling an empty std::function would throw std::bad_function_call, which run does not catch;
    // a NeskError reaches the prompt.
    if (!CompleteSale)
        throw NeskError(tamamlamaYokMesaji());
    return CompleteSale(fisBekler);
}

QString SatisBelgesi::birakmaSorusu()
{
    return u"Bu satış kaydedildi ama fişi kesilmedi. Fiş şimdi kesilsin mi?"_s;
}

QString SatisBelgesi::kapanisSorusu()
{
    return u"Fişi kesilmemiş bir satış var. Satış kayıtlı kalır ve fişi programın bir sonraki "
           "açılışında kesilir. Program kapatılsın mı?"_s;
}

bool SatisBelgesi::ekrandakiFisiKes()
{
    MainState &s = m_state;
    if (!m_fis.SatisFisiKes()) {
        s.prompt.message(yazdirilamadiMesaji());
        return false;
    }
    belgeKesildi();
    emit degisti();
    s.prompt.message(yazdirildiMesaji());
    return true;
}

bool SatisBelgesi::birakilabilir()
{
    MainState &s = m_state;
    if (!BekleyenSatis::ekrandaBekliyor(s))
        return true;
    if (m_calisiyor)
        return false;
    // Does by hand what run does, because a result is returned. A NeskError is not caught here: it
    // goes on to the caller, and the guard still clears the flag.
    m_calisiyor = true;
    const auto bitti = qScopeGuard([this] {
        m_calisiyor = false;
        emit degisti();
    });
    if (AskYesNo(s.prompt, birakmaSorusu()))
        return ekrandakiFisiKes();
    if (!iadeIleBitir(s.LastOperationId))
        return false;
    // Cleared here and not in iadeIleBitir, which also refunds waiting sales that are not the one
    // on the screen.
    s.FBelgeBekliyor = false;
    return true;
}

bool SatisBelgesi::iadeIleBitir(qint64 operationId)
{
    MainState &s = m_state;
    // The gate is tested first, so a cashier without the right is not asked about a refund and
    // gets the refusal at once.
    if (!s.gates.allows(AuthorityGates::Gate::BekleyenSatisIadesi, s.FAdminLevel)
        || !AskYesNo(s.prompt, BekleyenSatis::iadeSorusu())) {
        s.prompt.message(BekleyenSatis::birakilamazMesaji());
        return false;
    }
    const std::optional<QString> cevap
        = s.prompt.input(u"İade Et"_s, u"Lütfen İade İşleminizin Nedenini Yazın."_s);
    // A reason of blanks alone counts as none, and the sale goes on waiting.
    if (!cevap || cevap->trimmed().isEmpty()) {
        s.prompt.message(BekleyenSatis::birakilamazMesaji());
        return false;
    }
    BekleyenSatis bekleyenler(s);
    s.prompt.message(bekleyenler.iadeIleKapat(operationId, cevap->trimmed()));
    // Success is read from the records, not from the message. After refunding 812, finding nothing
    // or 815 gives true; finding 812 again gives false.
    const std::optional<BekleyenSatis::Kayit> kalan = bekleyenler.bul();
    return !kalan || kalan->operationId != operationId;
}

bool SatisBelgesi::kapanabilir()
{
    return !BekleyenSatis::ekrandaBekliyor(m_state) || AskYesNo(m_state.prompt, kapanisSorusu());
}

// Runs before a new sale is stored, and false stops that sale. With no waiting sale it returns
// true without a question; otherwise the cashier prints its receipt or, on a no, goes to the
// refund.
bool SatisBelgesi::bekleyeniBitir()
{
    MainState &s = m_state;
    BekleyenSatis bekleyenler(s);
    const std::optional<BekleyenSatis::Kayit> bekleyen = bekleyenler.bul();
    if (!bekleyen)
        return true;
    if (!AskYesNo(s.prompt, BekleyenSatis::bekleyenVarMesaji(*bekleyen)))
        return iadeIleBitir(bekleyen->operationId);
    if (!m_fis.FisKes2(bekleyen->operationId)) {
        s.prompt.message(yazdirilamadiMesaji());
        return false;
    }
    // The wait ends only after the receipt came out, so a failed print leaves the sale to be
    // offered again.
    bekleyenler.kapat(bekleyen->operationId);
    s.prompt.message(yazdirildiMesaji());
    return true;
}

void SatisBelgesi::bekleyenSatisiSor()
{
    if (m_state.NoFiscalReceipt)
        return;
    run([this] { bekleyeniBitir(); });
}

// Does not emit degisti itself: in the click handlers the guard in run does it afterwards, and
// ekrandakiFisiKes emits it on its own.
void SatisBelgesi::belgeKesildi()
{
    m_satisAcik = false;
    m_state.secim.yazdirEnabled = true;
    m_state.secim.yeniEnabled = true;
}

void SatisBelgesi::faturaBilgileriniKayitliSatisaYaz()
{
    const MainState &s = m_state;
    if (!s.TFatura)
        return;
    QStringList atamalar;
    QVariantList degerler;
    // Both lists grow in step so that placeholders and values match. Two columns A and B give "A =
    // ?, B = ?" with two values, and the operation id is added last for the WHERE clause.
    for (const auto &[sutun, deger] : s.TFatura->sepetProfiliAlanlari()) {
        atamalar << sutun + u" = ?"_s;
        degerler << deger;
    }
    degerler << QVariant(qint64(s.LastOperationId));
    m_state.connections.DB.execute(u"UPDATE BASKET_PROFILE SET "_s + atamalar.join(u", "_s)
            + u" WHERE ID IN (SELECT BASKETPROFILEID FROM PACKAGETOUR_RESERVATION"
              " WHERE OPERATIONID = ?)"_s,
        degerler);
}

// Drops a call that arrives while another action runs, for instance a click handled during the
// completion. The guard stands outside the try, so the flag stays set until the error prompt has
// been closed, and it is cleared for other exceptions too.
void SatisBelgesi::run(const std::function<void()> &action)
{
    if (m_calisiyor)
        return;
    m_calisiyor = true;
    const auto bitti = qScopeGuard([this] {
        m_calisiyor = false;
        emit degisti();
    });
    try {
        action();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}
