/*
 * Keeps the payment of a sale in step with its basket. The state lives in MainState; changes of
 * basket, currency or amount end in CalcRemaining, which sets txtParaUstu: above zero is still
 * owed, below zero is change. Cash is held twice, as handed over in txtCurrNakit and as its lira
 * value in txtNakit, and dovizDegisti derives the second from the first. Card and open-account
 * amounts are in lira. CheckPayment judges what these steps left in the state, so the totals must
 * be current before it runs.
 */
#include "sale/Odeme.h"

#include "app/MainState.h"
#include "booth/SatisFormat.h"
#include "data/Prompt.h"
#include "sale/DovizKurlari.h"
#include "sale/SatisKilidi.h"
#include "sale/SatisToplami.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString TRY = u"TRY"_s;

// What is still to pay, up to the next kuruş, so that the amount written covers it.
double yukariKurus(double value)
{
    // The 1e-6 absorbs binary residue: 0.07 * 100 gives 7.000000000000001, which would otherwise
    // go up to 8 kuruş. A real fraction still rounds up, 12.341 to 12.35.
    return std::ceil(SatisFormat::sonlu(value) * 100.0 - 1e-6) / 100.0;
}

} // namespace

Odeme::Odeme(MainState &state, DovizKurlari &kurlar)
    : m_state(state)
    , m_kurlar(kurlar)
{
}

OdemeDurumu &Odeme::durum()
{
    return m_state.odeme;
}

const OdemeDurumu &Odeme::durum() const
{
    return m_state.odeme;
}

QString Odeme::kurYokMesaji(const QString &code3)
{
    return u"Bugün için %1 kuru tanımlı değil. %1 ile nakit ödeme alınamaz."_s.arg(code3);
}

void Odeme::RecalcTotals()
{
    MainState &s = m_state;
    OdemeDurumu &o = s.odeme;
    // The loop below only adds, so without this reset each run would count the basket again.
    for (TUrunKaydi &urun : s.TUrun)
        urun.sayac = 0;
    s.FSepetToplam = SatisToplami::hesapla(s.TSepet);
    for (const TSepetKaydi &satir : std::as_const(s.TSepet)) {
        for (TUrunKaydi &urun : s.TUrun) {
            // The first tile with the line's product takes the quantity; a product without a tile
            // adds to no counter.
            if (urun.ID == satir.URUNID) {
                urun.sayac += satir.MIKTAR;
                break;
            }
        }
    }
    o.lblToplam = SatisFormat::toplam(s.FSepetToplam);
    // An open-account sale keeps its whole total on the open account, so that amount has to follow
    // the basket.
    if (s.acikHesapmi)
        o.txtDiger = s.FSepetToplam;
    // With a foreign cash currency the converted total follows the basket too.
    if (o.dovizKodu != TRY)
        dovizToplamlari();
    // With foreign cash, lblToplam carries its TRY suffix by now and the copies take it over, so
    // they come after the conversion.
    o.lblTotal = o.lblToplam;
    o.lblTotal2 = o.lblToplam;
    CalcRemaining();
}

void Odeme::dovizToplamlari()
{
    OdemeDurumu &o = m_state.odeme;
    o.dovizToplamVisible = o.dovizKodu != TRY;
    if (!o.dovizToplamVisible)
        return;
    // The rate is foreign units per lira: at 0.025, a basket of 1000 lira becomes 25.
    const double rate = m_kurlar.kur(o.dovizKodu).value_or(1.0);
    o.lblToplam = SatisFormat::toplam(m_state.FSepetToplam) + u" TRY"_s;
    o.lblDovizToplam = SatisFormat::toplam(rate * m_state.FSepetToplam) + u' ' + o.dovizKodu;
    o.lblTotal = o.lblToplam;
    o.lblTotal2 = o.lblToplam;
}

void Odeme::dovizDegisti()
{
    OdemeDurumu &o = m_state.odeme;
    if (o.dovizKodu.isEmpty())
        o.dovizKodu = TRY;
    std::optional<double> rate = m_kurlar.kur(o.dovizKodu);
    if (!rate) {
        // Dividing by a missing rate would turn the cash into nonsense: no foreign cash then.
        m_state.prompt.message(kurYokMesaji(o.dovizKodu));
        o.dovizKodu = TRY;
        rate = 1.0;
    }
    // Cash is divided by the same rate that multiplies lira elsewhere: 10 units at 0.025 count as
    // 400 lira.
    o.txtNakit = o.txtCurrNakit != 0 ? o.txtCurrNakit / *rate : 0;
    dovizToplamlari();
    // Card payment goes with lira cash only, so a foreign currency clears the card amount and
    // locks its field. taksitGuncelle has to come after this, since it drops the instalment count
    // when the card amount is zero.
    if (o.dovizKodu != TRY)
        o.txtKKarti = 0;
    o.kKartiEnabled = o.dovizKodu == TRY;
    taksitGuncelle();
    o.lblParaUstuDoviz = o.dovizKodu + u' ' + m_kurlar.adi(o.dovizKodu);
    CalcRemaining();
}

