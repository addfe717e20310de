/*
 * Runs ticket and card reprints through YenidenYazdir, with a recording output standing in for the
 * printer and the preview. A test creates a reservation, focuses it in one of KartBul's lists by
 * searching, and hands a request to Yazdir, which works on the focused row; the kiosk call takes
 * guest ids instead. Results are read back from the recorded jobs, the reservation's print columns
 * and the log. A refusal has to show up as a false return with no new job.
 */
#include "finder/YenidenYazdir.h"
#include "finder/DegisiklikFixture.h"
#include "report/ReportOutput.h"

using namespace Qt::StringLiterals;

namespace {

// The printer and the preview as the reprint sees them: what was sent, and whether the print
// dialog was asked for.
class Cikti : public ReportOutput
{
public:
    // One call made on the output, kept in the order of arrival. The defaults matter for design,
    // which fills in only tur and so leaves 0 pages and no dialog.
    struct Is
    {
        QString tur;
        int sayfa = 0;
        bool diyalog = false;
    };
    QList<Is> isler;

    // Reports success every time, so a test that sees false from the reprint knows that the
    // refusal came from the reprint itself and not from the output.
    bool print(const PreparedReport &report, const QList<int> &) override
    {
        isler.append({u"print"_s, report.pageCount(), report.showPrintDialog});
        return true;
    }
    bool preview(const PreparedReport &report, const QList<int> &) override
    {
        isler.append({u"preview"_s, report.pageCount(), report.showPrintDialog});
        return true;
    }
    void design(const ReportTemplate &, const Prepare &) override { isler.append({u"design"_s}); }
};

class YenidenYazdirTest : public DegisiklikFixture
{
protected:
    void SetUp() override
    {
        // The override hides the fixture's own set-up, so it has to be called here, before KartBul
        // is built from the state.
        DegisiklikFixture::SetUp();
        booth.installTemplates();
        bul = std::make_unique<KartBul>(state());
    }

    std::unique_ptr<KartBul> bul;
    Cikti cikti;
};

TEST_F(YenidenYazdirTest, OnlyLiveTicketsArePrintedAgainAndTheRowCountsThePrint)
{
    Misafir pasif, iade;
    pasif.pasif = true;
    iade.silindi = true;
    // Two live guests, one disabled and one deleted: a full reprint must come to 2 pages, not 4.
    const Rezervasyon r = rezervasyon({Misafir {}, Misafir {u"CHILD"_s}, pasif, iade});
    bul->BiletAra(r.pnr);
    // Yazdir is given the finder and no ticket id, so without a focused row the cases below would
    // have nothing to work on.
    ASSERT_TRUE(bul->tBilet2.odakVar());
    YenidenYazdir yazdir(state(), *bul, cikti);

    // The log's record id depends on the scope: a reprint of several tickets is logged under the
    // PNR, a single ticket under its guest id. The single case expects the first guest, where the
    // search left the focus.
    const struct
    {
        QString name;
        bool bagli;
        bool tek;
        int sayfa;
        QString recId;
    } cases[] = {
        {u"by PNR"_s, false, false, 2, r.pnr},
        {u"the whole sale"_s, true, false, 2, r.pnr},
        {u"one ticket"_s, false, true, 1, QString::number(r.misafirler[0])},
    };
    int n = 0;
    // All cases reprint the same row, so n is both the number of jobs so far and the expected
    // PRINTED_COUNT. The count rises by one for each job, whatever its pages: 1, 2, 3 after jobs
    // of 2, 2 and 1 pages.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        YenidenYazdir::Istek istek;
        istek.sayfa = KartBul::Liste::Bilet;
        istek.bagliSatislar = c.bagli;
        istek.tekBilet = c.tek;
        ASSERT_TRUE(yazdir.Yazdir(istek));
        ASSERT_EQ(cikti.isler.size(), ++n);
        EXPECT_EQ(cikti.isler.last().tur, u"preview"_s);
        EXPECT_EQ(cikti.isler.last().sayfa, c.sayfa);
        EXPECT_EQ(log(u"BiletYazdir"_s).last()[0], c.recId);
        EXPECT_EQ(reservation(r.id, u"PRINTED_COUNT"_s).toInt(), n);
        EXPECT_EQ(reservation(r.id, u"PRINTED_BOOTHID"_s).toInt(), 12);
        EXPECT_EQ(reservation(r.id, u"PRINTED_USERID"_s).toInt(), 4);
    }

    // A ticket that is not live is refused before anything is printed.
    bul->tBilet2.ara(u"ID = "_s + QString::number(r.misafirler[2]));
    // The list does find the disabled ticket, so the refusal below comes from its state and not
    // from a missing focus.
    ASSERT_TRUE(bul->tBilet2.odakVar());
    EXPECT_FALSE(yazdir.Yazdir({}));
    // Comparing the whole list also proves that the three successful prints showed no message.
    EXPECT_EQ(prompt().messages, QStringList {u"Sadece Aktif Biletleri Yazdırabilirsiniz."_s});
    EXPECT_EQ(cikti.isler.size(), n);
}

