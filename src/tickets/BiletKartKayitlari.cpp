/*
 * Keeps the ticket and card records in step with the basket and decides which edits they accept.
 * BiletKartOlustur() turns each unit of a basket row into its own record; later card changes go
 * through KartMiktarDegistir(), which alters the basket and the card list together. Edits ask
 * degistirilebilir() first, so the records of a stored sale stay as they are. When records come or
 * go, the tabs are set before bildir(), so the listener sees the finished state.
 */
#include "tickets/BiletKartKayitlari.h"

#include "app/MainState.h"
#include "booth/KisiTipi.h"
#include "data/Connection.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "sale/KaraListe.h"
#include "sale/KisiListesiXml.h"
#include "sale/Odeme.h"
#include "sale/SatisKilidi.h"
#include "tickets/Windows1254.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// The row key of the season card (product 4926, domestic, ticket type 84) that card renewal
// applies to.
const QString KartYenilemeAnahtari = u"4926__1___84"_s;

} // namespace

BiletKartKayitlari::BiletKartKayitlari(MainState &state, Odeme &odeme)
    : m_state(state)
    , m_odeme(odeme)
{
}

void BiletKartKayitlari::bildir()
{
    if (degisti)
        degisti();
}

void BiletKartKayitlari::sayfayaGirildi()
{
    if (!m_state.TSepet.isEmpty() && m_state.FSepetDegisti)
        BiletKartOlustur();
}

// Makes the record of one unit, with a new GUID on each call. MIKTAR must not be 0, since the row
// total is divided by it: a total of 60 for 3 units gives FIYATI 20 and, less the BILETBEDELI of
// 8.5, a HIZMETBEDELI of 11.5. Fields not filled from the basket, such as AD and RESIM, keep their
// defaults.
TBiletKaydi BiletKartKayitlari::biletKaydi(const TSepetKaydi &satir) const
{
    TBiletKaydi b;
    b.GECERLILIK = satir.GECERLILIK;
    b.KURUMADI = satir.ACENTA;
    b.BILETTIPI = satir.BILETTIPI;
    b.FIYATI = satir.TUTAR() / satir.MIKTAR;
    b.GUID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    b.DUZENLEYEN = m_state.FUserName;
    b.ANAHTAR = satir.ANAHTAR;
    b.KISITIPI = KisiTipi::kodMetni(satir.KISITIPI);
    b.SEPETANAHTARI = satir.SEPETANAHTARI;
    b.BILETBEDELI = 8.5;
    b.HIZMETBEDELI = b.FIYATI - b.BILETBEDELI;
    b.BILETTIPISECENEK = satir.BILETTIPISECENEK;
    b.BILETTIPIYETKILI = satir.BILETTIPIYETKILI;
    // The basket keeps "no printed price" as 0.
    b.GORUNEN_FIYAT = satir.GORUNEN_FIYAT != 0 ? satir.GORUNEN_FIYAT : satir.FIYAT;
    b.GORUNEN_URUNADI = satir.GORUNEN_URUNADI;
    b.KAMPANYAADI = satir.KAMPANYAADI;
    b.URUNADI = satir.URUNADI;
    b.KISITIPACIKLAMA = satir.KISITIPIACIKLAMA();
    b.SATISTARIHI = satir.TARIH;
    b.MISAFIRTIPACIKLAMA = satir.MISAFIRTIPACIKLAMA();
    b.PROMOCODE = satir.PROMOCODE;
    b.PLU = satir.PLU;
    return b;
}

// Goes through biletKaydi() so that prices and texts follow the same rules as on a ticket.
// GUNSAYISI is taken straight from the basket row.
TKartKaydi BiletKartKayitlari::kartKaydi(const TSepetKaydi &satir) const
{
    const TBiletKaydi b = biletKaydi(satir);
    TKartKaydi k;
    k.GECERLILIK = b.GECERLILIK;
    k.KURUMADI = b.KURUMADI;
    k.BILETTIPI = b.BILETTIPI;
    k.FIYATI = b.FIYATI;
    k.GUID = b.GUID;
    k.DUZENLEYEN = b.DUZENLEYEN;
    k.ANAHTAR = b.ANAHTAR;
    k.KISITIPI = b.KISITIPI;
    k.GORUNEN_FIYAT = b.GORUNEN_FIYAT;
    k.GORUNEN_URUNADI = b.GORUNEN_URUNADI;
    k.SEPETANAHTARI = b.SEPETANAHTARI;
    k.KAMPANYAADI = b.KAMPANYAADI;
    k.URUNADI = b.URUNADI;
    k.KISITIPACIKLAMA = b.KISITIPACIKLAMA;
    k.SATISTARIHI = b.SATISTARIHI;
    k.MISAFIRTIPACIKLAMA = b.MISAFIRTIPACIKLAMA;
    k.BILETTIPISECENEK = b.BILETTIPISECENEK;
    k.BILETTIPIYETKILI = b.BILETTIPIYETKILI;
    k.GUNSAYISI = satir.GUNSAYISI;
    return k;
}

