/*
 * Loads one guest with the photo, lets the picture be replaced in memory, and writes everything
 * back on request. yukle has to succeed before misafir, resimKaydi or Kaydet have a record to work
 * on. resimDosyasiSec and resimAl only change m_resim; the database and the photo file stay as
 * they are until Kaydet. Kaydet runs its checks before it opens the transaction and updates the
 * loaded record only after the commit, so a refused save can be corrected and tried again.
 */
#include "finder/KartDetay.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/Transaction.h"
#include "sale/KaraListe.h"
#include "sale/ResimKaydet.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

KartDetay::KartDetay(MainState &state)
    : m_state(state)
{
}

bool KartDetay::yukle(qint64 guestId)
{
    // Cleared before anything is read: if a read below throws, yuklendi() is false and the
    // previous guest's picture is not left behind.
    m_detay.reset();
    m_resim = QImage();
    m_resimDegisti = false;
    Connection &db = m_state.connections.DB;
    std::optional<MisafirDetayi> detay = MisafirDetayi::oku(db, guestId);
    if (!detay)
        throw NeskError(u"Misafir kaydı bulunamadı: "_s + QString::number(guestId));
    if (!detay->resim) {
        // The row is read back after the insert because Kaydet updates the photo by that row's ID.
        // This also works when another booth's insert created the row.
        resimSatiriHazirla(detay->misafir.UID);
        detay->resim = MisafirDetayi::resimOku(db, detay->misafir.UID);
        if (!detay->resim)
            throw NeskError(u"Resim kaydı oluşturulamadı: "_s + detay->misafir.UID);
    }
    m_detay = std::move(detay);
    if (!m_detay->resim->PHOTO.isEmpty())
        m_resim = QImage::fromData(m_detay->resim->PHOTO);
    const QString dosya = ResimDosyasi(m_detay->misafir.UID, m_state.PhotoFolder);
    // The file is tried after the stored photo, so it wins when it can be read. With no file, or
    // an unreadable one, m_resim keeps the stored picture, or stays null when there is none.
    if (!dosya.isEmpty() && QFileInfo::exists(dosya)) {
        QImageReader reader(dosya, "JPG");
        const QImage image = reader.read();
        if (image.isNull())
            m_state.prompt.message(dosya + u": "_s + reader.errorString());
        else
            m_resim = image;
    }
    return true;
}

// The UID comes in without braces, while GUESTUID holds it with them, so both bound values add
// them.
void KartDetay::resimSatiriHazirla(const QString &uid)
{
    // Two booths opening the same guest at once both find no row; the unique index on
    // GUESTUID lets only one insert through, and the other's insert finds the row there.
    m_state.connections.DB.execute(u"INSERT INTO PACKAGETOUR_RESERVATION_TEMPDATA (GUESTUID)"
                                   " SELECT ? WHERE NOT EXISTS (SELECT 1 FROM"
                                   " PACKAGETOUR_RESERVATION_TEMPDATA WHERE GUESTUID = ?)"_s,
        {u'{' + uid + u'}', u'{' + uid + u'}'});
}

bool KartDetay::resimDosyasiSec(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_state.prompt.message(u"Resim dosyası bulunamadı: "_s + path);
        return false;
    }
    // The size is checked before decoding, so a file over the limit is never read into memory. A
    // file of exactly 10485760 bytes still passes; one of 12582912 bytes is refused and shown as
    // 12.0 MB.
    if (info.size() > AzamiResimBoyutu) {
        m_state.prompt.message(u"Resim dosyası çok büyük ("_s
            + QString::number(info.size() / (1024.0 * 1024.0), 'f', 1) + u" MB); en fazla "_s
            + QString::number(AzamiResimBoyutu / (1024 * 1024)) + u" MB olabilir."_s);
        return false;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_state.prompt.message(u"Seçilen dosya bir resim değil: "_s + path);
        return false;
    }
    // The picture is replaced only after it decoded, so every refusal above leaves the current one
    // in place.
    resimAl(image);
    return true;
}

void KartDetay::resimAl(const QImage &resim)
{
    m_resim = resim;
    m_resimDegisti = true;
}

bool KartDetay::KisiBilgileriTamam(const MisafirKaydi &m)
{
    bool tamam = !m.NAME.trimmed().isEmpty() && !m.SURNAME.trimmed().isEmpty()
        && m.BIRTHDATE.isValid() && m.IDNO.trimmed().size() >= 11;
    // A phone of 10 characters is enough and one of 9 is not. For other TYPE values the phone and
    // e-mail may be empty.
    if (m.TYPE == u"ADULT"_s || m.TYPE == u"CHILD"_s)
        tamam = tamam && m.PHONE.trimmed().size() > 9 && m.EMAIL.trimmed().size() >= 7;
    return tamam;
}