void Odeme::CalcRemaining()
{
    OdemeDurumu &o = m_state.odeme;
    if (o.dovizKodu.isEmpty())
        o.dovizKodu = TRY;
    // Only a currency with a usable rate gets chosen (dovizDegisti), so the fallback is lira's.
    const double rate = m_kurlar.kur(o.dovizKodu).value_or(1.0);
    // The paid parts are in lira, the result is in the cash currency. For a total of 1000 with 400
    // lira paid at a rate of 0.025, (1000 - 400) * 0.025 leaves 15.
    o.txtParaUstu = SatisFormat::sonlu(
        (m_state.FSepetToplam - (o.txtDiger + o.txtNakit + o.txtKKarti)) * rate);
}

void Odeme::kurlarAcildi()
{
    m_state.odeme.dovizKodu = TRY;
    dovizDegisti();
}

void Odeme::setDovizKodu(const QString &code3)
{
    // Only a real change of currency asks the lock; choosing the same code again just recomputes
    // the amounts.
    if (code3.trimmed() != m_state.odeme.dovizKodu && !SatisKilidi::degistirilebilir(m_state))
        return;
    m_state.odeme.dovizKodu = code3.trimmed();
    dovizDegisti();
}

void Odeme::setAlan(Alan alan, double value)
{
    if (!SatisKilidi::degistirilebilir(m_state))
        return;
    OdemeDurumu &o = m_state.odeme;
    value = SatisFormat::kurus(value);
    switch (alan) {
    case Alan::CurrNakit:
        o.txtCurrNakit = value;
        // The lira cash depends on this field, and dovizDegisti derives it and runs CalcRemaining
        // itself, hence the return instead of a break.
        dovizDegisti();
        return;
    case Alan::Nakit:
        o.txtNakit = value;
        break;
    case Alan::KKarti:
        o.txtKKarti = o.kKartiEnabled ? value : 0;
        kartDuzenlendi();
        break;
    case Alan::Diger:
        o.txtDiger = value;
        digerDuzenlendi();
        break;
    }
    CalcRemaining();
}

void Odeme::kartDuzenlendi()
{
    OdemeDurumu &o = m_state.odeme;
    const double total = m_state.FSepetToplam;
    // A card amount that covers the total pays for everything: with a total of 100, typing 120
    // leaves 100 on the card and empties the other fields.
    if (o.txtKKarti >= total && o.txtKKarti > 0) {
        o.txtKKarti = total;
        o.txtNakit = 0;
        o.txtCurrNakit = 0;
        o.txtDiger = 0;
    }
    taksitGuncelle();
}

void Odeme::digerDuzenlendi()
{
    OdemeDurumu &o = m_state.odeme;
    const double total = m_state.FSepetToplam;
    if (o.txtDiger > total)
        o.txtDiger = total;
    // The exact comparison works because the cap above assigns the total itself. The test above
    // zero keeps a zero amount on an empty basket from clearing the cash and card fields.
    if (o.txtDiger == total && o.txtDiger > 0) {
        o.txtNakit = 0;
        o.txtCurrNakit = 0;
        o.txtKKarti = 0;
        taksitGuncelle();
    }
}

void Odeme::taksitGuncelle()
{
    OdemeDurumu &o = m_state.odeme;
    o.taksitEnabled = o.txtKKarti > 0;
    // Once the card amount is back at zero the count is forgotten, so a later card amount needs a
    // new choice.
    if (!o.taksitEnabled)
        o.taksitSayisi.reset();
}

bool Odeme::taksitEksik() const
{
    const OdemeDurumu &o = m_state.odeme;
    return o.txtKKarti > 0 && !o.taksitSayisi;
}

void Odeme::setTaksitSayisi(std::optional<int> count)
{
    if (count != m_state.odeme.taksitSayisi && !SatisKilidi::degistirilebilir(m_state))
        return;
    m_state.odeme.taksitSayisi = count;
}

