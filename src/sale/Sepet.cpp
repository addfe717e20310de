/*
 * Turns the guest buttons, the row edits and the clearing commands into changes of the basket in
 * MainState. A guest button goes from btnKisiSec to birimEkle, which works on a copy of the row
 * and writes it back only once it is priced and within the campaign limit. A changed row then
 * passes through post for its date and the new totals, and bildir tells the screen last. Edits of
 * the rows first ask SatisKilidi whether the sale may still change. FUcretliAdet, the guests
 * counted against a campaign's limit, lives beside the basket and has to move with it.
 */
#include "sale/Sepet.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/Prompt.h"
#include "sale/DovizKurlari.h"
#include "sale/FiyatSorgusu.h"
#include "sale/KampanyaKoduKontrol.h"
#include "sale/KisiListesiXml.h"
#include "sale/Odeme.h"
#include "sale/SatisKilidi.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A missing id becomes empty text, which keeps it apart from an id of 0 in the row keys.
QString metin(std::optional<int> value)
{
    return value ? QString::number(*value) : QString();
}

// The one-week card: product 4925 sold as ticket type 89 is valid for seven days.
constexpr int haftalikKartUrunu = 4925;
constexpr int haftalikKartTipi = 89;

} // namespace

Sepet::Sepet(MainState &state, FiyatSorgusu &fiyat, Odeme &odeme, DovizKurlari &kurlar)
    : m_state(state)
    , m_fiyat(fiyat)
    , m_odeme(odeme)
    , m_kurlar(kurlar)
{
}

QString Sepet::adetMesaji()
{
    return u"Adet sıfır ya da daha büyük bir tam sayı olmalıdır."_s;
}

// Every choice that must keep two sales apart is a part of the key, empty parts included. Product
// 12 with misafir 1, unit 1 and nothing else chosen gives "12__1____1". Changing a choice on the
// sale page therefore starts a new row instead of altering the ones already there.
QString Sepet::sepetAnahtari(int urunId, int unit) const
{
    const SatisSecimleri &c = m_state.secim;
    return QStringList {QString::number(urunId), metin(c.acenteId),
        c.misafir == 1 ? u"1"_s : u"0"_s, c.kampanyaKodu, metin(c.kampanyaId), metin(c.biletTipiId),
        QString::number(unit)}
        .join(u'_');
}

// The guest type goes last: type 2 makes "12__1____1" into "12__1____1_2". Rows that differ only
// in guest type keep a common SEPETANAHTARI and so belong to one sale line.
QString Sepet::anahtar(const QString &sepetAnahtari, int kisiTipi)
{
    return sepetAnahtari + u'_' + QString::number(kisiTipi);
}

// Returns the index of the first match, or -1. The index holds only until a row is removed.
int Sepet::satirBul(const QString &key) const
{
    for (int row = 0; row < m_state.TSepet.size(); ++row) {
        if (m_state.TSepet[row].ANAHTAR == key)
            return row;
    }
    return -1;
}

const QList<TSepetKaydi> &Sepet::satirlar() const
{
    return m_state.TSepet;
}

bool Sepet::kampanyaLimitleri() const
{
    return m_state.secim.kampanyaLimitleri;
}

void Sepet::bildir()
{
    if (degisti)
        degisti();
}

void Sepet::btnKisiSec(int kisiTipi)
{
    MainState &s = m_state;
    if (s.FFisKesildi) {
        s.prompt.message(u"Fiş kesildikten sonra aynı satışa yeni ürün ekleyemezsiniz!"_s);
        return;
    }
    if (!SatisKilidi::degistirilebilir(s))
        return;
    if (s.secim.misafir == -1) {
        s.prompt.message(u"Lütfen misafiniz yerli mi yabancı mı seçin."_s);
        return;
    }
    if (s.TUrun.isEmpty())
        return;
    // The first product stands in when FSeciliUrunId is not in the list, which is why an empty
    // list has to return before this.
    const TUrunKaydi *urun = &s.TUrun.first();
    for (const TUrunKaydi &candidate : std::as_const(s.TUrun)) {
        if (candidate.ID == s.FSeciliUrunId) {
            urun = &candidate;
            break;
        }
    }
    if (!(urun->PLU > 0)) {
        s.prompt.message(u"PLU Tanımlı değil. Lütfen daha önce Tur Tanımları ekranından PLU "
                         "tanımlayın."_s);
        return;
    }
    // A copy, because urun points into TUrun and would dangle if the list were replaced during the
    // calls below.
    const TUrunKaydi product = *urun;
    // Cards get one row per unit: with sbAdet 3 the units 1, 2 and 3 give three different keys.
    // Other products stay at unit 1, so repeated presses merge into one row. An sbAdet below 1
    // still adds one card.
    const int units = product.KARTMI ? std::max(1, s.secim.sbAdet) : 1;
    int row = -1;
    for (int unit = 1; unit <= units; ++unit) {
        // A refused unit refuses the ones after it for the same reason: one message is enough.
        if (!birimEkle(product, kisiTipi, unit))
            break;
        // Keeps the row of the last unit that was accepted; it stays -1 when the first one is
        // refused, and then no reason dialog opens.
        row = satirBul(anahtar(sepetAnahtari(product.ID, unit), kisiTipi));
    }
    bildir();
    if (row >= 0 && !s.TSepet[row].BILETTIPISECENEKLER.isEmpty() && sebepDialogu)
        sebepDialogu(row);
}

