/*
 * Checks the ticket export: the choice of lines, the CSV file, and its conversion to the Turkish
 * code page.
 */
#include "TicketsFixture.h"

#include "tickets/Windows1254.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using DisariyaAktarTest = TicketsFixture;

TEST(Windows1254, TurkishLettersTakeTheirCodePagePositions)
{
    // A real question mark stays one; characters without a place in the page also turn into "?".
    EXPECT_EQ(toWindows1254(u"ÇçĞğİıÖöŞşÜü;A?é€"_s),
        QByteArray("\xC7\xE7\xD0\xF0\xDD\xFD\xD6\xF6\xDE\xFE\xDC\xFC;A?\xE9\x80"));
    // Latin-1's Icelandic letters have no place in the Turkish page.
    EXPECT_EQ(toWindows1254(u"ðþ→"_s), QByteArray("???"));
}

TEST_F(DisariyaAktarTest, TicketsOfOperationsAbaQueryEachRunOfAnOperation)
{
    ekle(4901, 0);
    biletleVeOde();
    ASSERT_TRUE(tamamlama().CompleteSale());
    const TBiletKaydi a = kayitlar().TBilet[0];
    // Clearing the flag lets the same basket be stored again, as a second operation.
    state().FRezOlusturudu = false;
    kayitlar().BiletKartOlustur();
    ASSERT_TRUE(tamamlama().CompleteSale());
    const TBiletKaydi b = kayitlar().TBilet[0];
    ASSERT_NE(a.OPERATIONID, b.OPERATIONID);

    // Neighbours of one operation collapse into one line, but a later return to it counts again:
    // a, a, b, a gives a, b, a.
    kayitlar().TBilet = {a, a, b, a};
    const QStringList satirlar = kayitlar().disariyaAktarilacakSatirlar();
    const auto satir = [](const TBiletKaydi &t) {
        return u"ADULT;"_s + t.GUID + u';' + t.ISLEMONYAKODU + u";1"_s;
    };
    EXPECT_EQ(satirlar,
        QStringList({u"BILETTIPI;BILETKODU;ISLEMONYAKODU;SIRANO"_s, satir(a), satir(b), satir(a)}));

    QTemporaryDir dir;
    // Chosen without an extension; the export adds ".csv".
    booth.prompt.files << dir.filePath(u"Biletler"_s);
    kayitlar().disariyaAktar();
    QFile file(dir.filePath(u"Biletler.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), toWindows1254(satirlar.join(u"\r\n"_s) + u"\r\n"_s));
}
