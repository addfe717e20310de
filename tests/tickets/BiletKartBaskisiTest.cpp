/*
 * Runs BiletKartBaskisi against a ReportOutput that records jobs instead of printing them, and
 * checks what reaches it: print or preview, which pages in which order, the dialog flag, and which
 * records still count as unprinted afterwards. Tests fill the shared sale state first, through
 * biletSat, which stores the sale, or kartlar, which stops after the payment; then they call the
 * printing methods and read yazici.isler. Jobs pile up in that list, so a test that prints in
 * rounds clears it in between. KartSayfa needs none of this and is tested without the fixture.
 */
#include "tickets/BiletKartBaskisi.h"
#include "TicketsFixture.h"
#include "report/PageList.h"
#include "report/ReportError.h"
#include "report/ReportOutput.h"
#include "support/PdfFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The printer at the end of the cable: every job becomes a PDF of the pages that would have
// gone out. accepts is the person's answer in the print dialog or the preview.
class PdfYazici : public ReportOutput
{
public:
    struct Is
    {
        QString tur;
        // Zero-based page indexes in the order they go out; an empty list stands for the whole
        // report.
        QList<int> sayfalar;
        // Copied from the prepared report's showPrintDialog; it stays false for a design job.
        bool diyalog = false;
        int sayfaSayisi = 0;
        // Empty when the job was refused or only opened the designer, so read it after an accepted
        // job only.
        QString pdf;
        QString sablon;
    };

    bool accepts = true;
    QList<Is> isler;

    bool print(const PreparedReport &report, const QList<int> &pages) override
    {
        return kaydet(u"print"_s, report, pages);
    }
    bool preview(const PreparedReport &report, const QList<int> &pages) override
    {
        return kaydet(u"preview"_s, report, pages);
    }
    // Calls prepare itself, so the page count shows that the callback passed along with the
    // template yields a report. No PDF is written, and accepts has no say here.
    void design(const ReportTemplate &report, const Prepare &prepare) override
    {
        Is is;
        is.tur = u"design"_s;
        is.sablon = QFileInfo(report.fileName()).fileName();
        is.sayfaSayisi = prepare(report).pageCount();
        isler.append(is);
    }

private:
    // A refused job is recorded too, which lets a test tell "sent and refused" from "never sent";
    // only the PDF and the pictures depend on accepts.
    bool kaydet(const QString &tur, const PreparedReport &report, const QList<int> &pages)
    {
        Is is {tur, pages, report.showPrintDialog, report.pageCount(), {}, {}};
        if (accepts) {
            // Numbered by the jobs already in the list: the first is is0.pdf. Clearing isler
            // restarts the count, and the next job then overwrites that file, so read a PDF before
            // the list is cleared and refilled.
            is.pdf = m_dir.filePath(u"is%1.pdf"_s.arg(isler.size()));
            report.writePdf(is.pdf, pages);
            resimKaydet(report, pages,
                QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                    + u'-' + tur + u'-' + QString::number(isler.size()));
        }
        isler.append(is);
        return accepts;
    }

    // The pages as a person would see them, into $NESK_SCREENSHOT_DIR when that is set.
    static void resimKaydet(const PreparedReport &report, QList<int> pages, const QString &name)
    {
        const QString folder = qEnvironmentVariable("NESK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Spells out the empty list that means every page: a report of 4 pages gives 0, 1, 2, 3.
        // The parameter is a copy, so the recorded job keeps its empty list.
        if (pages.isEmpty()) {
            for (int i = 0; i < report.pageCount(); ++i)
                pages << i;
        }
        // The file number is the place in the job, not in the report: for pages {0, 2, 1, 3} the
        // file ending in -2 shows the page with index 2.
        for (int i = 0; i < pages.size(); ++i)
            report.renderPage(pages[i], 150)
                .save(QDir(folder).filePath(u"baski-%1-%2.png"_s.arg(name).arg(i + 1)));
    }

    QTemporaryDir m_dir;
};

class BiletKartBaskisiTest : public TicketsFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the booth, the state and the records used below come
        // from it.
        TicketsFixture::SetUp();
        booth.installTemplates();
        m_baski = std::make_unique<BiletKartBaskisi>(state(), kayitlar(), yazici);
    }

    BiletKartBaskisi &baski() { return *m_baski; }
    // A stored sale of the given guests of the ticket product 4901.
    void biletSat(const QList<int> &kisiTipleri)
    {
        for (int kisiTipi : kisiTipleri)
            ekle(4901, kisiTipi);
        biletleVeOde();
        // A failed ASSERT returns from this helper only; the calling test still goes on.
        ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    }
    // Adds cards of product 4925 and pays without storing the sale. The names Kart1, Kart2 and so
    // on let a test see from a page's text whose card it is. The last loop relies on one TKart
    // record per added card.
    void kartlar(int adet)
    {
        for (int i = 0; i < adet; ++i)
            ekle(4925, 0);
        biletleVeOde();
        for (int i = 0; i < adet; ++i)
            kayitlar().TKart[i].AD = u"Kart%1"_s.arg(i + 1);
    }

    // Declared ahead of m_baski, so it is destroyed after the object it was passed to.
    PdfYazici yazici;

