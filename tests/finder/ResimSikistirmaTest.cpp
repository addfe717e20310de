#include "finder/ResimSikistirma.h"
#include "finder/FinderFixture.h"
#include "sale/ResimKaydet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

class ResimSikistirmaTest : public FinderFixture
{
protected:
    void SetUp() override
    {
        FinderFixture::SetUp();
        ASSERT_TRUE(photos.isValid());
        // Rows other tests left are not this test's business.
        db().execute(u"UPDATE PACKAGETOUR_RESERVATION_TEMPDATA SET DISPLAY_FIRMNAME = 'eski'"
                     " WHERE DISPLAY_FIRMNAME IS NULL"_s);
    }
    Connection &db() { return state().connections.DB; }

    // A stored photo of exactly `bytes` bytes: a noisy JPEG padded after its end marker, as
    // an oversized photo from a camera carries its extra data. Not an image when `resim` is
    // false.
    struct Satir
    {
        qint64 id;
        QString uid;
        QByteArray photo;
    };
    Satir ekle(qint64 bytes, bool resim = true)
    {
        QByteArray photo;
        if (resim) {
            QImage image(320, 400, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, QRandomGenerator::global()->generate());
            photo = ResimJpeg(image);
        }
        photo.append(QByteArray(bytes - photo.size(), '\0'));
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlQuery q = db().execute(u"INSERT INTO PACKAGETOUR_RESERVATION_TEMPDATA (GUESTUID, PHOTO)"
                                   " VALUES (?, ?) RETURNING ID"_s,
            {uid, photo});
        q.next();
        return {q.value(0).toLongLong(), uid, photo};
    }
    QVariant column(const Satir &s, const QString &name)
    {
        return scalar(
            u"SELECT "_s + name + u" FROM PACKAGETOUR_RESERVATION_TEMPDATA WHERE ID = ?"_s, {s.id});
    }

    QTemporaryDir photos;
};

constexpr qint64 KB = 1024;