void Odeme::kalaniDoldur(Alan alan)
{
    OdemeDurumu &o = m_state.odeme;
    if (!(o.txtParaUstu > 0))
        return;
    if (alan == Alan::KKarti && !o.kKartiEnabled)
        return;
    if (!SatisKilidi::degistirilebilir(m_state))
        return;
    const bool nakit = alan == Alan::Nakit || alan == Alan::CurrNakit;
    // The field is emptied first so that its old amount counts as unpaid: with a total of 100,
    // cash 30 and card 20, filling the cash field writes 80, not 50. For the card this also drops
    // the instalment count. The state is read through a reference, so txtParaUstu is fresh on the
    // next line.
    setAlan(nakit ? Alan::CurrNakit : alan, 0);
    const double remaining = o.txtParaUstu;
    // The remaining amount is in the cash currency: cash takes it as it is (lira cash is what
    // was handed over), the lira fields take it converted.
    if (nakit) {
        setAlan(Alan::CurrNakit, yukariKurus(remaining));
        return;
    }
    // Dividing by the rate turns the rest back into lira: 15 units at 0.025 fill in 600.
    setAlan(alan, yukariKurus(remaining / m_kurlar.kur(o.dovizKodu).value_or(1.0)));
}

void Odeme::temizle()
{
    if (!SatisKilidi::degistirilebilir(m_state))
        return;
    OdemeDurumu &o = m_state.odeme;
    o.txtNakit = 0;
    o.txtKKarti = 0;
    o.txtDiger = 0;
    o.txtCurrNakit = 0;
    taksitGuncelle();
    // With txtCurrNakit at zero this also settles the lira cash and the remaining amount. The
    // chosen currency stays.
    dovizDegisti();
}

void Odeme::btnPassoLig()
{
    if (m_state.odeme.txtDiger == 0)
        m_state.prompt.message(u"Lütfen PassoLig ile Ödenecek Olan Tutarı Açık Hesaba Yazınız."_s);
}

Odeme::Kontrol Odeme::CheckPayment()
{
    const OdemeDurumu &o = m_state.odeme;
    // This tolerance is in the cash currency, where a lira shortfall can be tiny: 0.02 lira at a
    // rate of 0.025 is 0.0005 and passes here. tutarlariKontrolEt then catches it, as it counts in
    // lira kuruş.
    if (o.txtParaUstu > 0.001) {
        m_state.prompt.message(eksikOdemeMesaji());
        return Kontrol::EksikOdeme;
    }
    if (const Kontrol tutarlar = tutarlariKontrolEt(); tutarlar != Kontrol::Tamam)
        return tutarlar;
    if (taksitEksik()) {
        m_state.prompt.message(u"Lütfen Taksit Sayısını Giriniz!"_s);
        return Kontrol::TaksitYok;
    }
    return Kontrol::Tamam;
}

Odeme::Kontrol Odeme::tutarlariKontrolEt()
{
    const OdemeDurumu &o = m_state.odeme;
    // Negative amounts are refused first, because in the sums below they would offset the other
    // fields.
    if (o.txtCurrNakit < 0 || o.txtNakit < 0 || o.txtKKarti < 0 || o.txtDiger < 0) {
        m_state.prompt.message(negatifTutarMesaji());
        return Kontrol::NegatifTutar;
    }
    // Change comes out of the cash only: card and open account together are at most the total.
    if (std::round((o.txtKKarti + o.txtDiger - m_state.FSepetToplam) * 100.0) > 0) {
        m_state.prompt.message(fazlaOdemeMesaji());
        return Kontrol::FazlaKartVeyaAcikHesap;
    }
    // Whichever button stores the sale, what it stores must be paid to the kuruş.
    if (std::round((m_state.FSepetToplam - (o.txtNakit + o.txtKKarti + o.txtDiger)) * 100.0) > 0) {
        m_state.prompt.message(eksikOdemeMesaji());
        return Kontrol::EksikOdeme;
    }
    return Kontrol::Tamam;
}

// A txtParaUstu of -0.004 rounds to zero and still reads as remaining; -0.01 reads as change.
bool Odeme::paraUstuVar() const
{
    // Judged on the cents shown, so that a rounding residue never reads as change.
    return std::round(m_state.odeme.txtParaUstu * 100.0) < 0;
}

QString Odeme::paraUstuEtiketi() const
{
    return paraUstuVar() ? u"Para Üstü :"_s : u"Kalan :"_s;
}

QString Odeme::negatifTutarMesaji()
{
    return u"Ödeme tutarları sıfırdan küçük olamaz."_s;
}

QString Odeme::eksikOdemeMesaji()
{
    return u"Lütfen daha önce ödeme işlemini tamamlayın!"_s;
}

QString Odeme::fazlaOdemeMesaji()
{
    return u"Kredi kartı ve açık hesap toplamı satış tutarını aşamaz; para üstü yalnızca "
           "nakitten verilir. Lütfen ödemeyi düzeltin."_s;
}
