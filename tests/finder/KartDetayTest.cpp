/*
 * Tests the guest page of KartDetay: which personal data count as complete, which entries are
 * refused, and how a save keeps guest row, photo row and photo file in step. The fixture stores a
 * one-guest sale with OrnekSatis and uses a temporary photo folder. A test loads the guest with
 * yukle, may hand over a picture with resimAl or resimDosyasiSec, changes a copy of misafir() and
 * passes it to Kaydet. The outcome is then read back from the database, the folder and
 * booth.prompt.messages. Where a save must fail, eskiResimle first stores a red photo as the state
 * that has to survive.
 */
#include "finder/KartDetay.h"
#include "finder/FinderFixture.h"
#include "finder/OrnekSatis.h"
#include "sale/ResimKaydet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Pictures are filled with one colour, so a single pixel tells which of them was stored.
QImage resim(const QColor &color)
{
    QImage image(64, 80, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TEST(KisiBilgileriTamamTest, NationalIdPhoneAndEmailLengths)
{
    struct Case
    {
        QString type, idno, phone, email;
        bool tamam;
    };
    const QString id11 = u"12345678901"_s;
    for (const Case &c : {
             Case {u"ADULT"_s, id11, u"0532123456"_s, u"a@b.com"_s, true},
             Case {u"ADULT"_s, u"1234567890"_s, u"0532123456"_s, u"a@b.com"_s, false},
             Case {u"ADULT"_s, u"123456789012"_s, u"0532123456"_s, u"a@b.com"_s, true},
             Case {u"CHILD"_s, id11, u"0532123456"_s, u"a@b.co"_s, false},
             Case {u"CHILD"_s, id11, u"0532123456"_s, u"a@b.com"_s, true},
             Case {u"CHILD"_s, id11, u"053212345"_s, u"ayse@ornek.com"_s, false},
             Case {u"BABY"_s, id11, {}, {}, true},
             Case {u"GUIDE"_s, u"1234567890"_s, {}, {}, false},
         }) {
        MisafirKaydi m;
        // Name, surname and birth date are filled alike in all cases, so the result depends only
        // on the type and the three lengths.
        m.NAME = u"Ayşe"_s;
        m.SURNAME = u"Yılmaz"_s;
        m.BIRTHDATE = QDate(2015, 3, 1);
        m.TYPE = c.type;
        m.IDNO = c.idno;
        m.PHONE = c.phone;
        m.EMAIL = c.email;
        EXPECT_EQ(KartDetay::KisiBilgileriTamam(m), c.tamam)
            << c.type.toStdString() << ' ' << c.idno.toStdString() << ' ' << c.phone.toStdString()
            << ' ' << c.email.toStdString();
    }
}

TEST(KisiBilgileriTamamTest, EntriesTheColumnsOrTheNationalIdCannotTake)
{
    struct Case
    {
        // A citizen value of 1 asks for exactly 11 digits in idno; with 0 a passport-like
        // "P1234567AB" is accepted. An empty hata means that the entry is fine.
        QVariant citizen;
        QString idno, email, phone, hata;
    };
    // The long entries are one character over their limit: 101 for the phone, 21 for the id. The
    // 21-digit id belongs to a non-citizen, so the column length answers and not the 11-digit
    // rule.
    for (const Case &c : {
             Case {1, u"12345678901"_s, u"a@b.com"_s, u"05321234567"_s, {}},
             Case {1, u"1234567890A"_s, u"a@b.com"_s, u"05321234567"_s,
                 u"T.C. Kimlik No 11 haneli bir sayı olmalıdır."_s},
             Case {0, u"P1234567AB"_s, u"a@b.com"_s, u"05321234567"_s, {}},
             Case {1, u"12345678901"_s, u"ayse.ornek.com"_s, u"05321234567"_s,
                 u"EMail geçerli bir e-posta adresi değil."_s},
             Case {1, u"12345678901"_s, u"a@b.com"_s, QString(101, u'5'),
                 u"Cep Tel en fazla 100 karakter olabilir."_s},
             Case {0, QString(21, u'9'), u"a@b.com"_s, u"05321234567"_s,
                 u"T.C. Kimlik No en fazla 20 karakter olabilir."_s},
         }) {
        MisafirKaydi m;
        m.TCCITIZEN = c.citizen;
        m.IDNO = c.idno;
        m.EMAIL = c.email;
        m.PHONE = c.phone;
        EXPECT_EQ(KartDetay::girisHatasi(m), c.hata) << c.idno.toStdString();
    }
}

// GoogleTest builds this fixture anew for each test, so a test gets its own sale, guest and photo
// folder, and the folder is removed with the fixture.
class KartDetayTest : public FinderFixture
{
protected:
    void SetUp() override
    {
        FinderFixture::SetUp();
        ASSERT_TRUE(photos.isValid());
        state().PhotoFolder = photos.path();
        // Completeness is enforced by default here; the refusal test switches it off itself for
        // its last save.
        state().CardGuestFieldsRequired = true;
        // One line of 100 paid in cash, so the first line is the only one and carries the only
        // guest.
        satis = OrnekSatis::yaz(state().connections.DB, {100}, 0, 100);
        guest = satis.satirlar.first();
    }
    Connection &db() { return state().connections.DB; }
    // The file is found by the guest's UID, not by the row ID, so the expected path has to be
    // built from the same UID.
    QString dosya() const { return ResimDosyasi(guest.guestUid, photos.path()); }
    // A NULL photo arrives as an empty byte array, so an empty result says nothing about whether
    // the row exists; the test that cares counts the rows.
    QByteArray storedPhoto()
    {
        return scalar(u"SELECT PHOTO FROM PACKAGETOUR_RESERVATION_TEMPDATA WHERE GUESTUID = ?"_s,
            {guest.guestUid})
            .toByteArray();
    }
    QString storedName()
    {
        return scalar(
            u"SELECT NAME FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {guest.guestId})
            .toString();
    }
    // A file that cannot be opened gives the same empty result as an empty file. Callers therefore
    // check that the old bytes are not empty before using them as the expected value.
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A guest saved once with a red photo: the old state the failing saves must keep.
    void eskiResimle()
    {
        KartDetay d(state());
        ASSERT_TRUE(d.yukle(guest.guestId));
        d.resimAl(resim(Qt::red));
        ASSERT_TRUE(d.Kaydet(d.misafir()));
        ASSERT_FALSE(fileBytes(dosya()).isEmpty());
    }

    QTemporaryDir photos;
    OrnekSatis satis;
    OrnekSatis::Satir guest;
};

TEST_F(KartDetayTest, LoadingAGuestWithoutPhotoCreatesItsEmptyPhotoRowOnce)
{
    const QString count
        = u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_TEMPDATA WHERE GUESTUID = ?"_s;
    ASSERT_EQ(scalar(count, {guest.guestUid}).toInt(), 0);
    KartDetay d(state());
    ASSERT_TRUE(d.yukle(guest.guestId));
    EXPECT_EQ(d.misafir().NAME, u"Ayşe"_s);
    EXPECT_EQ(d.misafir().UID, guest.guestUid);
    EXPECT_EQ(d.misafir().CARDNO, u"K"_s + guest.pnr);
    EXPECT_TRUE(d.resim().isNull());
    EXPECT_EQ(scalar(count, {guest.guestUid}).toInt(), 1);
    EXPECT_TRUE(storedPhoto().isEmpty());
    // The second load must find the photo row written by the first; the count staying at 1 shows
    // that it does not insert another.
    ASSERT_TRUE(d.yukle(guest.guestId));
    EXPECT_EQ(scalar(count, {guest.guestUid}).toInt(), 1);
    // The read the card renewal uses gives the same guest and its photo row.
    const std::optional<MisafirDetayi> detay = MisafirDetayi::oku(db(), guest.guestId);
    ASSERT_TRUE(detay && detay->resim);
    EXPECT_EQ(detay->misafir.BIRTHDATE, QDate(1990, 5, 17));
    // An unknown guest ID gives an empty optional, not an exception or a blank record.
    EXPECT_FALSE(MisafirDetayi::oku(db(), -1).has_value());
}

// Saving writes the guest row, the photo row and the photo file; the file's picture is what
// the page shows the next time.
TEST_F(KartDetayTest, SavingStoresGuestPhotoRowAndFile)
{
    KartDetay d(state());
    ASSERT_TRUE(d.yukle(guest.guestId));
    d.resimAl(resim(Qt::blue));
    // This is a copy: the new name reaches the database only because the record is passed to
    // Kaydet.
    MisafirKaydi m = d.misafir();
    m.NAME = u"Gülşen"_s;
    ASSERT_TRUE(d.Kaydet(m)) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(storedName(), u"Gülşen"_s);
    EXPECT_EQ(scalar(u"SELECT LASTUPUSERID FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s,
                  {guest.guestId})
                  .toInt(),
        4);
    const QByteArray file = fileBytes(dosya());
    ASSERT_FALSE(file.isEmpty());
    // Row and file must hold the same bytes, so one encoded picture serves both; encoding it
    // separately could let them drift apart.
    EXPECT_EQ(storedPhoto(), file);
    KartDetay again(state());
    ASSERT_TRUE(again.yukle(guest.guestId));
    // JPEG is lossy, so pure blue may come back slightly off; the limits 240 and 15 allow for that
    // and still rule out another test colour.
    const QColor shown(again.resim().pixel(10, 10));
    EXPECT_GT(shown.blue(), 240);
    EXPECT_LT(shown.red(), 15);
    EXPECT_TRUE(booth.prompt.messages.isEmpty());
}

// Refusals: an incomplete record, a blacklisted national id, an entry that does not fit. The
// guest row and photo stay as they were; with the completeness setting off any record saves.
TEST_F(KartDetayTest, RefusedSavesLeaveTheGuestAsItWas)
{
    eskiResimle();
    const QByteArray eskiDosya = fileBytes(dosya());
    // ON CONFLICT DO NOTHING lets the test run again on a database that already has this guest.
    // The id has 11 digits, so it passes the format check and only the blacklist can refuse it.
    db().execute(u"INSERT INTO HOTEL_GUEST (PORTALID, NAME, NATIONALIDNO, BLACKLIST)"
                 " VALUES (282, 'Kara', '99988877766', 1) ON CONFLICT DO NOTHING"_s);
    struct Case
    {
        const char *name;
        std::function<void(MisafirKaydi &)> change;
        QString message;
    };
    // The 10-digit id would also break the 11-digit rule, yet the completeness message is
    // expected, so completeness is checked first. "12345ABCDEF" has 11 characters, passes that
    // check and is stopped by the digit rule.
    for (const Case &c : {
             Case {"national id of 10", [](MisafirKaydi &m) { m.IDNO = u"1234567890"_s; },
                 KartDetay::eksikMesaji()},
             Case {"no phone", [](MisafirKaydi &m) { m.PHONE.clear(); }, KartDetay::eksikMesaji()},
             Case {"letters in a citizen's id", [](MisafirKaydi &m) { m.IDNO = u"12345ABCDEF"_s; },
                 u"T.C. Kimlik No 11 haneli bir sayı olmalıdır."_s},
             Case {"blacklisted", [](MisafirKaydi &m) { m.IDNO = u"99988877766"_s; },
                 u"99988877766 Nolu TC BLackList dedir. Kart Verilemez."_s},
         }) {
        booth.prompt.messages.clear();
        KartDetay d(state());
        ASSERT_TRUE(d.yukle(guest.guestId));
        d.resimAl(resim(Qt::green));
        MisafirKaydi m = d.misafir();
        // Besides the field under test, the name and the photo change too, so a save that wrote
        // only part of its data before refusing would show up in the row, the file or the photo
        // column.
        m.NAME = u"Değişti"_s;
        c.change(m);
        EXPECT_FALSE(d.Kaydet(m)) << c.name;
        EXPECT_EQ(booth.prompt.messages, QStringList {c.message}) << c.name;
        EXPECT_EQ(storedName(), u"Ayşe"_s) << c.name;
        EXPECT_EQ(fileBytes(dosya()), eskiDosya) << c.name;
        EXPECT_EQ(storedPhoto(), eskiDosya) << c.name;
    }
    // With the setting off, even a citizen without an id is saved, so the 11-digit rule leaves an
    // empty id alone.
    state().CardGuestFieldsRequired = false;
    KartDetay d(state());
    ASSERT_TRUE(d.yukle(guest.guestId));
    MisafirKaydi m = d.misafir();
    m.IDNO.clear();
    m.PHONE.clear();
    m.NAME = u"Eksik"_s;
    EXPECT_TRUE(d.Kaydet(m));
    EXPECT_EQ(storedName(), u"Eksik"_s);
}

// The photo file is replaced only by a complete new one: a write that fails midway, or a photo
// folder that is gone, leaves the old file, the old photo row and the old guest row.
TEST_F(KartDetayTest, APhotoReplaceThatFailsKeepsTheOldPhotoAndRows)
{
    eskiResimle();
    const QByteArray eskiDosya = fileBytes(dosya());
    {
        KartDetay d(state());
        ASSERT_TRUE(d.yukle(guest.guestId));
        d.resimAl(resim(Qt::green));
        // The replaced writer stores half of the picture and then reports -1, which stands in for
        // a disk that fails during the write.
        d.resimYazici = [](QIODevice &file, const QByteArray &bytes) {
            file.write(bytes.left(bytes.size() / 2));
            return qint64(-1);
        };
        MisafirKaydi m = d.misafir();
        m.NAME = u"Yarım"_s;
        EXPECT_FALSE(d.Kaydet(m));
    }
    EXPECT_EQ(booth.prompt.messages.size(), 1);
    EXPECT_TRUE(booth.prompt.messages.value(0).startsWith(u"Resim kaydedilemedi: "_s));
    EXPECT_EQ(fileBytes(dosya()), eskiDosya);
    EXPECT_EQ(storedPhoto(), eskiDosya);
    EXPECT_EQ(storedName(), u"Ayşe"_s);
    // The folder holds just the old photo: the half-written picture leaves no listed file behind.
    EXPECT_EQ(QDir(photos.path()).entryList(QDir::Files), QStringList {guest.guestUid + u".jpg"_s});

    booth.prompt.messages.clear();
    KartDetay d(state());
    ASSERT_TRUE(d.yukle(guest.guestId));
    d.resimAl(resim(Qt::green));
    // The folder is switched after loading and choosing the photo, so only the save meets the
    // missing directory.
    state().PhotoFolder = photos.path() + u"/yok"_s;
    MisafirKaydi m = d.misafir();
    m.NAME = u"Klasörsüz"_s;
    EXPECT_FALSE(d.Kaydet(m));
    EXPECT_EQ(booth.prompt.messages,
        QStringList {u"Resim kaydedilemedi: resim klasörüne ulaşılamıyor ("_s + state().PhotoFolder
            + u")."_s});
    EXPECT_EQ(storedName(), u"Ayşe"_s);
    EXPECT_EQ(storedPhoto(), eskiDosya);
}

TEST_F(KartDetayTest, ChosenImageFilesMustBeImagesOfAtMost10MB)
{
    KartDetay d(state());
    ASSERT_TRUE(d.yukle(guest.guestId));
    const QString buyuk = photos.filePath(u"buyuk.jpg"_s);
    {
        QFile f(buyuk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ResimJpeg(resim(Qt::yellow)));
        // The file begins with real JPEG data and is then stretched to 20 * 1024 * 1024 bytes,
        // reported as 20.0 MB, so its size and not its content is the reason for the refusal.
        f.resize(20 * 1024 * 1024);
    }
    const QString metin = photos.filePath(u"not.jpg"_s);
    {
        QFile f(metin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain text under a .jpg name: the content decides, not the extension. The accepted file
        // below is a PNG, so the choice is not limited to JPEG either.
        f.write("bu bir resim degil");
    }
    const QString iyi = photos.filePath(u"iyi.png"_s);
    ASSERT_TRUE(resim(Qt::magenta).save(iyi));
    EXPECT_FALSE(d.resimDosyasiSec(buyuk));
    EXPECT_FALSE(d.resimDosyasiSec(metin));
    // A refused file does not become the page's photo, which was empty after loading.
    EXPECT_TRUE(d.resim().isNull());
    EXPECT_EQ(booth.prompt.messages,
        (QStringList {u"Resim dosyası çok büyük (20.0 MB); en fazla 10 MB olabilir."_s,
            u"Seçilen dosya bir resim değil: "_s + metin}));
    EXPECT_TRUE(d.resimDosyasiSec(iyi));
    EXPECT_EQ(d.resim().size(), QSize(64, 80));
}

} // namespace