// Adds one unit to the basket, merging it into the row with the same key if there is one. Returns
// false after a message when there is no price or the campaign is full; the basket is then as it
// was, because satir is only a copy.
bool Sepet::birimEkle(const TUrunKaydi &urun, int kisiTipi, int unit)
{
    MainState &s = m_state;
    const SatisSecimleri &c = s.secim;
    const QString basketKey = sepetAnahtari(urun.ID, unit);
    const QString key = anahtar(basketKey, kisiTipi);
    const int found = satirBul(key);

    // The edit buffer: nothing reaches the basket until it is posted.
    TSepetKaydi satir;
    if (found >= 0) {
        satir = s.TSepet[found];
    } else {
        satir.DOVIZ = urun.DOVIZ;
        satir.URUNID = urun.ID;
        satir.URUNADI = urun.URUNADI;
        satir.KARTMI = urun.KARTMI;
        satir.PLU = urun.PLU;
        satir.KISITIPI = kisiTipi;
        satir.MISAFIRTIPI = c.misafir == 1 ? 1 : 0;
        satir.GELIRLESTIRME_SEKLI = urun.KARTMI ? 0 : 2;
        if (c.biletTipiId) {
            satir.BILETTIPIID = c.biletTipiId;
            satir.BILETTIPI = c.biletTipi;
            satir.BILETTIPISECENEKLER = c.biletTipiSecenekler;
        }
        satir.KAMPANYAID = c.kampanyaId;
        satir.KAMPANYAKODU = c.kampanyaKodu;
        satir.KAMPANYAADI = c.kampanyaAdi;
        const QDate visit = c.ziyaretTarihi.date();
        // The visit day counts as the first day of validity: a weekly card for 1 June ends on 7
        // June, and a product with GECERLIGUN 1 ends on the visit day itself.
        if (urun.ID == haftalikKartUrunu && c.biletTipiId == haftalikKartTipi) {
            satir.GECERLILIK = visit.addDays(6);
        } else {
            satir.GECERLILIK = visit.addDays(urun.GECERLIGUN - 1);
            satir.GUNSAYISI = urun.GECERLIGUN - 1;
        }
        satir.ANAHTAR = key;
        satir.SEPETANAHTARI = basketKey;
    }

    if (!c.adetKutusu) {
        satir.MIKTAR += 1;
    } else {
        // cbPNR1 holds the step at one whatever biletAdet says.
        const int q = c.cbPNR1 ? 1 : c.biletAdet;
        // When both counts agree above 1 on a product that is not a card, the cashier decides:
        // with both at 4, yes adds four guests and no adds one.
        if (c.sbAdet == c.biletAdet && c.sbAdet > 1 && !satir.KARTMI) {
            const bool all = AskYesNo(s.prompt,
                QString::number(c.sbAdet)
                    + u" Adet PNR Satış İşlemi Tamamlandığında "
                      "Oluşturulacak Devam Edilsin mi?"_s);
            satir.MIKTAR += all ? c.biletAdet : 1;
        } else {
            satir.MIKTAR += q;
        }
    }

    // The price is asked for merged rows too, and the answer replaces FIYAT for the whole row, the
    // guests added earlier included.
    FiyatSorgusu::Istek istek;
    istek.urunId = urun.ID;
    istek.tarih = c.ziyaretTarihi.date();
    istek.kisiTipi = kisiTipi;
    istek.misafirTipi = satir.MISAFIRTIPI;
    istek.acenteId = c.acenteId;
    istek.biletTipiId = c.biletTipiId;
    istek.kampanyaId = c.kampanyaId;
    istek.kampanyaKodu = c.kampanyaKodu;
    const std::optional<FiyatSorgusu::Sonuc> price = m_fiyat.fiyat(istek);
    if (!price) {
        s.prompt.message(u"Ürün fiyatı tanımlı değil!"_s);
        return false;
    }
    satir.FIYAT = price->PRICE;
    if (kampanyaLimitleri())
        ++s.FUcretliAdet;
    // The guest is counted first and checked after: with a limit of 5 the sixth raises the counter
    // to 6, which is put back to 5 before the refusal. Without limits the maximum is 0 and the
    // counter is not raised, so a counter at 0 passes.
    const int maximum = kampanyaLimitleri() ? c.kampanyaMaxKisi : 0;
    if (s.FUcretliAdet > maximum) {
        s.FUcretliAdet = maximum;
        s.prompt.message(u"Kampanya Kişi Sayısı Tamamlandı."_s);
        return false;
    }
    // With komisyonsuz chosen the agency's share comes off the guest's price: 100 with a
    // commission of 15 is sold at 85.
    if (price->AGENCY_COMMISSION > 0 && c.komisyonsuz)
        satir.FIYAT = price->PRICE - price->AGENCY_COMMISSION;
    if (found >= 0)
        s.TSepet[found] = satir;
    else
        s.TSepet.append(satir);
    // The row inside the list is posted, not satir: post writes the date through its reference,
    // and the copy would keep it to itself.
    post(found >= 0 ? s.TSepet[found] : s.TSepet.last());
    return true;
}