// Only raises the flag; BiletKartOlustur() and yeniSatis() lower it. The key may stand anywhere
// inside ANAHTAR.
void BiletKartKayitlari::kartYenilemeKurali(const TKartKaydi &kart)
{
    if (!kartYenilemeGorunur && kart.ANAHTAR.contains(KartYenilemeAnahtari))
        kartYenilemeGorunur = true;
}

void BiletKartKayitlari::BiletKartOlustur()
{
    TBilet.clear();
    TKart.clear();
    kartYenilemeGorunur = false;
    for (const TSepetKaydi &satir : std::as_const(m_state.TSepet)) {
        // A card row with MIKTAR 3 gives three cards; 0 or less gives none, which also keeps
        // biletKaydi() from dividing by zero.
        for (int i = 0; i < satir.MIKTAR; ++i) {
            if (satir.KARTMI) {
                TKart.append(kartKaydi(satir));
                kartYenilemeKurali(TKart.last());
            } else {
                TBilet.append(biletKaydi(satir));
            }
        }
    }
    // Marks the basket as taken over, so that sayfayaGirildi() does not build again and drop what
    // was typed meanwhile.
    m_state.FSepetDegisti = false;
    sekmeleriAyarla();
    bildir();
}

void BiletKartKayitlari::yeniSatis()
{
    TBilet.clear();
    TKart.clear();
    kartYenilemeGorunur = false;
    sekmeleriAyarla();
    bildir();
}

// Has to run after records are added or removed. Cards win the active tab: with both kinds present
// aktifSekme is 1.
void BiletKartKayitlari::sekmeleriAyarla()
{
    sayfaGorunur = !TBilet.isEmpty() || !TKart.isEmpty();
    kartlarGorunur = !TKart.isEmpty();
    biletlerGorunur = !TBilet.isEmpty();
    aktifSekme = kartlarGorunur ? 1 : 0;
}

// A card carries the ANAHTAR of its basket row, which is how the row is found. One card is added
// or removed whatever the size of delta, so callers must pass 1 or -1 to keep MIKTAR and the card
// count in step.
void BiletKartKayitlari::KartMiktarDegistir(int kartRow, int delta)
{
    if (kartRow < 0 || kartRow >= TKart.size())
        return;
    if (!degistirilebilir())
        return;
    QList<TSepetKaydi> &sepet = m_state.TSepet;
    const QString anahtar = TKart[kartRow].ANAHTAR;
    const auto it = std::find_if(
        sepet.begin(), sepet.end(), [&](const TSepetKaydi &s) { return s.ANAHTAR == anahtar; });
    if (it == sepet.end())
        return;
    it->MIKTAR += delta;
    // Copied after the change, so a new card is priced with the new MIKTAR, and before erase(),
    // which invalidates the iterator.
    const TSepetKaydi satir = *it;
    if (it->MIKTAR == 0)
        sepet.erase(it);
    if (delta < 0) {
        TKart.removeAt(kartRow);
    } else {
        TKart.append(kartKaydi(satir));
        kartYenilemeKurali(TKart.last());
    }
    m_state.FSepetDegisti = true;
    m_odeme.RecalcTotals();
    sekmeleriAyarla();
    bildir();
}

void BiletKartKayitlari::kartEksiTikla(int kartRow)
{
    if (AskYesNo(m_state.prompt, u"Seçili Kart Silinsin mi?"_s))
        KartMiktarDegistir(kartRow, -1);
}

void BiletKartKayitlari::kartArtiTikla(int kartRow)
{
    if (AskYesNo(m_state.prompt, u"Kart Miktarı Arttırılsın mı?"_s))
        KartMiktarDegistir(kartRow, 1);
}

void BiletKartKayitlari::ilkKartiKopyala()
{
    if (TKart.isEmpty())
        return;
    if (!degistirilebilir())
        return;
    // The question asks whether to give up, so yes leaves and no copies.
    if (AskYesNo(m_state.prompt, u"Tüm Kartlara ilk karttaki bilgi aktarılacak, Vazgeçilsin mi?"_s))
        return;
    // A copy, because setVatNo() can take cards out of the list during the loop.
    const TKartKaydi ilk = TKart.first();
    for (int row = 1; row < TKart.size(); ++row) {
        TKart[row].AD = ilk.AD;
        TKart[row].SOYAD = ilk.SOYAD;
        TKart[row].PHONE = ilk.PHONE;
        TKart[row].EMAIL = ilk.EMAIL;
        TKart[row].DOGUMTARIHI = ilk.DOGUMTARIHI;
        // Stops at the first refusal: a blacklisted number has already cost this row its card, and
        // the cards after it would be given the same number.
        if (!setVatNo(row, ilk.VATNO))
            break;
    }
    bildir();
}

