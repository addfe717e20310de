/*
 * Fills a card record of the current sale from the same holder's earlier card. calistir filters
 * the finder's card list by the national id, reads the guest row of the card focused there and
 * copies the details into a working copy of the record. The copy goes back into TKart only at the
 * end, so an early exit leaves the sale unchanged. The finder's list stays filtered afterwards,
 * and renewal relies on that focus.
 */
#include "finder/KartUzatma.h"

#include "app/MainState.h"
#include "booth/CanliKartNumarasi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "finder/KartBul.h"
#include "tickets/BiletKartKayitlari.h"
#include "tickets/KartNoAtama.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

KartUzatma::KartUzatma(MainState &state, BiletKartKayitlari &kayitlar, KartBul &kartBul)
    : m_state(state)
    , m_kayitlar(kayitlar)
    , m_kartBul(kartBul)
{
}

bool KartUzatma::yenilenebilir(const QString &anahtar)
{
    return anahtar.contains(u"___84"_s) || anahtar.contains(u"___97"_s);
}

QString KartUzatma::tcKimlikNoMesaji()
{
    return u"Lütfen TC Kimlik No Bilgisi Giriniz"_s;
}

std::optional<QDate> KartUzatma::yeniGecerlilik(
    const QDate &oncekiBitis, std::optional<int> gunSayisi, const QDate &bugun)
{
    if (!gunSayisi)
        return std::nullopt;
    // An earlier card that ends today still counts as valid. With today 10 June and 30 days, an
    // end of 20 June gives 20 July, while an end of 1 June gives 10 July.
    const QDate baslangic = oncekiBitis.isValid() && oncekiBitis >= bugun ? oncekiBitis : bugun;
    return baslangic.addDays(*gunSayisi);
}

KartUzatma::OncekiKart KartUzatma::oncekiKartiOku(qint64 misafirId) const
{
    QSqlQuery q = m_state.connections.DB.execute(
        u"SELECT NAME, SURNAME, BIRTHDATE, EMAIL, PHONE, CARDNO, VALIDEND, UID"
        " FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s,
        {misafirId});
    if (!q.next())
        throw NeskError(u"PACKAGETOUR_RESERVATION_GUEST satırı yok: ID=%1"_s.arg(misafirId));
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toDate(),
        q.value(3).toString(), q.value(4).toString(), q.value(5).toString().trimmed(),
        q.value(6).toDate(), q.value(7).toString()};
}

void KartUzatma::resimYukle(const QString &uid, QByteArray &resim) const
{
    // Photo files are named by the UID without braces.
    QString ad = uid;
    ad.remove(u'{').remove(u'}');
    const QString yol = QDir(m_state.PhotoFolder).filePath(ad + u".jpg"_s);
    // A missing file is normal and passes without a message; a file that is there but cannot be
    // read or decoded is told. In both cases resim keeps what it had.
    if (!QFile::exists(yol))
        return;
    QFile dosya(yol);
    QByteArray bayt;
    if (dosya.open(QIODevice::ReadOnly))
        bayt = dosya.readAll();
    if (bayt.isEmpty() || QImage::fromData(bayt).isNull()) {
        m_state.prompt.message(u"Fotoğraf yüklenemedi: "_s + yol);
        return;
    }
    // The file's own bytes are passed on; decoding above was only a test, so nothing is compressed
    // again.
    resim = bayt;
}

KartUzatma::Sonuc KartUzatma::calistir(int kartRow, Islem islem)
{
    // The row is checked before TKart is indexed, so an out-of-range row ends here.
    if (kartRow < 0 || kartRow >= m_kayitlar.TKart.size()
        || !yenilenebilir(m_kayitlar.TKart[kartRow].ANAHTAR))
        return Sonuc::Degismedi;
    if (!m_kayitlar.degistirilebilir())
        return Sonuc::Degismedi;
    TKartKaydi kart = m_kayitlar.TKart[kartRow];
    // The length is checked before the search, so a short or empty number never filters the
    // finder's list.
    if (kart.VATNO.size() < 11) {
        m_state.prompt.message(tcKimlikNoMesaji());
        return Sonuc::TCKimlikNoIste;
    }
    OncekiKart onceki;
    try {
        m_kartBul.GridFilterTCKNo(kart.VATNO);
        // No focused row means no earlier card. This has to come before GetKartID, which fails on
        // an empty value.
        if (!m_kartBul.tKart2.odakVar())
            return Sonuc::Degismedi;
        onceki = oncekiKartiOku(m_kartBul.GetKartID());
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
        return Sonuc::Degismedi;
    }
    kart.AD = onceki.NAME;
    kart.SOYAD = onceki.SURNAME;
    kart.DOGUMTARIHI = onceki.BIRTHDATE;
    kart.EMAIL = onceki.EMAIL;
    kart.PHONE = onceki.PHONE;
    // Renewal skips this block: it takes the personal details but not the photo, number or
    // validity.
    if (islem == Islem::Uzatma) {
        resimYukle(onceki.UID, kart.RESIM);
        if (const QString kartNo = CanliKartNumarasi::duzenle(onceki.CARDNO); !kartNo.isEmpty()) {
            // The holder keeps his card: its number may come from the earlier card only, not
            // from another card of this sale or another live holder.
            const bool satistaVar = std::any_of(
                m_kayitlar.TKart.cbegin(), m_kayitlar.TKart.cend(), [&](const TKartKaydi &k) {
                    // The current row is passed over, since it may already carry this number.
                    return &k != &m_kayitlar.TKart[kartRow] && k.KARTID == kartNo;
                });
            bool baskasinda = satistaVar;
            if (!baskasinda) {
                try {
                    // The earlier card's own row has this number, so its UID goes along with this
                    // record's GUID to keep it from counting as another holder.
                    baskasinda = CanliKartNumarasi::baskasindaMi(
                        m_state.connections.DB, kartNo, {onceki.UID, kart.GUID});
                } catch (const NeskError &e) {
                    m_state.prompt.error(e.text());
                    return Sonuc::Degismedi;
                }
            }
            // A taken number does not stop the extension: the message is shown, KARTID and
            // UZATILAN_UID stay as they were, and the validity is still continued.
            if (baskasinda)
                m_state.prompt.message(KartNoAtama::tekrarMesaji(kartNo));
            else {
                kart.KARTID = kartNo;
                kart.UZATILAN_UID = onceki.UID;
            }
        }
        if (const auto gecerlilik = yeniGecerlilik(onceki.VALIDEND, kart.GUNSAYISI, bugun()))
            kart.GECERLILIK = *gecerlilik;
    }
    m_kayitlar.TKart[kartRow] = kart;
    // Called after the row is stored, so listeners read the new values.
    if (m_kayitlar.degisti)
        m_kayitlar.degisti();
    // Comes last because the finder replaces the card focused there, which is the earlier card
    // found above.
    if (islem == Islem::Yenileme && yeniKartOkutIstendi)
        yeniKartOkutIstendi();
    return Sonuc::Yapildi;
}