private:
    std::unique_ptr<BiletKartBaskisi> m_baski;
};

} // namespace

// The report holds all fronts, then all backs, and the list counts pages from 1. With 3 cards the
// back of card 1 is page 1 + 3 = 4, which gives "1,4,2,5,3,6". No list at all comes back for the
// flag "0" or for no cards.
TEST(KartSayfaTest, FrontsAndBacksInterleaveOnlyWhenTheSecondPageIsPrinted)
{
    const struct
    {
        QString kartFotoYaz;
        int sayi;
        QString sayfalar;
    } cases[] = {
        {u"0"_s, 3, {}},
        {u"1"_s, 3, u"1,4,2,5,3,6"_s},
        {u"1"_s, 2, u"1,3,2,4"_s},
        {u"1"_s, 1, u"1,2"_s},
        {u"1"_s, 0, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BiletKartBaskisi::KartSayfa(c.sayi, c.kartFotoYaz), c.sayfalar)
            << c.kartFotoYaz.toStdString() << " " << c.sayi;
    }
}

TEST_F(BiletKartBaskisiTest, YazdirPrintsTheSoldTicketsAtOnceAndMarksThemPrinted)
{
    biletSat({0, 0, 1});
    ASSERT_TRUE(baski().yazdirilmamisVar());
    // Changed after the sale was stored, so the page has to show the record as it is now; the
    // letters also test that Turkish text survives the way into the PDF.
    kayitlar().TBilet[0].AD = u"Şükrü"_s;
    kayitlar().TBilet[0].SOYAD = u"Öztürk"_s;

    baski().Yazdir();

    ASSERT_EQ(yazici.isler.size(), 1) << "tickets only: no card preview";
    const PdfYazici::Is &is = yazici.isler[0];
    EXPECT_EQ(is.tur, u"print"_s);
    EXPECT_FALSE(is.diyalog) << "the ticket template prints without the dialog";
    EXPECT_EQ(is.sayfaSayisi, 3);
    // The text of the pages is split at form feeds, so index 0 is the first page.
    const QStringList sayfalar = PdfFiles::text(is.pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(sayfalar.size(), 3);
    const QString pnr = kayitlar().TBilet[0].ISLEMONYAKODU;
    // Without this the page checks below could pass for nothing, as every string contains the
    // empty one.
    ASSERT_FALSE(pnr.isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sayfalar[i].contains(pnr)) << sayfalar[i].toStdString();
        EXPECT_TRUE(sayfalar[i].contains(u"Sıra No: %1/3"_s.arg(i + 1)))
            << sayfalar[i].toStdString();
    }
    EXPECT_TRUE(sayfalar[0].contains(u"Şükrü Öztürk"_s)) << sayfalar[0].toStdString();
    // Formatted by the default locale with two decimals, so the decimal sign follows the machine
    // the test runs on.
    const QString fiyat = QLocale().toString(kayitlar().TBilet[0].GORUNEN_FIYAT, 'f', 2);
    EXPECT_TRUE(sayfalar[0].contains(fiyat)) << sayfalar[0].toStdString();
    EXPECT_FALSE(baski().yazdirilmamisVar());
}

TEST_F(BiletKartBaskisiTest, ACancelledPrintLeavesTheRecordsUnprinted)
{
    biletSat({0});
    yazici.accepts = false;
    baski().Yazdir();
    ASSERT_EQ(yazici.isler.size(), 1);
    EXPECT_TRUE(baski().yazdirilmamisVar());
}

