/*
 * Takes one receipt through the register in the order baslat, satirlariGonder, odeme, kapat, where
 * a false return means the receipt is already voided and the caller must stop. Refusals meet in
 * reddedildi, which records the reason, voids and returns false. m_satirSayisi carries the number
 * of accepted lines from the sending step to kapat, which refuses to close on zero. A NeskError
 * from the close call itself is settled by kapanisiSor, which compares two readings of the
 * register's receipt count.
 */
#include "fiscal/KasaFisi.h"

#include "booth/TYazarKasa.h"
#include "data/NeskError.h"
#include "fiscal/KasaBilgi.h"

#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

KasaFisi::KasaFisi(KasaBilgi &kasa)
    : m_kasa(kasa)
{
}

bool KasaFisi::baslat()
{
    const YazarKasaCevap cevap = m_kasa.yazarKasa().FisBaslat();
    // The refusal may be a receipt left open by an earlier failure; voiding it clears the
    // way for the next try, and an open receipt has printed nothing.
    return cevap.Basarili || reddedildi(cevap.Mesaj);
}

bool KasaFisi::satirlariGonder(const FisSatirlari &satirlar, std::chrono::milliseconds satirArasi)
{
    bool ilk = true;
    for (const FisSatiri &satir : satirlar) {
        // Rounded to hundredths before the test: 0.004 becomes 0 and is skipped, 0.006 becomes 1
        // and is sent. A skipped line causes no pause and is not counted.
        if (qRound64(satir.tutar * 100) == 0)
            continue;
        // Waiting before a line rather than after it leaves no pause ahead of the first line sent
        // or behind the last.
        if (!ilk && satirArasi > 0ms)
            bekle(satirArasi);
        ilk = false;
        const YazarKasaCevap cevap
            = m_kasa.yazarKasa().SatisYap(satir.PLU, 1.0f, float(satir.tutar));
        if (!cevap.Basarili)
            return reddedildi(cevap.Mesaj);
        // Counted after the register accepted the line, so kapat sees what is really on the
        // receipt.
        ++m_satirSayisi;
    }
    return true;
}

bool KasaFisi::odeme(int odemeTipi, double tutar)
{
    // Written as a negation so that NaN is also left out; a skipped payment counts as success.
    if (!(tutar > 0))
        return true;
    const YazarKasaCevap cevap = m_kasa.yazarKasa().Odeme(odemeTipi, float(tutar));
    return cevap.Basarili || reddedildi(cevap.Mesaj);
}

KasaFisi::Kapanis KasaFisi::kapat()
{
    if (m_satirSayisi == 0) {
        reddedildi(u"Fişte satış satırı yok; fiş kapatılmadı."_s);
        return Kapanis::Basilmadi;
    }
    // Must be read before the close, because the later count means something only when compared
    // with this one.
    const std::optional<YazarKasaDurumu> once = durum();
    YazarKasaCevap cevap;
    try {
        cevap = m_kasa.yazarKasa().FisiKapat(false);
    } catch (const NeskError &e) {
        // No void here: the close may have gone through although its answer was lost.
        m_kasa.logaEkle(e.text());
        return kapanisiSor(once);
    }
    if (!cevap.Basarili) {
        reddedildi(cevap.Mesaj);
        return Kapanis::Basilmadi;
    }
    return Kapanis::Basildi;
}

void KasaFisi::iptal()
{
    m_kasa.logaEkle(m_kasa.yazarKasa().FisiIptalEt().Mesaj);
}

bool KasaFisi::reddedildi(const QString &neden)
{
    m_kasa.redEt(neden);
    iptal();
    return false;
}

std::optional<YazarKasaDurumu> KasaFisi::durum()
{
    return YazarKasaDurumu::oku(m_kasa.yazarKasa().DurumKontrol());
}

KasaFisi::Kapanis KasaFisi::kapanisiSor(const std::optional<YazarKasaDurumu> &once)
{
    if (!once) {
        m_kasa.logaEkle(u"Yazarkasa fiş sayısını bildirmiyor; fişin basılıp basılmadığı "
                        "bilinmiyor."_s);
        return Kapanis::Belirsiz;
    }
    // The proxy dropped the connection with the failed call.
    if (!m_kasa.YazarkasaBaglan())
        return Kapanis::Belirsiz;
    std::optional<YazarKasaDurumu> sonra;
    try {
        sonra = durum();
    } catch (const NeskError &e) {
        m_kasa.logaEkle(e.text());
        return Kapanis::Belirsiz;
    }
    if (!sonra) {
        m_kasa.logaEkle(u"Yazarkasa durumunu bildirmedi; fişin basılıp basılmadığı bilinmiyor."_s);
        return Kapanis::Belirsiz;
    }
    const QString sayilar
        = u"Günün fiş sayısı kapanıştan önce %1, şimdi %2."_s.arg(once->gununFisSayisi)
              .arg(sonra->gununFisSayisi);
    // With 41 before the close, 42 now means printed, and 41 with no open receipt means not
    // printed. A count of 43, or 0 after a reset, fits neither case and ends as Belirsiz.
    if (sonra->gununFisSayisi == once->gununFisSayisi + 1) {
        m_kasa.logaEkle(u"Fiş yazarkasada kapanmış. "_s + sayilar);
        return Kapanis::Basildi;
    }
    if (sonra->gununFisSayisi == once->gununFisSayisi && !sonra->acikFis) {
        // The register has no open receipt at this point, so the refusal is recorded without the
        // void that reddedildi would send.
        m_kasa.redEt(u"Fiş yazarkasada kapanmamış. "_s + sayilar);
        return Kapanis::Basilmadi;
    }
    m_kasa.logaEkle(u"Fişin basılıp basılmadığı yazarkasanın durumundan anlaşılamadı. "_s + sayilar
        + (sonra->acikFis ? u" Yazarkasada açık fiş var."_s : QString()));
    return Kapanis::Belirsiz;
}

void KasaFisi::bekle(std::chrono::milliseconds sure)
{
    QEventLoop loop;
    QTimer::singleShot(sure, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
