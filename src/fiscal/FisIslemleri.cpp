#include "fiscal/FisIslemleri.h"

#include "app/MainState.h"
#include "data/Prompt.h"
#include "fiscal/FisKurallari.h"
#include "fiscal/FisListesi.h"
#include "fiscal/KasaBilgi.h"
#include "fiscal/KasaFisi.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The register needs time between the lines of a receipt cut from the receipt list.
constexpr auto SatirOncesi = 100ms;
constexpr auto SatirSonrasi = 250ms;
constexpr auto SatirArasi = 100ms;

// The basket's sale is receipted whole: the one receipt of its operation.
constexpr int SepetFisi = 1;

} // namespace

FisIslemleri::FisIslemleri(MainState &state, KasaBilgi &kasa)
    : m_state(state)
    , m_kasa(kasa)
    , m_kayitlar(state)
{
}

QString FisIslemleri::belirsizMesaji()
{
    return u"Fişin yazarkasadan çıkıp çıkmadığı anlaşılamadı. Tekrar fiş kesmeden önce "
           "yazarkasayı kontrol edin!"_s;
}

bool FisIslemleri::SatisFisiKes()
{
    MainState &s = m_state;
    if (s.NoFiscalReceipt)
        return true;
    if (s.SplitReceiptsByLimit) {
        bool acikHesap = s.acikHesapmi;
        if (!fisKes2(s.LastOperationId, Kapsam::Kesilmeyenler, acikHesap))
            return false;
        s.acikHesapmi = acikHesap;
        s.FFisKesildi = true;
        return true;
    }
    // Without a stored operation there is nothing to record the receipt under.
    const qint64 operationId = s.LastOperationId;
    if (operationId > 0 && m_kayitlar.kesilenler(operationId).contains(SepetFisi)) {
        m_kasa.logaEkle(u"Bu satışın fişi daha önce kesildi."_s);
        s.FFisKesildi = true;
        return true;
    }
    if (!m_kasa.YazarkasaBaglan())
        return false;
    // Every row, not only the one the grid points at: the total was checked before, so this
    // only stops a row that went above the limit on its own.
    for (const TSepetKaydi &satir : std::as_const(s.TSepet)) {
        if (FisKurallari::limitiAsar(satir.MIKTAR * satir.FIYAT, s.ReceiptLimit)) {
            s.prompt.message(FisKurallari::yazarkasaLimitMesaji(s.ReceiptLimit));
            return false;
        }
    }
    m_kasa.KasiyerBaglan();
    KasaFisi fis(m_kasa);
    if (!fis.baslat())
        return false;
    KesilenFis kayit {operationId, SepetFisi};
    for (const TSepetKaydi &satir : std::as_const(s.TSepet)) {
        const FisSatirlari satirlar = FisKurallari::sepetSatiri(satir, s.FNeskNo);
        if (!fis.satirlariGonder(satirlar))
            return false;
        for (const FisSatiri &f : satirlar)
            kayit.toplam += f.tutar;
    }

    const OdemeDurumu &o = s.odeme;
    // What is left to pay in lira, negative when change is due: the cash kept is the cash
    // handed over less the change, whatever currency it came in.
    const double kalan = s.FSepetToplam - (o.txtDiger + o.txtNakit + o.txtKKarti);
    kayit.nakit = o.txtNakit > 0 ? qMax(0.0, o.txtNakit + kalan) : 0;
    kayit.kart = o.txtKKarti;
    kayit.acik = s.acikHesapmi ? o.txtDiger : 0;
    if (!fis.odeme(0, kayit.nakit) || !fis.odeme(1, kayit.kart) || !fis.odeme(2, kayit.acik))
        return false;
    if (!kapat(fis))
        return false;
    if (operationId > 0)
        m_kayitlar.kaydet(kayit);
    s.FFisKesildi = true;
    return true;
}

bool FisIslemleri::FisKes2(qint64 operationId, Kapsam kapsam)
{
    bool acikHesap = false;
    return fisKes2(operationId, kapsam, acikHesap);
}

bool FisIslemleri::fisKes2(qint64 operationId, Kapsam kapsam, bool &acikHesap)
{
    if (m_state.NoFiscalReceipt)
        return true;
    const FisListesi liste = FisListesi::oku(m_state, operationId);
    acikHesap = liste.acikHesap;
    const QSet<int> kesilenler
        = kapsam == Kapsam::Kesilmeyenler ? m_kayitlar.kesilenler(operationId) : QSet<int>();
    QList<FisListesi::Fis> kesilecekler;
    bool satirVar = false;
    for (const FisListesi::Fis &fis : liste.fisler) {
        satirVar = satirVar || !fis.bos();
        if (!fis.bos() && !kesilenler.contains(fis.sira))
            kesilecekler << fis;
    }
    if (!satirVar) {
        m_kasa.logaEkle(u"%1 numaralı işlemin fişe yazılacak satırı yok."_s.arg(operationId));
        return false;
    }
    if (kesilecekler.isEmpty()) {
        m_kasa.logaEkle(u"%1 numaralı işlemin fişleri daha önce kesildi."_s.arg(operationId));
        return true;
    }

    if (!m_kasa.YazarkasaBaglan())
        return false;
    m_kasa.KasiyerBaglan();
    for (const FisListesi::Fis &f : std::as_const(kesilecekler)) {
        KasaFisi fis(m_kasa);
        if (!fis.baslat())
            return false;
        for (const FisSatirlari &satirlar : f.satirlar) {
            KasaFisi::bekle(SatirOncesi);
            if (!fis.satirlariGonder(satirlar, SatirArasi))
                return false;
            KasaFisi::bekle(SatirSonrasi);
        }
        const double acik = acikHesap ? f.acik : 0;
        if (!fis.odeme(0, f.nakit) || !fis.odeme(1, f.kart) || !fis.odeme(2, acik))
            return false;
        if (!kapat(fis))
            return false;
        if (kapsam == Kapsam::Kesilmeyenler)
            m_kayitlar.kaydet({operationId, f.sira, f.toplam, f.nakit, f.kart, acik});
    }
    return true;
}

bool FisIslemleri::kapat(KasaFisi &fis)
{
    switch (fis.kapat()) {
    case KasaFisi::Kapanis::Basildi:
        return true;
    case KasaFisi::Kapanis::Basilmadi:
        return false;
    case KasaFisi::Kapanis::Belirsiz:
        m_state.prompt.message(belirsizMesaji());
        return false;
    }
    return false;
}