// The number is cut to 11 characters and checked before it is stored. If the blacklist check
// throws a NeskError, the error is shown and the card keeps its old number.
bool BiletKartKayitlari::setVatNo(int kartRow, const QString &vatNo)
{
    if (kartRow < 0 || kartRow >= TKart.size())
        return false;
    if (!degistirilebilir())
        return false;
    const QString no = vatNo.left(11);
    bool karaListede = false;
    try {
        karaListede = KaraListe(m_state.connections.DB, no);
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
        return false;
    }
    if (karaListede) {
        // After this the index may belong to the next card, so the method returns without writing.
        KartMiktarDegistir(kartRow, -1);
        m_state.prompt.message(KaraListeMesaji(no));
        return false;
    }
    TKart[kartRow].VATNO = no;
    bildir();
    return true;
}

bool BiletKartKayitlari::kilitli() const
{
    return SatisKilidi::kilitli(m_state);
}

bool BiletKartKayitlari::degistirilebilir()
{
    return SatisKilidi::degistirilebilir(m_state);
}

// Only decides and tells the first reason found; storing the text is left to the caller.
bool BiletKartKayitlari::metinKabul(const QString &alan, const QString &deger)
{
    if (!degistirilebilir())
        return false;
    if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(alan, deger)) {
        m_state.prompt.message(*uygunsuz);
        return false;
    }
    if (const auto c = KisiListesiXml::tasinamayanKarakter(deger)) {
        m_state.prompt.message(KisiListesiXml::karakterMesaji(alan, *c));
        return false;
    }
    return true;
}

// Checks lengths, not formats: VATNO needs at least 11 characters, and an ADULT also a PHONE of at
// least 10 and an EMAIL of at least 7. A sale without cards passes.
bool BiletKartKayitlari::CheckCardHolders() const
{
    if (!m_state.CardGuestFieldsRequired)
        return true;
    for (const TKartKaydi &k : TKart) {
        if (k.AD.isEmpty() || k.SOYAD.isEmpty() || !k.DOGUMTARIHI.isValid() || k.VATNO.size() < 11)
            return false;
        if (k.KISITIPI == u"ADULT"_s && (k.PHONE.size() <= 9 || k.EMAIL.size() < 7))
            return false;
    }
    return true;
}

bool BiletKartKayitlari::resimSec(bool kart, int row)
{
    if (row < 0 || row >= (kart ? TKart.size() : TBilet.size()))
        return false;
    if (!degistirilebilir())
        return false;
    const auto dosya
        = m_state.prompt.chooseFile(u"Resim Seç"_s, u"Resimler (*.jpg *.jpeg *.png *.bmp)"_s);
    if (!dosya)
        return false;
    QFile file(*dosya);
    if (!file.open(QIODevice::ReadOnly)) {
        m_state.prompt.message(u"Resim dosyası okunamadı: "_s + file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Decoded only as a test; the record gets the bytes of the file unchanged.
    if (QImage::fromData(bytes).isNull()) {
        m_state.prompt.message(u"Seçilen dosya bir resim değil: "_s + QFileInfo(*dosya).fileName());
        return false;
    }
    if (kart)
        TKart[row].RESIM = bytes;
    else
        TBilet[row].RESIM = bytes;
    bildir();
    return true;
}

QStringList BiletKartKayitlari::disariyaAktarilacakSatirlar() const
{
    QStringList satirlar {u"BILETTIPI;BILETKODU;ISLEMONYAKODU;SIRANO"_s};
    Connection &db = m_state.connections.DB;
    const QString sql = u"SELECT  "_s + db.dialect().quoteIdentifier(u"TYPE"_s)
        + u" BILETTIPI, UID GUID, PNR ISLEMONAYKODU,SERINO SIRANO FROM VW_TOURTICKETLIST "
          " WHERE OPERATIONID=?"_s;
    std::optional<int> sonOperasyon;
    for (const TBiletKaydi &b : TBilet) {
        // One query fetches all rows of an operation, so a ticket with the same OPERATIONID as the
        // one before it is skipped: 7, 7, 9 runs two queries. This relies on the tickets of an
        // operation standing together.
        if (sonOperasyon == b.OPERATIONID)
            continue;
        sonOperasyon = b.OPERATIONID;
        QSqlQuery q = db.execute(sql, {qint64(b.OPERATIONID)});
        while (q.next()) {
            QStringList alanlar;
            // Read by position, so the order of the select has to follow the header line.
            for (int i = 0; i < 4; ++i)
                alanlar << q.value(i).toString();
            satirlar << alanlar.join(u';');
        }
    }
    return satirlar;
}

void BiletKartKayitlari::disariyaAktar()
{
    const QStringList satirlar = disariyaAktarilacakSatirlar();
    const auto dosya
        = m_state.prompt.chooseFile(u"Dışarıya Aktar"_s, u"csv dosyası (*.csv)"_s, true);
    if (!dosya)
        return;
    // QSaveFile replaces the target only in commit(), so a failed write leaves an existing file as
    // it was.
    QSaveFile file(*dosya + u".csv"_s);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(toWindows1254(satirlar.join(u"\r\n"_s) + u"\r\n"_s)) < 0 || !file.commit()) {
        m_state.prompt.message(u"Dosya yazılamadı: "_s + file.errorString());
    }
}
