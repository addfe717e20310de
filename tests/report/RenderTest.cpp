/*
 * Renders templates from data to finished pages and checks the result at three levels: the texts
 * and items of the prepared pages, the PDF as other tools read it back, and the pixels of one
 * ticket. An engine takes a template, gets its data sources and variables, and prepare() then lays
 * out the bands; an unknown name or unusable data surfaces there as a ReportError, before a PDF is
 * written. The ticket and card templates give realistic output, and small templates built in code
 * isolate layout and barcode rules.
 */
#include "ReportSamples.h"
#include "report/PageList.h"
#include "report/PreparedReport.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportTable.h"
#include "report/ReportTemplate.h"
#include "support/PdfFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// NESK_SOURCE_DIR is a string literal fixed at compile time, so the image is read from, and
// rewritten in, the source tree whatever the working directory is.
QString goldenPath(const QString &name)
{
    return QStringLiteral(NESK_SOURCE_DIR) + u"/tests/report/golden/"_s + name;
}

// Texts of the memo items of one prepared page, in drawing order.
QStringList textsOf(const PreparedReport &report, int page)
{
    QStringList texts;
    for (const PreparedReport::Item &item : report.pages.at(page).items) {
        // Items without text are left out, so first() and last() on the result are real texts.
        if (!item.text.isEmpty())
            texts.append(item.text);
    }
    return texts;
}

// Template and engine are gone when this returns, and the golden image test even passes a
// temporary table. The prepared report is rendered afterwards, so it must own what it needs.
PreparedReport prepareTickets(const ReportTable &tickets)
{
    const ReportTemplate report = ReportTemplate::load(ReportSamples::templatePath(u"Bilet.Fr3"_s));
    ReportEngine engine(report);
    engine.setDataSource(u"frBilet"_s, &tickets);
    return engine.prepare();
}

TEST(TicketRenderTest, EveryTicketIsAPageOfTheExactTicketSizeWithItsTexts)
{
    const ReportTable tickets = ReportSamples::tickets(3);
    const PreparedReport prepared = prepareTickets(tickets);
    ASSERT_EQ(prepared.pageCount(), 3);
    EXPECT_FALSE(prepared.showPrintDialog);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"bilet.pdf"_s);
    prepared.writePdf(pdf);
    const QString info = PdfFiles::info(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+3"_s))) << info.toStdString();
    // 140 x 51 mm is 396.85 x 144.57 points, which Qt's PDF writer rounds to whole points; no
    // standard paper comes near it.
    EXPECT_TRUE(info.contains(u"Page size:       397 x 145 pts\n"_s)) << info.toStdString();

    // The template's Arial is drawn with Liberation Sans, made with its metrics, and with no
    // other font; the tests' own font set has no rule that would choose it.
    const QString fonts = PdfFiles::fonts(pdf);
    EXPECT_TRUE(fonts.contains(u"LiberationSans"_s)) << fonts.toStdString();
    // A row of the font listing gives both the type and the font name, so equal counts mean that
    // no TrueType row names another font.
    EXPECT_EQ(fonts.count(u"TrueType"_s), fonts.count(u"LiberationSans"_s)) << fonts.toStdString();

    const QString text = PdfFiles::text(pdf);
    // An empty text means the tool failed, which is reported here apart from wrong page content.
    ASSERT_FALSE(text.isEmpty()) << "pdftotext failed";
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString page = pages.at(i);
        EXPECT_TRUE(page.contains(u"PNR: K7Q2ZX"_s)) << page.toStdString();
        EXPECT_TRUE(
            page.contains(ReportSamples::guestName(i) + u' ' + ReportSamples::guestSurname(i)))
            << page.toStdString();
        EXPECT_TRUE(page.contains(u"30,00 TL"_s)) << page.toStdString();
        EXPECT_TRUE(page.contains(u"Geçerlilik: 31.12.2026"_s)) << page.toStdString();
        // The printed serial number counts from 1, so index 0 reads 1/3.
        EXPECT_TRUE(page.contains(u"Sıra No: %1/3"_s.arg(i + 1))) << page.toStdString();
    }
    // The QR code of the guest's UID is drawn from zint's modules.
    for (const PreparedReport::Item &item : prepared.pages.at(1).items) {
        // Only barcode items matter here. text() is the value that was encoded, and the number of
        // modules shows that a symbol was really built from it.
        if (item.barcode) {
            EXPECT_EQ(item.barcode->text(), u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s);
            EXPECT_GT(item.barcode->modules().size(), 100);
        }
    }
}