TEST_F(BiletKartBaskisiTest, CardsGoToThePreviewWithTheDialogAndEachBackAfterItsFront)
{
    // Indexes count from 0 here, unlike in KartSayfa: its "1,3,2,4" for two cards arrives as {0,
    // 2, 1, 3}. Without interleaving the job names all four pages rather than passing an empty
    // list.
    const struct
    {
        QString kartFotoYaz;
        QList<int> sayfalar;
    } cases[] = {
        {u"0"_s, {0, 1, 2, 3}},
        {u"1"_s, {0, 2, 1, 3}},
    };
    kartlar(2);
    for (const auto &c : cases) {
        state().FKartFotoYaz = c.kartFotoYaz;
        yazici.isler.clear();
        // The round before has marked the cards printed; each round has to start with unprinted
        // ones.
        for (TKartKaydi &kart : kayitlar().TKart)
            kart.YAZDIRILDI = false;

        baski().Yazdir();

        ASSERT_EQ(yazici.isler.size(), 1);
        const PdfYazici::Is &is = yazici.isler[0];
        EXPECT_EQ(is.tur, u"preview"_s);
        EXPECT_TRUE(is.diyalog);
        EXPECT_EQ(is.sayfaSayisi, 4) << "two fronts, then two backs";
        EXPECT_EQ(is.sayfalar, c.sayfalar) << c.kartFotoYaz.toStdString();
        EXPECT_FALSE(baski().yazdirilmamisVar());
    }
    // The job left in the list is that of the last case, "1". In plain order the second page would
    // be the front of card 2 and carry its name.
    const QStringList sayfalar
        = PdfFiles::text(yazici.isler[0].pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(sayfalar.size(), 2);
    EXPECT_TRUE(sayfalar[0].contains(u"Kart1"_s)) << sayfalar[0].toStdString();
    EXPECT_FALSE(sayfalar[1].contains(u"Kart2"_s)) << "the back of card 1 follows its front";
}

TEST_F(BiletKartBaskisiTest, CardTemplatesOfTheMenuAreFoundWhateverTheirLetterCase)
{
    kartlar(1);
    // The last two names differ only in case, so on a case-sensitive file system one file cannot
    // match both by its exact name.
    for (const QString &sablon : {u"KartBilet.fr3"_s, u"KartVIP.fr3"_s, u"KartVip.fr3"_s}) {
        yazici.isler.clear();
        baski().KartYazdir(sablon);
        ASSERT_EQ(yazici.isler.size(), 1) << sablon.toStdString();
        EXPECT_GT(yazici.isler[0].sayfaSayisi, 0) << sablon.toStdString();
        EXPECT_TRUE(yazici.isler[0].diyalog);
    }
}

TEST_F(BiletKartBaskisiTest, NoCardRecordMeansNoCardPreview)
{
    baski().KartYazdir(u"KartVIP.fr3"_s);
    EXPECT_TRUE(yazici.isler.isEmpty());
}

TEST_F(BiletKartBaskisiTest, OnizleDropsTicketsNotPrintedAsTicketsForGood)
{
    biletSat({0, 0, 0, 0});
    // The two records to drop are neighbours, which would catch a removal loop that skips the
    // record after a deleted one.
    const int plu[] = {1, 3, 3, 1};
    for (int i = 0; i < 4; ++i)
        kayitlar().TBilet[i].PLU = plu[i];
    const QString kalan0 = kayitlar().TBilet[0].GUID;
    const QString kalan3 = kayitlar().TBilet[3].GUID;

    baski().Onizle();

    ASSERT_EQ(kayitlar().TBilet.size(), 2);
    EXPECT_EQ(kayitlar().TBilet[0].GUID, kalan0);
    EXPECT_EQ(kayitlar().TBilet[1].GUID, kalan3);
    ASSERT_EQ(yazici.isler.size(), 1);
    EXPECT_EQ(yazici.isler[0].sayfaSayisi, 2);

    // The dropped records are gone from TBilet itself, so a later print has two pages as well.
    yazici.isler.clear();
    baski().Yazdir();
    ASSERT_EQ(yazici.isler.size(), 1);
    EXPECT_EQ(yazici.isler[0].sayfaSayisi, 2);
}

TEST_F(BiletKartBaskisiTest, AMissingTemplateIsNamedAndNothingIsPrinted)
{
    biletSat({0});
    state().TicketTemplateName = u"Yok.Fr3"_s;
    try {
        baski().Yazdir();
        FAIL() << "printed without a template";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.text().contains(u"Yok.Fr3"_s)) << error.text().toStdString();
    }
    EXPECT_TRUE(yazici.isler.isEmpty());
    EXPECT_TRUE(baski().yazdirilmamisVar());
}

TEST_F(BiletKartBaskisiTest, TasarlaNeedsLevelNineAndOpensTheTemplateOfTheActiveTab)
{
    biletSat({0, 0});
    // This second ticket is the one cleaned away before the refusal, which leaves one record.
    kayitlar().TBilet[1].PLU = 2;
    state().FAdminLevel = 8;
    try {
        baski().Tasarla(true);
        FAIL() << "designer opened for level 8";
    } catch (const NeskError &error) {
        EXPECT_EQ(error.text(), u"Yetki Seviyeniz Yeterli Değildir-Tasarla"_s);
    }
    EXPECT_EQ(kayitlar().TBilet.size(), 1) << "the tickets are cleaned before the level test";
    EXPECT_TRUE(yazici.isler.isEmpty());

    state().FAdminLevel = 9;
    baski().Tasarla(true);
    // The sale has no card product, so a card is added by hand to give the card template a record
    // to show.
    TKartKaydi kart;
    kart.AD = u"Deniz"_s;
    kayitlar().TKart.append(kart);
    baski().Tasarla(false);
    ASSERT_EQ(yazici.isler.size(), 2);
    EXPECT_EQ(yazici.isler[0].sablon, u"Bilet.Fr3"_s);
    EXPECT_EQ(yazici.isler[1].sablon, u"Kart.Fr3"_s);
    EXPECT_GT(yazici.isler[1].sayfaSayisi, 0);
}
