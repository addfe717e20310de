/*
 * Finds tickets by typed PNR or scanned card number and hands out the ids to print. A search goes
 * through ara(), which checks the input and has ac() reload the shared finder list; yazdir() then
 * reads the ids from the rows still open there. The flag yazdirEtkin links the two: a search with
 * an active ticket in focus sets it, and yazdir() or temizle() clears it.
 */
#include "kiosk/Kiosk.h"

#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "finder/FinderList.h"

using namespace Qt::StringLiterals;

const QString Kiosk::BaslangicBasligi = u"BİLETLER"_s;

Kiosk::Kiosk(FinderList &biletler, Prompt &prompt)
    : m_biletler(biletler)
    , m_prompt(prompt)
{
}

// kosul must hold exactly one ? placeholder, since deger is the only parameter bound. The previous
// rows are gone after this call.
void Kiosk::ac(const QString &kosul, const QVariant &deger)
{
    TDDSet &set = m_biletler.set;
    set.close();
    // A grid filter left from the finder must not narrow or widen the kiosk's search.
    set.eFilterUser.clear();
    set.eTop = QString::number(FinderList::DefaultRowLimit);
    set.eFilter = kosul;
    set.setParameters({deger});
    // The kiosk prints what it finds: a read that decides a write.
    m_biletler.usePrimary();
    set.open();
}

void Kiosk::ara(const QString &girdi)
{
    // Cleared before any check, so a rejected, empty or failed search leaves nothing to print from
    // the previous guest.
    yazdirEtkin = false;
    if (const auto uygunsuz
        = MetinGirdisi::uygunsuzKarakter(u"PNR Giriniz veya Kartınızı Okutunuz"_s, girdi)) {
        m_prompt.message(*uygunsuz);
        return;
    }
    QString metin = girdi.trimmed();
    if (metin.size() < EnKisaGirdi) {
        m_prompt.message(u"Bilet bulunamadı."_s);
        return;
    }
    // Length alone tells a PNR from a card number, counted after trimming.
    const bool pnr = metin.size() <= PnrAzamiUzunluk;
    try {
        if (pnr)
            ac(u"COALESCE(HTID, 0) > 0 AND PNR = ?"_s, metin.toUpper());
        else
            ac(u"KKARTNO = ?"_s, metin);
        TDDSet &set = m_biletler.set;
        if (set.isEmpty()) {
            sonuc = u" Bulunamadı."_s;
            return;
        }
        if (metin.size() < PnrAzamiUzunluk) {
            // The booking's every ticket, not only those of the reservation row with this PNR.
            set.first();
            // Read into a local first, because ac() closes the set that holds it.
            const QVariant htid = m_biletler.odakDegeri(u"HTID"_s);
            ac(u"HTID = ?"_s, htid);
            set.first();
        }
        yazdirEtkin = m_biletler.odakDegeri(u"BILETDURUMU"_s).toString() == u"Aktif"_s;
        // The list may hold tickets that will not print (disabled, used): the guest is told
        // how many will.
        sonuc = yazdirEtkin ? yazdirilacakMetni(int(aktifBiletler().size()), set.recordCount())
                            : QString();
        grupBasligi = BaslangicBasligi;
    } catch (const NeskError &e) {
        m_prompt.error(e.text());
    }
}

void Kiosk::temizle()
{
    sonuc.clear();
    grupBasligi.clear();
    m_biletler.set.close();
    yazdirEtkin = false;
}

// A closed set gives an empty list.
QList<qint64> Kiosk::aktifBiletler() const
{
    QList<qint64> idler;
    const TDDSet &set = m_biletler.set;
    if (!set.isActive())
        return idler;
    const int durum = set.fieldIndex(u"BILETDURUMU"_s);
    const int id = set.fieldIndex(u"ID"_s);
    for (int row = 0; row < set.recordCount(); ++row) {
        if (set.valueAt(row, durum).toString() == u"Aktif"_s)
            idler << set.valueAt(row, id).toLongLong();
    }
    return idler;
}

// For display only: the searches compare the stored value.
QString Kiosk::durumMetni(const QString &biletDurumu)
{
    return biletDurumu == u"Pasif"_s ? u"İptal"_s : biletDurumu;
}

// With 3 of 5 printable: "5 biletten 3 tanesi yazdırılacak."; with 4 of 4: "4 bilet yazdırılacak."
QString Kiosk::yazdirilacakMetni(int yazdirilacak, int listelenen)
{
    if (yazdirilacak == listelenen)
        return u"%1 bilet yazdırılacak."_s.arg(yazdirilacak);
    return u"%1 biletten %2 tanesi yazdırılacak."_s.arg(listelenen).arg(yazdirilacak);
}

QList<qint64> Kiosk::yazdir()
{
    if (!yazdirEtkin)
        return {};
    // One search allows one print: a second call returns an empty list until ara() enables it
    // again.
    yazdirEtkin = false;
    return aktifBiletler();
}