TEST(TicketRenderTest, MatchesTheGoldenImage)
{
    const PreparedReport prepared = prepareTickets(ReportSamples::tickets(1));
    // Both images are brought to the same pixel format, so a difference in storage does not count
    // as a difference in drawing.
    const QImage image = prepared.renderPage(0, 48).convertToFormat(QImage::Format_RGB32);
    const QString path = goldenPath(u"Bilet.png"_s);
    // Writing a new golden image ends in a skip, not a pass, because nothing was compared. The
    // variable only has to be set; its value is not looked at.
    if (qEnvironmentVariableIsSet("NESK_UPDATE_GOLDEN")) {
        image.save(path);
        GTEST_SKIP() << "golden image written to " << path.toStdString();
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    // Fatal because the loops below read both images with the same coordinates.
    ASSERT_EQ(image.size(), golden.size());
    // Anti-aliasing may differ a little between font and Qt builds; a moved or missing text
    // changes far more pixels than this.
    int different = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = golden.pixel(x, y);
            const int delta = qMax(qAbs(qGray(a) - qGray(b)), 0);
            // A pixel counts only when its grey value, from 0 to 255, is off by more than 96: 200
            // against 110 differs by 90 and still passes.
            if (delta > 96)
                ++different;
        }
    }
    // One percent of the area may differ, which would be 4000 pixels in an image of 1000 by 400.
    EXPECT_LE(different, image.width() * image.height() / 100) << different << " pixels differ";
}

TEST(CardRenderTest, FrontsThenBacksAndThePageListInterleavesThem)
{
    const ReportTable cards = ReportSamples::cards(3);
    const ReportTemplate report = ReportTemplate::load(ReportSamples::templatePath(u"Kart.Fr3"_s));
    ReportEngine engine(report);
    engine.setDataSource(u"frKart"_s, &cards);
    const PreparedReport prepared = engine.prepare();
    // Three cards give pages 0 to 2 as fronts and 3 to 5 as backs, so a card's back lies three
    // pages behind its front.
    ASSERT_EQ(prepared.pageCount(), 6);
    EXPECT_TRUE(textsOf(prepared, 0).contains(u"Ayşe Yılmaz"_s));
    EXPECT_TRUE(textsOf(prepared, 2).contains(u"Kart No: 0401000003"_s));
    EXPECT_TRUE(textsOf(prepared, 3).first().startsWith(u"KART KULLANIM KOŞULLARI"_s));
    // Counts the items that carry an image; the front of the second card must have exactly one.
    int photos = 0;
    for (const PreparedReport::Item &item : prepared.pages.at(1).items)
        photos += item.image.isNull() ? 0 : 1;
    EXPECT_EQ(photos, 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"kart.pdf"_s);
    // The list is one-based: 1,4,2,5,3,6 becomes the indices 0,3,1,4,2,5, which puts each back
    // directly after its front, as double-sided printing needs.
    prepared.writePdf(pdf, PageList::parse(u"1,4,2,5,3,6"_s, prepared.pageCount()));
    const QStringList pages = PdfFiles::text(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 6);
    EXPECT_TRUE(pages.at(0).contains(u"Kart No: 0401000001"_s));
    // The back repeats the card number of the front before it, and that proves the pairing.
    EXPECT_TRUE(pages.at(1).contains(u"KOŞULLARI"_s) && pages.at(1).contains(u"0401000001"_s));
    EXPECT_TRUE(pages.at(2).contains(u"Mehmet Kaya"_s));
    EXPECT_TRUE(pages.at(5).contains(u"KOŞULLARI"_s) && pages.at(5).contains(u"0401000003"_s));
}