// Needs a reference to a row already in TSepet. The row takes the visit date chosen now, even if
// it was added under another, and the totals are recomputed last so that they include the change.
void Sepet::post(TSepetKaydi &satir)
{
    satir.TARIH = m_state.secim.ziyaretTarihi;
    m_state.FSepetDegisti = true;
    m_odeme.RecalcTotals();
}

void Sepet::eksi(int row)
{
    MainState &s = m_state;
    if (row < 0 || row >= s.TSepet.size())
        return;
    if (!SatisKilidi::degistirilebilir(s))
        return;
    TSepetKaydi &satir = s.TSepet[row];
    // The quantity stops at 0 and the row stays in the basket. The counter moves only together
    // with the quantity, and not for rows priced at zero.
    if (satir.MIKTAR > 0) {
        --satir.MIKTAR;
        if (satir.FIYAT > 0 && kampanyaLimitleri())
            --s.FUcretliAdet;
    }
    post(satir);
    bildir();
}

void Sepet::arti(int row)
{
    MainState &s = m_state;
    if (row < 0 || row >= s.TSepet.size())
        return;
    if (!SatisKilidi::degistirilebilir(s))
        return;
    TSepetKaydi &satir = s.TSepet[row];
    ++satir.MIKTAR;
    if (satir.FIYAT > 0 && kampanyaLimitleri())
        ++s.FUcretliAdet;
    post(satir);
    bildir();
}

void Sepet::sil(int row)
{
    MainState &s = m_state;
    if (row < 0 || row >= s.TSepet.size())
        return;
    if (!SatisKilidi::degistirilebilir(s))
        return;
    if (!AskYesNo(s.prompt, u"Silmek istediğinizden emin misiniz?"_s))
        return;
    // satir refers into the list, so the counter must be lowered before removeAt destroys the row.
    // A paid row of 3 gives three places back to the campaign.
    const TSepetKaydi &satir = s.TSepet[row];
    if (s.secim.kampanyaMaxKisi > 0 && satir.FIYAT > 0)
        s.FUcretliAdet -= satir.MIKTAR;
    s.TSepet.removeAt(row);
    s.FSepetDegisti = true;
    // post cannot be used here, since no row is left to stamp; its other two steps are done by
    // hand.
    m_odeme.RecalcTotals();
    bildir();
}

bool Sepet::setMiktar(int row, const QVariant &value)
{
    MainState &s = m_state;
    if (row < 0 || row >= s.TSepet.size())
        return false;
    if (!SatisKilidi::degistirilebilir(s))
        return false;
    bool ok = false;
    qlonglong quantity = 0;
    // Typed text is read by the default locale first, so group separators are accepted, and then
    // as plain digits.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        quantity = QLocale().toLongLong(text, &ok);
        if (!ok)
            quantity = text.toLongLong(&ok);
    } else if (value.canConvert<double>()) {
        // Fractions such as 2.5, NaN and infinity are refused, and the bound of 1e9 keeps the
        // conversion to an integer defined.
        const double number = value.toDouble();
        ok = std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e9;
        quantity = ok ? qlonglong(number) : 0;
    }
    // ok is still false for a value that is neither text nor convertible to a number, so that ends
    // here as well.
    if (!ok || quantity < 0 || quantity > std::numeric_limits<int>::max()) {
        s.prompt.message(adetMesaji());
        return false;
    }
    TSepetKaydi &satir = s.TSepet[row];
    // An unchanged quantity counts as success but is not posted: the row keeps its date and nobody
    // is told.
    if (satir.MIKTAR == quantity)
        return true;
    satir.MIKTAR = int(quantity);
    post(satir);
    bildir();
    return true;
}

