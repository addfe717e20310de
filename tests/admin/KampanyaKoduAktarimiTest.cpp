#include "AdminFixture.h"

#include "admin/KampanyaKoduAktarimi.h"
#include "data/NeskError.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

using Durum = KampanyaKoduAktarimi::Durum;

class KampanyaKoduAktarimiTest : public AdminFixture
{
protected:
    KampanyaKoduAktarimi aktarim() { return {state().connections.DB, booth.prompt, 282}; }
    // The whole button: the person does not give up and picks the file.
    std::optional<KampanyaKoduAktarimi::Rapor> dosyadanEkle(
        const QByteArray &bytes, const KampanyaKoduAktarimi::Ilerleme &ilerleme = {})
    {
        booth.prompt.answers << false;
        booth.prompt.files << dosya(bytes);
        return aktarim().TxtDosyadanEkle(kampanya, ilerleme);
    }
};

TEST(KampanyaKoduSatirlari, EncodingsAndLineEndsGiveTheSameLines)
{
    const QStringList beklenen {u"ÇİĞ1"_s, u""_s, u"şöü 2"_s};
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"Utf8Crlf",
            "\xC3\x87\xC4\xB0\xC4\x9E"
            "1\r\n\r\n\xC5\x9F\xC3\xB6\xC3\xBC 2\r\n"},
        {"Utf8BomLf",
            "\xEF\xBB\xBF\xC3\x87\xC4\xB0\xC4\x9E"
            "1\n\n\xC5\x9F\xC3\xB6\xC3\xBC 2"},
        {"Windows1254Crlf",
            "\xC7\xDD\xD0"
            "1\r\n\r\n\xFE\xF6\xFC 2\r\n"},
        {"Windows1254Cr",
            "\xC7\xDD\xD0"
            "1\r\r\xFE\xF6\xFC 2\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KampanyaKoduAktarimi::satirlar(c.bytes), beklenen);
    }
    EXPECT_TRUE(KampanyaKoduAktarimi::satirlar({}).isEmpty());
}

// A file that is not text is refused naming the line where it stops being text; a stray NUL
// in a list of codes is no sign of UTF-16.
TEST(KampanyaKoduSatirlari, ABinaryFileIsRefusedNamingTheLine)
{
    const QString digerleri = u"; kodlar satır satır yazılmış bir .txt dosyasından eklenir."_s;
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString mesaj;
    } binaries[] = {
        {"png", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20),
            u"dosya metin değil: 3. satırda NUL (0) baytı var"_s},
        {"exe", QByteArray("MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0\xB8\0\0\0\0\0\0\0\x40\0", 26),
            u"dosya metin değil: 1. satırda NUL (0) baytı var"_s},
        {"bell",
            QByteArray("KOD1\nKOD\x07"
                       "2\n"),
            u"Seçilen dosya bir metin dosyası değil (2. satırda U+0007)"_s + digerleri},
        {"stray NUL, 19 bytes", QByteArray("KOD1\r\nKO\0D2\r\nKOD3\r\n", 19),
            u"dosya metin değil: 2. satırda NUL (0) baytı var"_s},
    };
    for (const auto &b : binaries) {
        SCOPED_TRACE(b.name);
        try {
            KampanyaKoduAktarimi::satirlar(b.bytes);
            ADD_FAILURE() << "read as codes";
        } catch (const NeskError &e) {
            EXPECT_EQ(e.text(), b.mesaj);
        }
    }
}

