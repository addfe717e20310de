/*
 * Turns the ticket and card records into prepared reports and hands them to the output for
 * printing, preview or design. load() brings the runner up to date and reads the template, then
 * prepare() builds both datasets from the current records. Previewed cards also pass through
 * kartRaporu(), which asks for the print dialog, and kartSayfalari(), which picks and orders the
 * pages. Records are marked as printed only after the output returns true, and yazdirilmamisVar()
 * reads those marks.
 */
#include "tickets/BiletKartBaskisi.h"

#include "app/MainState.h"
#include "report/PageList.h"
#include "report/ReportOutput.h"
#include "report/ReportRunner.h"
#include "tickets/BiletKartKayitlari.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kartSablonu = u"Kart.Fr3"_s;

// An invalid date becomes a null value, so the dataset holds an empty field and not an invalid
// date.
QVariant tarih(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant tarihSaat(const QDateTime &time)
{
    return time.isValid() ? QVariant(time) : QVariant();
}

// Record number and record count, as the ticketing page shows them: 2/5.
QString siraNo(int index, qsizetype count)
{
    return QString::number(index + 1) + u'/' + QString::number(count);
}

QVariant resim(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

template<typename Kayit>
void hepsiYazdirildi(QList<Kayit> &kayitlar)
{
    for (Kayit &kayit : kayitlar)
        kayit.YAZDIRILDI = true;
}

} // namespace

// The state, the records and the output are held by reference and must outlive this object. The
// folder name is appended without a separator, so AppDizin has to end in one.
BiletKartBaskisi::BiletKartBaskisi(
    MainState &state, BiletKartKayitlari &kayitlar, ReportOutput &output)
    : m_state(state)
    , m_kayitlar(kayitlar)
    , m_runner(state.AppDizin + u"NeskFr3"_s)
    , m_output(output)
{
    m_runner.setPrompt(&state.prompt);
}

// Connections, user and booth are set before each load and not once in the constructor, so a
// change of user or booth reaches the next report.
ReportTemplate BiletKartBaskisi::load(const QString &fileName)
{
    m_runner.setConnections(&m_state.connections.DB, &m_state.connections.uniDb);
    m_runner.setUser(m_state.FUserName, m_state.FUserId);
    m_runner.setBooth(m_state.FNeskNo, m_state.FPortalId);
    return m_runner.load(fileName);
}

// Expects the report to hold all fronts first and then all backs, so the back of card i is page
// sayi + i. For two cards the loop adds 1,3 and then 2,4, joined as 1,3,2,4.
QString BiletKartBaskisi::KartSayfa(int sayi, const QString &kartFotoYaz)
{
    if (kartFotoYaz == u"0")
        return {};
    QStringList sayfalar;
    for (int i = 1; i <= sayi; ++i)
        sayfalar << QString::number(i) << QString::number(sayi + i);
    return sayfalar.join(u',');
}

QString BiletKartBaskisi::KartSayfa(int sayi) const
{
    return KartSayfa(sayi, m_state.FKartFotoYaz);
}

// Works on the shared records, so the dropped tickets are gone for the ticketing page too; the
// others keep their order. The listener is told even when nothing was dropped.
void BiletKartBaskisi::BiletPluTemizle()
{
    auto &biletler = m_kayitlar.TBilet;
    biletler.erase(std::remove_if(biletler.begin(), biletler.end(),
                       [](const TBiletKaydi &bilet) { return bilet.PLU > 1; }),
        biletler.end());
    if (m_kayitlar.degisti)
        m_kayitlar.degisti();
}

bool BiletKartBaskisi::yazdirilmamisVar() const
{
    const auto yazdirilmamis = [](const auto &kayit) { return !kayit.YAZDIRILDI; };
    return std::any_of(m_kayitlar.TBilet.cbegin(), m_kayitlar.TBilet.cend(), yazdirilmamis)
        || std::any_of(m_kayitlar.TKart.cbegin(), m_kayitlar.TKart.cend(), yazdirilmamis);
}

// Tickets and cards are two separate jobs: when the ticket print returns false, the tickets stay
// unprinted but the cards are still previewed. An empty list loads no template.
void BiletKartBaskisi::Yazdir()
{
    if (!m_kayitlar.TBilet.isEmpty()) {
        const PreparedReport biletler = prepare(load(m_state.TicketTemplateName));
        if (m_output.print(biletler, {}))
            hepsiYazdirildi(m_kayitlar.TBilet);
    }
    if (!m_kayitlar.TKart.isEmpty()) {
        const PreparedReport kartlar = kartRaporu(load(kartSablonu));
        if (m_output.preview(kartlar, kartSayfalari(kartlar)))
            hepsiYazdirildi(m_kayitlar.TKart);
    }
}

void BiletKartBaskisi::Onizle()
{
    BiletPluTemizle();
    if (!m_kayitlar.TBilet.isEmpty()) {
        const PreparedReport biletler = prepare(load(m_state.TicketTemplateName));
        if (m_output.preview(biletler, {}))
            hepsiYazdirildi(m_kayitlar.TBilet);
    }
    KartYazdir(kartSablonu);
}

void BiletKartBaskisi::Tasarla(bool biletlerAktif)
{
    BiletPluTemizle();
    m_state.gates.require(AuthorityGates::Gate::Tasarla, m_state.FAdminLevel);
    if (biletlerAktif) {
        // The designer gets the preparation as a callback that takes the template to prepare. It
        // captures this, so the object must stay alive as long as the designer may call it.
        m_output.design(load(m_state.TicketTemplateName),
            [this](const ReportTemplate &report) { return prepare(report); });
        return;
    }
    m_output.design(
        load(kartSablonu), [this](const ReportTemplate &report) { return kartRaporu(report); });
}

void BiletKartBaskisi::KartYazdir(const QString &fr3Name)
{
    if (m_kayitlar.TKart.isEmpty())
        return;
    const PreparedReport kartlar = kartRaporu(load(fr3Name));
    if (m_output.preview(kartlar, kartSayfalari(kartlar)))
        hepsiYazdirildi(m_kayitlar.TKart);
}

// Both datasets go to the template, whichever list it prints. The tables are locals passed by
// address and end with this call.
PreparedReport BiletKartBaskisi::prepare(const ReportTemplate &report) const
{
    const ReportTable biletler = frBilet();
    const ReportTable kartlar = frKart();
    return m_runner.prepare(report, {{u"frBilet"_s, &biletler}, {u"frKart"_s, &kartlar}});
}

PreparedReport BiletKartBaskisi::kartRaporu(const ReportTemplate &report) const
{
    PreparedReport kartlar = prepare(report);
    kartlar.showPrintDialog = true;
    return kartlar;
}

// The page list follows from the number of cards, but its limit is pageCount(), so the report has
// to be prepared first.
QList<int> BiletKartBaskisi::kartSayfalari(const PreparedReport &report) const
{
    return PageList::parse(KartSayfa(int(m_kayitlar.TKart.size())), report.pageCount());
}

ReportTable BiletKartBaskisi::frBilet() const
{
    // Values are matched to these names by position, so a new field must go into the same place
    // here and in appendRow().
    ReportTable table({u"SIRANO"_s, u"GECERLILIK"_s, u"KURUMADI"_s, u"BILETTIPI"_s, u"FIYATI"_s,
        u"ISLEMONYAKODU"_s, u"GUID"_s, u"DUZENLEYEN"_s, u"RESIM"_s, u"ANAHTAR"_s, u"AD"_s,
        u"SOYAD"_s, u"YAZDIRILDI"_s, u"KISITIPI"_s, u"SEPETANAHTARI"_s, u"HIZMETBEDELI"_s,
        u"BILETBEDELI"_s, u"BILETTIPISECENEK"_s, u"BILETTIPIYETKILI"_s, u"GORUNEN_FIYAT"_s,
        u"GORUNEN_FIRMAADI"_s, u"GORUNEN_URUNADI"_s, u"KAMPANYAADI"_s, u"URUNADI"_s,
        u"KISITIPACIKLAMA"_s, u"SATISTARIHI"_s, u"MISAFIRTIPACIKLAMA"_s, u"OPERATIONID"_s,
        u"RESID"_s, u"PROMOCODE"_s, u"PLU"_s});
    const auto &biletler = m_kayitlar.TBilet;
    for (int i = 0; i < biletler.size(); ++i) {
        const TBiletKaydi &b = biletler[i];
        table.appendRow({siraNo(i, biletler.size()), tarih(b.GECERLILIK), b.KURUMADI, b.BILETTIPI,
            b.FIYATI, b.ISLEMONYAKODU, b.GUID, b.DUZENLEYEN, resim(b.RESIM), b.ANAHTAR, b.AD,
            b.SOYAD, b.YAZDIRILDI, b.KISITIPI, b.SEPETANAHTARI, b.HIZMETBEDELI, b.BILETBEDELI,
            b.BILETTIPISECENEK, b.BILETTIPIYETKILI, b.GORUNEN_FIYAT, b.GORUNEN_FIRMAADI,
            b.GORUNEN_URUNADI, b.KAMPANYAADI, b.URUNADI, b.KISITIPACIKLAMA,
            tarihSaat(b.SATISTARIHI), b.MISAFIRTIPACIKLAMA, b.OPERATIONID, b.RESID, b.PROMOCODE,
            b.PLU});
    }
    return table;
}

ReportTable BiletKartBaskisi::frKart() const
{
    // From the fifteenth column on the order differs from frBilet(), so rows can't be copied
    // between the two methods.
    ReportTable table({u"SIRANO"_s, u"GECERLILIK"_s, u"KURUMADI"_s, u"BILETTIPI"_s, u"FIYATI"_s,
        u"ISLEMONYAKODU"_s, u"GUID"_s, u"DUZENLEYEN"_s, u"RESIM"_s, u"ANAHTAR"_s, u"AD"_s,
        u"SOYAD"_s, u"YAZDIRILDI"_s, u"KISITIPI"_s, u"GORUNEN_FIYAT"_s, u"GORUNEN_URUNADI"_s,
        u"SEPETANAHTARI"_s, u"KAMPANYAADI"_s, u"URUNADI"_s, u"KISITIPACIKLAMA"_s, u"SATISTARIHI"_s,
        u"MISAFIRTIPACIKLAMA"_s, u"BILETTIPISECENEK"_s, u"BILETTIPIYETKILI"_s, u"DOGUMTARIHI"_s,
        u"KARTID"_s, u"GORUNEN_FIRMAADI"_s, u"GELIRLESTIRME_BICIMI"_s, u"VATNO"_s, u"EMAIL"_s,
        u"PHONE"_s, u"GUESTID"_s, u"GUNSAYISI"_s});
    const auto &kartlar = m_kayitlar.TKart;
    for (int i = 0; i < kartlar.size(); ++i) {
        const TKartKaydi &k = kartlar[i];
        table.appendRow({siraNo(i, kartlar.size()), tarih(k.GECERLILIK), k.KURUMADI, k.BILETTIPI,
            k.FIYATI, k.ISLEMONYAKODU, k.GUID, k.DUZENLEYEN, resim(k.RESIM), k.ANAHTAR, k.AD,
            k.SOYAD, k.YAZDIRILDI, k.KISITIPI, k.GORUNEN_FIYAT, k.GORUNEN_URUNADI, k.SEPETANAHTARI,
            k.KAMPANYAADI, k.URUNADI, k.KISITIPACIKLAMA, tarihSaat(k.SATISTARIHI),
            k.MISAFIRTIPACIKLAMA, k.BILETTIPISECENEK, k.BILETTIPIYETKILI, tarih(k.DOGUMTARIHI),
            k.KARTID, k.GORUNEN_FIRMAADI, k.GELIRLESTIRME_BICIMI, k.VATNO, k.EMAIL, k.PHONE,
            k.GUESTID, k.GUNSAYISI ? QVariant(*k.GUNSAYISI) : QVariant()});
    }
    return table;
}