QString KartDetay::girisHatasi(const MisafirKaydi &m)
{
    // One checked column: the caption for the message, the text and the longest length taken. The
    // value is a reference into m, so an Alan must not outlive the record it was built from.
    struct Alan
    {
        QString caption;
        const QString &value;
        int size;
    };
    for (const Alan &alan : {Alan {u"Adı"_s, m.NAME, 100}, Alan {u"Soyadı"_s, m.SURNAME, 100},
             Alan {u"EMail"_s, m.EMAIL, 100}, Alan {u"Cep Tel"_s, m.PHONE, 100},
             Alan {u"T.C. Kimlik No"_s, m.IDNO, 20}}) {
        // The first problem found is the one returned, in the order of the list, with characters
        // checked before length.
        if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(alan.caption, alan.value))
            return *uygunsuz;
        if (alan.value.size() > alan.size)
            return alan.caption + u" en fazla "_s + QString::number(alan.size)
                + u" karakter olabilir."_s;
    }
    static const QRegularExpression onBirHane(u"^[0-9]{11}$"_s);
    // A Turkish citizen's national id is eleven digits; foreign guests carry passport numbers.
    if (m.TCCITIZEN.toInt() == 1 && !m.IDNO.trimmed().isEmpty()
        && !onBirHane.match(m.IDNO.trimmed()).hasMatch())
        return u"T.C. Kimlik No 11 haneli bir sayı olmalıdır."_s;
    static const QRegularExpression eposta(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    if (!m.EMAIL.trimmed().isEmpty() && !eposta.match(m.EMAIL.trimmed()).hasMatch())
        return u"EMail geçerli bir e-posta adresi değil."_s;
    return {};
}

bool KartDetay::Kaydet(const MisafirKaydi &girilen)
{
    if (!m_detay)
        return false;
    Prompt &prompt = m_state.prompt;
    // Starts from the loaded record and takes only the six fields below from the page, so ID, UID,
    // TYPE and TCCITIZEN cannot be changed by the caller.
    MisafirKaydi m = m_detay->misafir;
    m.NAME = girilen.NAME.trimmed();
    m.SURNAME = girilen.SURNAME.trimmed();
    m.EMAIL = girilen.EMAIL.trimmed();
    m.PHONE = girilen.PHONE.trimmed();
    m.IDNO = girilen.IDNO.trimmed();
    m.BIRTHDATE = girilen.BIRTHDATE;
    // The completeness check depends on a setting, but the format check after it runs on every
    // save.
    if (m_state.CardGuestFieldsRequired && !KisiBilgileriTamam(m)) {
        prompt.message(eksikMesaji());
        return false;
    }
    if (const QString hata = girisHatasi(m); !hata.isEmpty()) {
        prompt.message(hata);
        return false;
    }
    Connection &db = m_state.connections.DB;
    if (KaraListe(db, m.IDNO)) {
        prompt.error(KaraListeMesaji(m.IDNO));
        return false;
    }
    const QByteArray jpeg = ResimJpeg(m_resim);
    // An empty jpeg means "no picture" to the steps below, so a failed compression has to stop
    // here or the photo would be skipped silently.
    if (!m_resim.isNull() && jpeg.isEmpty()) {
        prompt.message(u"Resim kaydedilemedi: resim JPEG olarak sıkıştırılamadı."_s);
        return false;
    }
    // Empty text is stored as NULL, not as an empty string.
    const auto metin = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    // Each exit before the commit, by return or by exception, rolls back both updates when tx goes
    // out of scope.
    Transaction tx(db);
    if (!jpeg.isEmpty())
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION_TEMPDATA SET PHOTO = ? WHERE ID = ?"_s,
            {jpeg, m_detay->resim->ID});
    m.LASTUPUSERID = m_state.FUserId;
    m.LASTUPDATE = QDateTime::currentDateTime();
    QSqlQuery q = db.execute(u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET NAME = ?, SURNAME = ?,"
                             " EMAIL = ?, PHONE = ?, IDNO = ?, BIRTHDATE = ?, LASTUPUSERID = ?,"
                             " LASTUPDATE = ? WHERE ID = ?"_s,
        {metin(m.NAME), metin(m.SURNAME), metin(m.EMAIL), metin(m.PHONE), metin(m.IDNO),
            m.BIRTHDATE.isValid() ? QVariant(m.BIRTHDATE.startOfDay())
                                  : QVariant(QMetaType(QMetaType::QDateTime)),
            m.LASTUPUSERID, m.LASTUPDATE, m.ID});
    // If the guest row has disappeared since loading, the throw also undoes the photo update
    // above.
    if (q.numRowsAffected() != 1)
        throw NeskError(u"Misafir kaydı bulunamadı: "_s + QString::number(m.ID));
    // The file last: when it cannot be written the rows are rolled back and the old file,
    // which is replaced only by a complete new one, stays the guest's photo.
    if (!jpeg.isEmpty() && !ResimDosyasiYaz(prompt, jpeg, m.UID, m_state.PhotoFolder, resimYazici))
        return false;
    tx.commit();
    // The loaded record follows only after the commit, so it matches what the database holds.
    m_detay->misafir = m;
    if (!jpeg.isEmpty())
        m_detay->resim->PHOTO = jpeg;
    m_resimDegisti = false;
    return true;
}