// Only photos of exactly 1200 whole kilobytes are taken; each becomes the JPEG of its file,
// is marked with the day, and is never taken again. A photo that is no picture is marked
// and left as it is.
TEST_F(ResimSikistirmaTest, RecompressesPhotosOf1200KilobytesOnce)
{
    const Satir kucuk = ekle(1199 * KB + 1023);
    const Satir alt = ekle(1200 * KB);
    const Satir ust = ekle(1200 * KB + 1023);
    const Satir buyuk = ekle(1201 * KB);
    const Satir bozuk = ekle(1200 * KB + 5, false);
    ResimSikistirma arac(db(), booth.prompt, photos.path());
    QList<std::pair<int, int>> ilerleme;
    const ResimSikistirma::Sonuc sonuc = arac.calistir([&ilerleme](int done, int total) {
        ilerleme.append({done, total});
        return true;
    });
    EXPECT_EQ(sonuc.toplam, 3);
    EXPECT_EQ(sonuc.sikistirilan, 2);
    EXPECT_EQ(sonuc.okunamayan, 1);
    EXPECT_EQ(ilerleme, (QList<std::pair<int, int>> {{1, 3}, {2, 3}, {3, 3}}));
    for (const Satir &s : {alt, ust}) {
        QFile file(ResimDosyasi(s.uid, photos.path()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray stored = column(s, u"PHOTO"_s).toByteArray();
        EXPECT_EQ(stored, file.readAll());
        EXPECT_LT(stored.size(), s.photo.size());
        EXPECT_FALSE(QImage::fromData(stored).isNull());
        EXPECT_FALSE(column(s, u"DISPLAY_FIRMNAME"_s).isNull());
    }
    EXPECT_EQ(column(bozuk, u"PHOTO"_s).toByteArray(), bozuk.photo);
    EXPECT_FALSE(column(bozuk, u"DISPLAY_FIRMNAME"_s).isNull());
    for (const Satir &s : {kucuk, buyuk}) {
        EXPECT_EQ(column(s, u"PHOTO"_s).toByteArray(), s.photo);
        EXPECT_TRUE(column(s, u"DISPLAY_FIRMNAME"_s).isNull());
    }
    EXPECT_EQ(arac.calistir().toplam, 0);
}

// Cancelling keeps what was done and leaves the rest for the next run.
TEST_F(ResimSikistirmaTest, CancelStopsAfterTheCurrentPhoto)
{
    for (int i = 0; i < 3; ++i)
        ekle(1200 * KB);
    ResimSikistirma arac(db(), booth.prompt, photos.path());
    const ResimSikistirma::Sonuc ilk = arac.calistir([](int done, int) { return done < 1; });
    EXPECT_TRUE(ilk.iptal);
    EXPECT_EQ(ilk.sikistirilan, 1);
    const ResimSikistirma::Sonuc sonra = arac.calistir();
    EXPECT_EQ(sonra.toplam, 2);
    EXPECT_EQ(sonra.sikistirilan, 2);
    EXPECT_EQ(arac.calistir().toplam, 0);
}

// The folder going away part way stops the run: the rows not written stay unmarked and are
// taken by the next run, never marked as done.
TEST_F(ResimSikistirmaTest, AFolderFailurePartWayStopsAndLeavesTheRest)
{
    const Satir satirlar[] = {ekle(1200 * KB), ekle(1200 * KB), ekle(1200 * KB)};
    QTemporaryDir klasor;
    const QString yol = klasor.path() + u"/resim"_s;
    ASSERT_TRUE(QDir().mkpath(yol));
    ResimSikistirma arac(db(), booth.prompt, yol);
    const ResimSikistirma::Sonuc sonuc = arac.calistir([&yol](int done, int) {
        if (done == 1)
            QDir(yol).removeRecursively();
        return true;
    });
    EXPECT_TRUE(sonuc.yazilamadi);
    EXPECT_FALSE(sonuc.iptal);
    EXPECT_EQ(sonuc.sikistirilan, 1);
    EXPECT_EQ(sonuc.kalan, 2);
    EXPECT_EQ(ResimSikistirma::ozet(sonuc),
        u"1 resim sıkıştırıldı; resim dosyası yazılamadığı için durduruldu, kalan 2 resim bir "
        "sonraki çalıştırmada sıkıştırılır."_s);
    ASSERT_EQ(booth.prompt.messages.size(), 1) << "one message for the failed file, not per row";
    EXPECT_TRUE(booth.prompt.messages[0].startsWith(u"Resim kaydedilemedi: "_s));
    EXPECT_FALSE(column(satirlar[0], u"DISPLAY_FIRMNAME"_s).isNull());
    for (const Satir &s : {satirlar[1], satirlar[2]}) {
        EXPECT_TRUE(column(s, u"DISPLAY_FIRMNAME"_s).isNull());
        EXPECT_EQ(column(s, u"PHOTO"_s).toByteArray(), s.photo);
    }

    ASSERT_TRUE(QDir().mkpath(yol));
    const ResimSikistirma::Sonuc sonra = arac.calistir();
    EXPECT_EQ(sonra.toplam, 2);
    EXPECT_EQ(sonra.sikistirilan, 2);
    EXPECT_EQ(ResimSikistirma::ozet(sonra), u"2 resim sıkıştırıldı."_s);
}

TEST_F(ResimSikistirmaTest, AnUnreachablePhotoFolderTakesNoRow)
{
    const Satir s = ekle(1200 * KB);
    ResimSikistirma arac(db(), booth.prompt, photos.path() + u"/yok"_s);
    EXPECT_EQ(arac.calistir().toplam, 0);
    EXPECT_EQ(booth.prompt.messages.size(), 1);
    EXPECT_TRUE(column(s, u"DISPLAY_FIRMNAME"_s).isNull());
}

} // namespace