TEST_F(YenidenYazdirTest, TheKioskPrintsStraightToThePrinterWithoutADialog)
{
    Misafir pasif;
    pasif.pasif = true;
    const Rezervasyon r = rezervasyon({Misafir {}, Misafir {}, pasif});
    YenidenYazdir yazdir(state(), *bul, cikti);
    // The second round shows that a reprint is not blocked by the first. Three ids go in and 2
    // pages come out, because the disabled guest is dropped.
    for (int kez = 0; kez < 2; ++kez) {
        ASSERT_TRUE(yazdir.kioskYazdir(r.misafirler));
        EXPECT_EQ(cikti.isler.last().tur, u"print"_s);
        EXPECT_FALSE(cikti.isler.last().diyalog);
        EXPECT_EQ(cikti.isler.last().sayfa, 2);
    }
    // Two jobs of two pages each count as 2, not 4.
    EXPECT_EQ(reservation(r.id, u"PRINTED_COUNT"_s).toInt(), 2);
    // Nothing live to print: no job, no log.
    const qint64 logs = logCount();
    EXPECT_FALSE(yazdir.kioskYazdir({r.misafirler[2]}));
    EXPECT_EQ(cikti.isler.size(), 2);
    EXPECT_EQ(logCount(), logs);
}

TEST_F(YenidenYazdirTest, CardsOfABlacklistedHolderAreRefusedBeforeAnythingHappens)
{
    // Eleven digits, a 9 and the last ten of the millisecond clock, so that each run gets its own
    // number: 1712345678901 gives 92345678901.
    const QString tc = u"9"_s + QString::number(QDateTime::currentMSecsSinceEpoch()).right(10);
    Misafir kara;
    kara.tcNo = tc;
    kara.kartNo = u"KARA-"_s + tc;
    const Rezervasyon kart = rezervasyon({kara}, KartUrunu);
    bul->tKart2.ara(u"PNR ="_s + QuotedStr(kart.pnr));
    ASSERT_TRUE(bul->tKart2.odakVar());
    const qint64 logs = logCount();
    YenidenYazdir yazdir(state(), *bul, cikti);
    YenidenYazdir::Istek istek;
    istek.sayfa = KartBul::Liste::Kart;
    for (auto sablon : {YenidenYazdir::KartSablonu::Kart, YenidenYazdir::KartSablonu::KartVip}) {
        istek.kartSablonu = sablon;
        EXPECT_FALSE(yazdir.Yazdir(istek));
    }
    // One message for each of the two templates tried.
    EXPECT_EQ(
        prompt().messages, QStringList(2, tc + u" Nolu TC BLackList dedir. Kart Verilemez."_s));
    EXPECT_TRUE(cikti.isler.isEmpty());
    EXPECT_EQ(logCount(), logs);

    // A holder who is not blacklisted gets the card, with the print dialog, in every template.
    Misafir temiz;
    // Only the card number is built from tc; tcNo is left unset, so this holder does not carry the
    // blacklisted number.
    temiz.kartNo = u"TEMIZ-"_s + tc;
    const Rezervasyon diger = rezervasyon({temiz}, KartUrunu);
    // The finder and the request are reused: the search moves the focus to the new card, while
    // istek still points at the card list.
    bul->tKart2.ara(u"PNR ="_s + QuotedStr(diger.pnr));
    for (auto sablon : {YenidenYazdir::KartSablonu::Kart, YenidenYazdir::KartSablonu::KartBilet,
             YenidenYazdir::KartSablonu::KartVip}) {
        istek.kartSablonu = sablon;
        ASSERT_TRUE(yazdir.Yazdir(istek));
        EXPECT_TRUE(cikti.isler.last().diyalog);
        EXPECT_GE(cikti.isler.last().sayfa, 1);
        // A card print is logged under the holder's guest id, not under the PNR.
        EXPECT_EQ(log(u"KartYazdir"_s).last()[0], QString::number(diger.misafirler[0]));
    }
}

// A card whose holder row is disabled has nothing to print: the person is told so, and nothing
// is printed or logged.
TEST_F(YenidenYazdirTest, ACardWithNoLiveRowSaysSo)
{
    Misafir pasif;
    pasif.pasif = true;
    pasif.kartNo = u"PASIF-"_s + QString::number(QDateTime::currentMSecsSinceEpoch());
    const Rezervasyon kart = rezervasyon({pasif}, KartUrunu);
    bul->tKart2.ara(u"PNR ="_s + QuotedStr(kart.pnr));
    // The disabled card can still be focused, so Yazdir itself has to notice that no live row is
    // left to print.
    ASSERT_TRUE(bul->tKart2.odakVar());
    const qint64 logs = logCount();
    YenidenYazdir yazdir(state(), *bul, cikti);
    YenidenYazdir::Istek istek;
    istek.sayfa = KartBul::Liste::Kart;
    // Both the single card and the wider request must end the same way, hence two equal messages
    // below.
    for (const bool tekKart : {true, false}) {
        istek.tekKart = tekKart;
        EXPECT_FALSE(yazdir.Yazdir(istek));
    }
    EXPECT_EQ(prompt().messages, QStringList(2, YenidenYazdir::CanliKartYok));
    EXPECT_TRUE(cikti.isler.isEmpty());
    EXPECT_EQ(logCount(), logs);
}

} // namespace
