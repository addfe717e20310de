#pragma once

#include "finder/MisafirDetayi.h"
#include "sale/ResimKaydet.h"

#include <QImage>
#include <optional>

class MainState;

// "Kart-Bilet Detay": the personal data and the photo of one sold ticket's or card's holder.
// Loading creates the guest's photo row when it has none; saving checks the record, then writes
// the guest row and the photo row in one transaction and the photo file beside the old one,
// so a failure at any step leaves the guest as it was.
class KartDetay
{
public:
    explicit KartDetay(MainState &state);

    // The largest image file the page takes.
    static constexpr qint64 AzamiResimBoyutu = 10 * 1024 * 1024;

    // btnKartDetayClick: the guest with this row id (its UID comes from the row). The stored
    // photo is shown unless the photo file exists, whose picture then replaces it; an unreadable
    // file is told and the stored photo stays. False when no guest row has the id.
    bool yukle(qint64 guestId);
    bool yuklendi() const { return m_detay.has_value(); }
    const MisafirKaydi &misafir() const { return m_detay->misafir; }
    const ResimKaydi &resimKaydi() const { return *m_detay->resim; }
    // The picture "Kaydet" stores (empty when the guest has none).
    const QImage &resim() const { return m_resim; }

    // "choose an image file": refuses files over AzamiResimBoyutu and files that are not
    // images, with a message; false then and the picture stays.
    bool resimDosyasiSec(const QString &path);
    // A picture taken with the camera.
    void resimAl(const QImage &resim);

    // KisiBilgileriTamam: the record is complete (name, surname, birth date, national id of at
    // least 11 characters; adults and children also a phone of more than 9 and an e-mail of at
    // least 7 characters).
    static bool KisiBilgileriTamam(const MisafirKaydi &m);
    // What is wrong with an entry that the columns or the national id cannot take; empty when
    // nothing is.
    static QString girisHatasi(const MisafirKaydi &m);

    // btnKaydetClick with the page's entries. Refusals are shown; false then and nothing is
    // written. Database errors propagate, rolled back.
    bool Kaydet(const MisafirKaydi &girilen);

    // Only for tests: writes the photo file's bytes (see ResimDosyasiYaz).
    ResimYazici resimYazici;

    static QString eksikMesaji()
    {
        return QStringLiteral("Lütfen kişi bilgilerini eksiksiz doldurun!");
    }

private:
    void resimSatiriHazirla(const QString &uid);

    MainState &m_state;
    std::optional<MisafirDetayi> m_detay;
    QImage m_resim;
    bool m_resimDegisti = false;
};
