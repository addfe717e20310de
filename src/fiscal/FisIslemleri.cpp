#include "fiscal/FisIslemleri.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "fiscal/FisKurallari.h"
#include "fiscal/FisListesi.h"
#include "fiscal/KasaBilgi.h"
#include "fiscal/KasaFisi.h"
#include "sale/BekleyenSatis.h"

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

QString FisIslemleri::yazildiMiSorusu()
{
    return u"Fiş yazıldı mı?"_s;
}

const QString &FisIslemleri::redNedeni() const
{
    return m_kasa.redNedeni();
}

bool FisIslemleri::SatisFisiKes()
{
    MainState &s = m_state;
    m_kasa.redNedeniniSil();
    if (s.NoFiscalReceipt)
        return true;
    if (s.SplitReceiptsByLimit) {
        bool acikHesap = s.acikHesapmi;
        if (!fisKes2(s.LastOperationId, Kapsam::Kesilmeyenler, acikHesap))
            return false;
        s.acikHesapmi = acikHesap;
        satisKesildi(s.LastOperationId);
        return true;
    }
    // Without a stored operation there is nothing to record the receipt under.
    const qint64 operationId = s.LastOperationId;
    if (operationId > 0) {
        belirsizleriSor(operationId);
        if (m_kayitlar.kesilenler(operationId).contains(SepetFisi)) {
            m_kasa.logaEkle(u"Bu satışın fişi daha önce kesildi."_s);
            satisKesildi(operationId);
            return true;
        }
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
    if (!kapat(fis, kayit))
        return false;
    satisKesildi(operationId);
    return true;
}

bool FisIslemleri::FisKes2(qint64 operationId, Kapsam kapsam)
{
    bool acikHesap = false;
    return fisKes2(operationId, kapsam, acikHesap);
}

bool FisIslemleri::fisKes2(qint64 operationId, Kapsam kapsam, bool &acikHesap)
{
    m_kasa.redNedeniniSil();
    if (m_state.NoFiscalReceipt)
        return true;
    const FisListesi liste = FisListesi::oku(m_state, operationId);
    acikHesap = liste.acikHesap;
    if (kapsam == Kapsam::Kesilmeyenler)
        belirsizleriSor(operationId);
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
        m_kasa.redEt(u"%1 numaralı işlemin fişe yazılacak satırı yok."_s.arg(operationId));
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
        // A reprint records nothing: the operation's receipts are out already.
        const KesilenFis kayit {kapsam == Kapsam::Kesilmeyenler ? operationId : 0, f.sira,
            f.toplam, f.nakit, f.kart, acik};
        if (!kapat(fis, kayit))
            return false;
    }
    return true;
}

bool FisIslemleri::kapat(KasaFisi &fis, const KesilenFis &kayit)
{
    switch (fis.kapat()) {
    case KasaFisi::Kapanis::Basildi:
        if (kayit.operationId > 0)
            m_kayitlar.kaydet(kayit);
        return true;
    case KasaFisi::Kapanis::Basilmadi:
        return false;
    case KasaFisi::Kapanis::Belirsiz:
        if (kayit.operationId > 0) {
            // Noted before the question, so that a booth stopped while it is open asks it again.
            try {
                m_kayitlar.belirsizKaydet(kayit);
            } catch (const NeskError &e) {
                m_kasa.logaEkle(e.text());
            }
        }
        m_state.prompt.message(belirsizMesaji());
        return yazildiMi(kayit);
    }
    return false;
}

bool FisIslemleri::yazildiMi(const KesilenFis &kayit)
{
    const bool yazildi = AskYesNo(m_state.prompt, yazildiMiSorusu());
    const QString cevap = yazildi ? u"Evet"_s : u"Hayır"_s;
    const QString fisAdi = kayit.operationId > 0
        ? u"%1 numaralı işlemin %2. fişi"_s.arg(kayit.operationId).arg(kayit.sira)
        : u"Yeniden basılan fiş"_s;
    m_kasa.logaEkle(fisAdi + u": "_s + yazildiMiSorusu() + u' ' + cevap);
    try {
        m_state.tLog.append({u"FIS KAPANISI BELIRSIZ"_s, QString::number(kayit.operationId),
            fisAdi + u": "_s + yazildiMiSorusu(), cevap});
    } catch (const NeskError &e) {
        m_kasa.logaEkle(e.text());
    }
    if (kayit.operationId > 0) {
        if (yazildi)
            m_kayitlar.kaydet(kayit);
        else
            m_kayitlar.belirsiziSil(kayit.operationId, kayit.sira);
    }
    return yazildi;
}

void FisIslemleri::belirsizleriSor(qint64 operationId)
{
    for (const int sira : m_kayitlar.belirsizler(operationId)) {
        m_state.prompt.message(u"%1 numaralı işlemin %2. fişinin yazarkasadan çıkıp çıkmadığı "
                               "bilinmiyor. Yazarkasanın kağıdına bakın."_s.arg(operationId)
                .arg(sira));
        yazildiMi({operationId, sira});
    }
}

void FisIslemleri::satisKesildi(qint64 operationId)
{
    MainState &s = m_state;
    s.FFisKesildi = true;
    s.FBelgeBekliyor = false;
    if (operationId <= 0)
        return;
    // The receipt is out; a row left behind only makes the next start find every receipt of
    // the operation recorded and take it away then.
    try {
        BekleyenSatis(s).kapat(operationId);
    } catch (const NeskError &e) {
        m_kasa.logaEkle(e.text());
    }
}
