#include "fiscal/FisIslemleri.h"

#include "app/MainState.h"
#include "data/Prompt.h"
#include "data/RecordSet.h"
#include "fiscal/FisKurallari.h"
#include "fiscal/KasaBilgi.h"
#include "fiscal/TYazarKasa.h"

#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The register needs time between the lines of a receipt cut from the receipt list.
constexpr auto SatirOncesi = 100ms;
constexpr auto SatirSonrasi = 250ms;
constexpr auto SatirArasi = 100ms;

// The running sums of one receipt of FisKes2.
struct FisToplami
{
    double toplam = 0;
    double nakit = 0;
    double kart = 0;
    double acik = 0;
};

} // namespace

FisIslemleri::FisIslemleri(MainState &state, KasaBilgi &kasa)
    : m_state(state)
    , m_kasa(kasa)
{
}

bool FisIslemleri::SatisFisiKes()
{
    MainState &s = m_state;
    if (s.NoFiscalReceipt)
        return true;
    if (s.SplitReceiptsByLimit) {
        bool acikHesap = s.acikHesapmi;
        if (!fisKes2(s.LastOperationId, acikHesap))
            return false;
        s.acikHesapmi = acikHesap;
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
    FisBaslat();
    for (const TSepetKaydi &satir : std::as_const(s.TSepet))
        satirlariGonder(FisKurallari::sepetSatiri(satir, s.FNeskNo));

    const OdemeDurumu &o = s.odeme;
    // What is left to pay in lira, negative when change is due: the cash kept is the cash
    // handed over less the change, whatever currency it came in.
    const double kalan = s.FSepetToplam - (o.txtDiger + o.txtNakit + o.txtKKarti);
    if (o.txtNakit > 0)
        m_kasa.yazarKasa().Odeme(0, float(o.txtNakit + kalan));
    odemeYap(1, o.txtKKarti);
    if (s.acikHesapmi)
        odemeYap(2, o.txtDiger);
    if (!FisiKapat())
        return false;
    s.FFisKesildi = true;
    return true;
}

bool FisIslemleri::FisKes2(qint64 operationId)
{
    bool acikHesap = false;
    return fisKes2(operationId, acikHesap);
}

bool FisIslemleri::fisKes2(qint64 operationId, bool &acikHesap)
{
    if (m_state.NoFiscalReceipt)
        return true;
    if (!m_kasa.YazarkasaBaglan())
        return false;
    m_kasa.KasiyerBaglan();

    FisToplami fis;
    const SqlDialect dialect = m_state.connections.DB.dialect();
    const std::unique_ptr<RecordSet> liste = m_state.queries.QRun(
        dialect.procedureCall(u"SP_RES_LIST_RECEIPT"_s, {u"@OPERATIONID"_s}), {operationId});
    liste->first();
    acikHesap = !liste->eof() && liste->value(u"PORTALSELLERID"_s).toLongLong() >= 1
        && liste->value(u"PAYOPEN"_s).toDouble() > 0;

    const auto odemeler = [&] {
        odemeYap(0, fis.nakit);
        odemeYap(1, fis.kart);
        if (acikHesap)
            odemeYap(2, fis.acik);
    };
    for (; !liste->eof(); liste->next()) {
        const double tutar = liste->value(u"TUTAR"_s).toDouble();
        if (fis.toplam == 0)
            FisBaslat();
        if (tutar + fis.toplam > FisKurallari::ParcaliFisSiniri) {
            if (fis.toplam > 0) {
                odemeler();
                if (!FisiKapat())
                    return false;
                FisBaslat();
            }
            fis = {};
        }
        bekle(SatirOncesi);
        satirlariGonder(FisKurallari::listeSatiri(liste->value(u"GRUP"_s).toInt(),
                            liste->value(u"PLU"_s).toInt(), liste->value(u"MIKTAR"_s).toInt(),
                            liste->value(u"FIYAT"_s).toDouble(), tutar),
            SatirArasi);
        bekle(SatirSonrasi);
        fis.toplam += tutar;
        fis.nakit += liste->value(u"PAYCASH"_s).toDouble();
        fis.kart += liste->value(u"PAYCARD"_s).toDouble();
        fis.acik += liste->value(u"PAYOPEN"_s).toDouble();
    }
    odemeler();
    return FisiKapat();
}

void FisIslemleri::FisBaslat()
{
    m_kasa.yazarKasa().FisBaslat();
}

void FisIslemleri::satirlariGonder(
    const FisSatirlari &satirlar, std::chrono::milliseconds satirArasi)
{
    for (qsizetype i = 0; i < satirlar.size(); ++i) {
        if (i > 0 && satirArasi > 0ms)
            bekle(satirArasi);
        m_kasa.yazarKasa().SatisYap(satirlar[i].PLU, 1.0f, float(satirlar[i].tutar));
    }
}

void FisIslemleri::odemeYap(int odemeTipi, double tutar)
{
    if (tutar > 0)
        m_kasa.yazarKasa().Odeme(odemeTipi, float(tutar));
}

bool FisIslemleri::FisiKapat()
{
    const YazarKasaCevap cevap = m_kasa.yazarKasa().FisiKapat(false);
    if (!cevap.Basarili)
        m_kasa.logaEkle(cevap.Mesaj);
    return cevap.Basarili;
}

void FisIslemleri::bekle(std::chrono::milliseconds sure)
{
    QEventLoop loop;
    QTimer::singleShot(sure, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