// A small page with the bands the layout test needs. Quotes and angle brackets of the expressions
// are written as character references because they stand inside XML attributes. The title spells
// its variables USERNAME, NESKNO and neskno, which separates case-sensitive from case-insensitive
// matching. In the group footer the count brings its own format #n%d, which overrides the memo's
// two decimals, so it prints 2 and not 2,00.
QByteArray groupedTemplate()
{
    return uR"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
  <Datasets><item DataSetName="frSatis"/></Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="60" TopMargin="5" BottomMargin="5">
    <TfrxReportTitle Name="Title" Top="0" Height="20"><TfrxMemoView Name="mT" Width="300" Height="20" Text="Kasiyer [USERNAME] [NESKNO]|[neskno]"/></TfrxReportTitle>
    <TfrxPageHeader Name="PH" Top="20" Height="20" PrintOnFirstPage="False"><TfrxMemoView Name="mPH" Width="300" Height="20" Text="devam"/></TfrxPageHeader>
    <TfrxGroupHeader Name="GH" Top="40" Height="20" Condition="frSatis.&#34;TIP&#34;"><TfrxMemoView Name="mGH" Width="300" Height="20" Text="Tip [frSatis.&#34;TIP&#34;]"/></TfrxGroupHeader>
    <TfrxMasterData Name="MD" Top="60" Height="20" DataSetName="frSatis"><TfrxMemoView Name="mMD" Width="300" Height="20" Text="[Line#]. [frSatis.&#34;TUTAR&#34;]"/></TfrxMasterData>
    <TfrxGroupFooter Name="GF" Top="80" Height="20"><TfrxMemoView Name="mGF" Width="300" Height="20" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="Ara [SUM(&#60;frSatis.&#34;TUTAR&#34;&#62;, MD)] / [COUNT(MD) #n%d]"/></TfrxGroupFooter>
    <TfrxReportSummary Name="RS" Top="100" Height="20"><TfrxMemoView Name="mRS" Width="300" Height="20" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="Toplam [SUM(&#60;frSatis.&#34;TUTAR&#34;&#62;)] en çok [MAX(&#60;frSatis.&#34;TUTAR&#34;&#62;, MD)]"/></TfrxReportSummary>
    <TfrxPageFooter Name="PF" Top="140" Height="20"><TfrxMemoView Name="mPF" Width="300" Height="20" Text="Sayfa [Page#]/[TotalPages#]"/></TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>)"_s.toUtf8();
}

TEST(BandLayoutTest, GroupsAggregatesPageBreaksAndVariables)
{
    const ReportTemplate report = ReportTemplate::fromXml(groupedTemplate(), u"Gruplu.fr3"_s);
    // Rows of the same type stand next to each other because a group ends when its condition
    // changes from one row to the next; mixed rows would open a new group at each change.
    ReportTable sales({u"TIP"_s, u"TUTAR"_s});
    for (const auto &[type, amount] : {std::pair {u"Nakit"_s, 100.0}, {u"Nakit"_s, 50.5},
             {u"Kredi Kartı"_s, 1200.0}, {u"Kredi Kartı"_s, 30.0}, {u"Kredi Kartı"_s, 19.5}})
        sales.appendRow({type, amount});
    ReportEngine engine(report);
    engine.setDataSource(u"frSatis"_s, &sales);
    engine.setVariable(u"username"_s, u"Elif Çelik"_s, Qt::CaseInsensitive);
    // Case-sensitive, so it answers [neskno] but not [NESKNO], while the case-insensitive username
    // also answers [USERNAME].
    engine.setVariable(u"neskno"_s, u"12"_s, Qt::CaseSensitive);
    // The template does not declare NESKNO in any case, so the capital spelling is unknown.
    EXPECT_THROW(engine.prepare(), ReportError);

    // Declaring NESKNO makes the capital spelling known without touching neskno, which still
    // prints 12 after the bar.
    ReportTemplate declared = ReportTemplate::fromXml(
        groupedTemplate().replace(
            "<Datasets>", "<Variables><item Name=\"NESKNO\" Value=\"''\"/></Variables><Datasets>"),
        u"Gruplu.fr3"_s);
    ReportEngine declaredEngine(declared);
    declaredEngine.setDataSource(u"frSatis"_s, &sales);
    declaredEngine.setVariable(u"username"_s, u"Elif Çelik"_s, Qt::CaseInsensitive);
    declaredEngine.setVariable(u"neskno"_s, u"12"_s, Qt::CaseSensitive);
    const PreparedReport prepared = declaredEngine.prepare();

    // 60 mm less 10 mm of margins holds 188 px: title, then 20 px bands above the footer.
    ASSERT_EQ(prepared.pageCount(), 2);
    // Title, two group headers, five rows, two group footers and the summary make 11 bands or 220
    // px; with 20 px for the page footer that is more than 188, hence the second page.
    const QStringList first = textsOf(prepared, 0);
    const QStringList second = textsOf(prepared, 1);
    const QStringList all = first + second;
    EXPECT_EQ(first.first(), u"Kasiyer Elif Çelik |12"_s);
    EXPECT_FALSE(first.contains(u"devam"_s));
    // PrintOnFirstPage is False, so the page header appears on the second page only; on the first
    // the title is the opening text.
    EXPECT_EQ(second.first(), u"devam"_s);
    // The sums restart with each group: 100 + 50.5 = 150.5 over two rows, then 1200 + 30 + 19.5 =
    // 1249.5 over three.
    EXPECT_TRUE(all.contains(u"Ara 150,50 / 2"_s)) << all.join(u" | "_s).toStdString();
    EXPECT_TRUE(all.contains(u"Ara 1.249,50 / 3"_s)) << all.join(u" | "_s).toStdString();
    // The summary runs over the whole table, 150.5 + 1249.5 = 1400, so the restart at a new group
    // must not clear its totals.
    EXPECT_TRUE(all.contains(u"Toplam 1.400,00 en çok 1.200,00"_s))
        << all.join(u" | "_s).toStdString();
    // Line# counts on through the groups: the first card sale is row 3 of the table, not row 1 of
    // its group. Its memo has no format, so the amount prints without grouping.
    EXPECT_TRUE(all.contains(u"3. 1200"_s));
    // The first page already shows the total of 2, so TotalPages# can be settled only once the
    // layout has reached the end.
    EXPECT_EQ(first.last(), u"Sayfa 1/2"_s);
    EXPECT_EQ(second.last(), u"Sayfa 2/2"_s);
}