// A three-line file whose second line the database refuses: the other two are stored, the
// refusal is reported for its line and every line has its report.
TEST_F(KampanyaKoduAktarimiTest, ALineTheDatabaseRefusesStaysOutAndTheOthersAreStored)
{
    TestDatabases::run(TestDatabases::instance().parkCatalog(),
        u"ALTER TABLE PACKAGETOUR_CAMPAIGN_CODE ADD CONSTRAINT TEST_KOD_RED"
        " CHECK (CODE NOT LIKE 'RED%')"_s);
    const auto kaldir = qScopeGuard([] {
        TestDatabases::run(TestDatabases::instance().parkCatalog(),
            u"ALTER TABLE PACKAGETOUR_CAMPAIGN_CODE DROP CONSTRAINT TEST_KOD_RED"_s);
    });
    const auto rapor = dosyadanEkle("AKT-001\r\nRED-002\r\nAKT-003\r\n");
    ASSERT_TRUE(rapor.has_value());
    EXPECT_EQ(kodlar(), QStringList({u"AKT-001"_s, u"AKT-003"_s}));
    EXPECT_EQ(rapor->eklenen, 2);
    ASSERT_EQ(rapor->satirlar.size(), 3);
    EXPECT_EQ(rapor->satirlar[0].durum, Durum::Eklendi);
    EXPECT_EQ(rapor->satirlar[1].durum, Durum::Reddedildi);
    EXPECT_TRUE(rapor->satirlar[1].hata.contains(u"test_kod_red"_s, Qt::CaseInsensitive))
        << rapor->satirlar[1].hata.toStdString();
    EXPECT_TRUE(KampanyaKoduAktarimi::satirMetni(rapor->satirlar[1])
                    .startsWith(u"2. satır: RED-002 eklenmedi: "_s));
    EXPECT_EQ(rapor->satirlar[2].durum, Durum::Eklendi);
    EXPECT_EQ(booth.prompt.questions,
        QStringList({KampanyaKoduAktarimi::VazgecSorusu, u"Kampanya Kodları"_s}));
    EXPECT_EQ(booth.prompt.messages,
        QStringList {u"2 kod eklendi, 1 satır eklenmedi (nedenleri listede)."_s});
}

// Codes are trimmed, so that the sale finds them; empty lines, codes longer than the column,
// codes already stored (in any campaign) and repeats within the file are reported, not stored.
TEST_F(KampanyaKoduAktarimiTest, LinesAreTrimmedAndRefusedLinesAreReported)
{
    const QString baskaKampanyada = u"VAR-%1"_s.arg(kampanya);
    scalar(u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, ISUSED)"
           " SELECT 282, MIN(ID), ?, 0 FROM PACKAGETOUR_CAMPAIGN WHERE ID <> ? RETURNING ID"_s,
        {baskaKampanyada, kampanya});
    const QString uzun(200, u'X');
    const QString tirnakli = u"O'KOD\"%1"_s.arg(kampanya);
    const QString dosyaMetni = u"  KOD-%1  \r\n\r\n \t\r\nKOD-%1\r\n"_s.arg(kampanya) + tirnakli
        + u"\r\n"_s + uzun + u"\r\n"_s + baskaKampanyada + u"\r\n"_s;
    const auto rapor = dosyadanEkle(dosyaMetni.toUtf8());
    ASSERT_TRUE(rapor.has_value());

    const struct
    {
        Durum durum;
        QString kod;
    } beklenen[] = {
        {Durum::Eklendi, u"KOD-%1"_s.arg(kampanya)},
        {Durum::BosSatir, {}},
        {Durum::BosSatir, {}},
        {Durum::ZatenVar, u"KOD-%1"_s.arg(kampanya)},
        {Durum::Eklendi, tirnakli},
        {Durum::CokUzun, uzun},
        {Durum::ZatenVar, baskaKampanyada},
    };
    ASSERT_EQ(rapor->satirlar.size(), std::size(beklenen));
    for (int i = 0; i < rapor->satirlar.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(rapor->satirlar[i].no, i + 1);
        EXPECT_EQ(rapor->satirlar[i].durum, beklenen[i].durum);
        EXPECT_EQ(rapor->satirlar[i].kod, beklenen[i].kod);
    }
    EXPECT_EQ(rapor->satirlar[3].hata, u"dosyanın 1. satırında da var"_s);
    EXPECT_EQ(kodlar(), QStringList({u"KOD-%1"_s.arg(kampanya), tirnakli}));
    // The code as a cashier types it finds the stored row, as the sale looks it up.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_CAMPAIGN_CODE WHERE COALESCE(ISUSED,0) =0"
                     " AND CODE=?"_s,
                  {u"KOD-%1"_s.arg(kampanya)})
                  .toInt(),
        1);
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CODE=?"_s, {baskaKampanyada})
            .toInt(),
        1);
}