bool Sepet::setSebep(int row, const QString &sebep, const QString &yetkili)
{
    if (row < 0 || row >= m_state.TSepet.size())
        return false;
    if (!SatisKilidi::degistirilebilir(m_state))
        return false;
    if (sebep.isEmpty() || yetkili.trimmed().isEmpty()) {
        m_state.prompt.message(u"Lütfen alanları doldurunuz!"_s);
        return false;
    }
    // Both texts pass both character checks before either is stored, so a refusal leaves the row's
    // earlier reason and official in place.
    for (const auto &[alan, metin] :
        {std::pair {u"Sebep :"_s, sebep}, std::pair {u"İzin Veren Yetkili :"_s, yetkili}}) {
        if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(alan, metin)) {
            m_state.prompt.message(*uygunsuz);
            return false;
        }
        if (const auto c = KisiListesiXml::tasinamayanKarakter(metin)) {
            m_state.prompt.message(KisiListesiXml::karakterMesaji(alan, *c));
            return false;
        }
    }
    TSepetKaydi &satir = m_state.TSepet[row];
    satir.BILETTIPISECENEK = sebep;
    satir.BILETTIPIYETKILI = yetkili;
    post(satir);
    bildir();
    return true;
}

// soru is true for the cashier's own button, where either question can stop the clearing.
// yeniSatis passes false, having asked its questions already.
void Sepet::temizle(bool soru)
{
    MainState &s = m_state;
    if (soru && birakilabilir && !birakilabilir())
        return;
    if (soru && !AskYesNo(s.prompt, u"Temizlemek istediğinizden emin misiniz?"_s))
        return;
    // The invoice details belong to the sale being cleared.
    s.TFatura.reset();
    // Closing the basket: every row goes, and a new day brings new rates.
    s.TSepet.clear();
    s.FSepetDegisti = true;
    // The rates are reopened before RecalcTotals, so the totals are not worked out with those of
    // an earlier day.
    if (m_kurlar.kurTarihi() != QDate::currentDate()) {
        m_kurlar.ac();
        m_odeme.kurlarAcildi();
    }
    m_odeme.RecalcTotals();

    OdemeDurumu &o = s.odeme;
    o.txtNakit = 0;
    o.txtCurrNakit = 0;
    o.txtKKarti = 0;
    o.txtDiger = 0;
    o.lblToplam.clear();
    o.lblTotal = o.lblToplam;
    o.lblTotal2 = o.lblToplam;

    SatisSecimleri &c = s.secim;
    c.biletTipiId.reset();
    c.biletTipi.clear();
    c.biletTipiSecenekler.clear();
    c.kampanyaId.reset();
    c.kampanyaAdi.clear();
    c.kampanyaKodu.clear();
    c.acenteId.reset();
    c.acenteAdi.clear();
    // The guest choice returns to the booth's preset FMarketSec, not to a fixed value.
    c.misafir = s.FMarketSec;
    c.ziyaretTarihi = QDateTime::currentDateTime();

    s.FSepetToplam = 0;
    s.FFisKesildi = false;
    s.FRezOlusturudu = false;
    c.yazdirEnabled = false;
    c.komisyonsuz = false;
    c.komisyonsuzEnabled = false;
    c.kampanyaMinKisi = 0;
    c.kampanyaMaxKisi = 0;
    c.kampanyaLimitleri = false;
    s.FUcretliAdet = 0;
    o.taksitSayisi.reset();
    o.taksitEnabled = false;
    c.kampanyaEnabled = false;
    c.cbWebServis = KampanyaKoduKontrol::servisYok;
    c.KampanyaKontrolBekliyor = false;
    c.tePromoCode.clear();
    s.acikHesapmi = false;
    // Runs after the payment fields are zeroed, so the remainder is not reduced by payments of the
    // sale just cleared.
    m_odeme.CalcRemaining();
    bildir();
}

// Both questions come before the first change, so a refusal leaves the sale whole. FFaturaKesildi
// and FBelgeBekliyor are reset here and not in temizle.
bool Sepet::yeniSatis()
{
    MainState &s = m_state;
    if (birakilabilir && !birakilabilir())
        return false;
    if (yazdirilmamisVar && yazdirilmamisVar()
        && !AskYesNo(s.prompt, u"Devam etmek istiyor musunuz ?"_s))
        return false;
    s.secim.sayfa = 0;
    s.FFisKesildi = false;
    s.FFaturaKesildi = false;
    s.FRezOlusturudu = false;
    s.FBelgeBekliyor = false;
    s.secim.yeniEnabled = false;
    temizle(false);
    return true;
}