TEST(BandLayoutTest, UnknownFieldsAndMissingDatasetsNameTheObject)
{
    const ReportTemplate report = ReportTemplate::load(ReportSamples::templatePath(u"Bilet.Fr3"_s));
    ReportEngine missing(report);
    try {
        // No data source was set at all; the message has to name both the template and the dataset
        // it lacks.
        missing.prepare();
        FAIL() << "prepared without frBilet";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.text().contains(u"Bilet.Fr3"_s) && error.text().contains(u"frBilet"_s))
            << error.text().toStdString();
    }

    // The dataset now exists but has no URUNADI column, so the failure belongs to a single object,
    // and the message must give its name, its class and the missing field.
    ReportTable withoutPnr({u"AD"_s, u"SOYAD"_s});
    withoutPnr.appendRow({u"Ayşe"_s, u"Yılmaz"_s});
    ReportEngine engine(report);
    engine.setDataSource(u"frBilet"_s, &withoutPnr);
    try {
        engine.prepare();
        FAIL() << "prepared with missing fields";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.text().contains(u"Bilet.Fr3, mUrun (TfrxMemoView)"_s))
            << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(u"URUNADI"_s)) << error.text().toStdString();
    }
}

TEST(BandLayoutTest, DataABarcodeCannotHoldNamesTheBarcode)
{
    // EAN-13 holds digits only, so ABC cannot be encoded. The value comes from the row, which
    // means the template itself loads without complaint and the failure shows in prepare(), before
    // a page is drawn.
    ReportTable rows({u"KOD"_s});
    rows.appendRow({u"ABC"_s});
    const ReportTemplate report
        = ReportTemplate::fromXml(uR"(<TfrxReport><Datasets><item DataSetName="frX"/></Datasets>
            <TfrxReportPage Name="P" PaperWidth="50" PaperHeight="30">
            <TfrxMasterData Name="MD" Height="50" DataSetName="frX">
            <TfrxBarCodeView Name="bcEan" Width="100" Height="40" BarType="bcCodeEAN13" Expression="&#60;frX.&#34;KOD&#34;&#62;"/>
            </TfrxMasterData></TfrxReportPage></TfrxReport>)"_s.toUtf8(),
            u"Ean.fr3"_s);
    ReportEngine engine(report);
    engine.setDataSource(u"frX"_s, &rows);
    try {
        engine.prepare();
        FAIL() << "letters encoded as EAN-13";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.text().contains(u"Ean.fr3, bcEan (TfrxBarCodeView)"_s))
            << error.text().toStdString();
    }
}

} // namespace