// One transaction per file: a cancel after parts were written leaves nothing of the file.
TEST_F(KampanyaKoduAktarimiTest, ACancelledImportStoresNothing)
{
    QByteArray bytes;
    const int satirSayisi = KampanyaKoduAktarimi::ParcaBoyu * 2 + 50;
    for (int i = 0; i < satirSayisi; ++i)
        bytes += u"IPT-%1-%2\r\n"_s.arg(kampanya).arg(i).toUtf8();
    QList<qsizetype> adimlar;
    const auto rapor = dosyadanEkle(bytes, [&](const KampanyaKoduAktarimi::Rapor &r, int total) {
        EXPECT_EQ(total, satirSayisi);
        adimlar << r.satirlar.size();
        return adimlar.size() < 2;
    });
    ASSERT_TRUE(rapor.has_value());
    EXPECT_TRUE(rapor->iptal);
    EXPECT_EQ(rapor->eklenen, 0);
    EXPECT_EQ(adimlar,
        QList<qsizetype>({KampanyaKoduAktarimi::ParcaBoyu, KampanyaKoduAktarimi::ParcaBoyu * 2}));
    EXPECT_TRUE(kodlar().isEmpty());
    EXPECT_EQ(booth.prompt.messages,
        QStringList {u"İçe aktarma iptal edildi; bu dosyadan hiçbir kod kaydedilmedi."_s});

    // The same file without a cancel stores every line, part by part.
    booth.prompt.messages.clear();
    const auto tamam = dosyadanEkle(bytes);
    ASSERT_TRUE(tamam.has_value());
    EXPECT_EQ(tamam->eklenen, satirSayisi);
    EXPECT_EQ(kodlar().size(), satirSayisi);
}

// Giving up, no campaign chosen, no file chosen or a file that is not text: nothing is asked
// further and nothing is stored.
TEST_F(KampanyaKoduAktarimiTest, TheButtonStopsWithoutStoringWhenThereIsNothingToImport)
{
    const QString metin = dosya("AKT-X\r\n");
    const QString ikili = dosya(QByteArray("\0\x01\x02\x03PK\x03\x04", 8), u"kodlar.zip"_s);
    const struct
    {
        const char *name;
        bool vazgec;
        int kampanyaSecimi; // 0: none, 1: the fixture's
        std::optional<QString> file;
        bool dosyaSorulur;
        QString mesaj;
    } cases[] = {
        {"GivesUp", true, 1, metin, false, {}},
        {"NoCampaign", false, 0, metin, false, {}},
        {"NoFile", false, 1, std::nullopt, true, {}},
        {"Binary", false, 1, ikili, true,
            u"kodlar.zip: Seçilen dosya bir metin dosyası değil (1. satırda U+0001); kodlar satır "
            "satır yazılmış bir .txt dosyasından eklenir."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        booth.prompt.messages.clear();
        booth.prompt.files.clear();
        booth.prompt.answers << c.vazgec;
        booth.prompt.files << c.file;
        EXPECT_FALSE(aktarim().TxtDosyadanEkle(c.kampanyaSecimi ? kampanya : 0).has_value());
        EXPECT_EQ(booth.prompt.files.isEmpty(), c.dosyaSorulur);
        EXPECT_EQ(booth.prompt.messages.join(u'\n'), c.mesaj);
    }
    EXPECT_TRUE(kodlar().isEmpty());
}

} // namespace
