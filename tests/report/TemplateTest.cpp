/*
 * Checks how ReportTemplate reads, writes and rejects template XML. The shipped templates are
 * loaded, saved and loaded again, and must come back equal. The other tests mostly build a small
 * template around one band, placing into it the view or attribute under test, and pass it to
 * fromXml. They then look at the object tree, the list of unsupported parts or the text of the
 * ReportError.
 */
#include "ReportSamples.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The parameter is the file name of a shipped template, relative to the folder that ReportSamples
// gives.
class ShippedTemplateTest : public ::testing::TestWithParam<const char16_t *>
{
};

TEST_P(ShippedTemplateTest, LoadsWithoutUnsupportedPartsAndSurvivesARoundTrip)
{
    const ReportTemplate loaded
        = ReportTemplate::load(ReportSamples::templatePath(QString::fromUtf16(GetParam())));
    EXPECT_TRUE(loaded.unsupported().isEmpty()) << loaded.unsupported().join(u"; "_s).toStdString();

    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.fr3"_s);
    loaded.save(copy);
    const ReportTemplate reloaded = ReportTemplate::load(copy);
    // The trees are compared as well as the XML: equal XML alone would not show that reading the
    // saved copy gives the same objects.
    EXPECT_EQ(reloaded.root(), loaded.root());
    EXPECT_EQ(reloaded.toXml(), loaded.toXml());
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedTemplateTest,
    ::testing::Values(
        u"Bilet.Fr3", u"Kart.Fr3", u"KartBilet.fr3", u"KartVIP.fr3", u"KasaDovizli.fr3"));

// Wraps the views in one page with one master data band bound to frBilet. bandExtra is pasted
// inside the band's opening tag right after a closing quote, so it has to start with a space, as
// in ` Stretched="True"`. The views become the band's children.
QByteArray ticketTemplate(const QString &bandExtra, const QString &views)
{
    return (uR"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="5.1.5" ScriptText.Text="begin&#13;&#10;end.">
  <Datasets><item DataSet="frBilet" DataSetName="frBilet"/></Datasets>
  <Variables><item Name=" Nesk"/><item Name="neskno" Value="''"/></Variables>
  <TfrxReportPage Name="Page1" PaperWidth="140" PaperHeight="51" Orientation="poLandscape">
    <TfrxMasterData Name="MasterData1" Top="0" Height="190" DataSet="frBilet" DataSetName="frBilet")"_s
        + bandExtra + u">"_s + views + u"</TfrxMasterData></TfrxReportPage></TfrxReport>"_s)
        .toUtf8();
}

TEST(TemplateReadTest, KeepsTextWithLineBreaksQuotesAndTurkishLetters)
{
    // An XML reader turns a raw line break inside an attribute into a space, so this text survives
    // only if toXml writes the breaks as character references. The quotes, the ampersand and the
    // angle bracket need escaping too.
    const QString text = u"Satır 1\r\nİkinci \"satır\" & <son> 'ğüşıöç'"_s;
    ReportTemplate report = ReportTemplate::fromXml(
        ticketTemplate(
            {}, u"<TfrxMemoView Name=\"Memo1\" Left=\"1\" Top=\"2\" Width=\"30\" Height=\"4\"/>"_s),
        u"Deneme.fr3"_s);
    report.findObject(u"Memo1"_s)->setAttribute(u"Text"_s, text);
    const ReportTemplate reread = ReportTemplate::fromXml(report.toXml(), u"Deneme.fr3"_s);
    // The page is the last child of the root, after Datasets and Variables. Its first child is the
    // band, and the band's first child is the memo.
    EXPECT_EQ(
        reread.root().children.last().children.first().children.first().attribute(u"Text"_s), text);
}

TEST(TemplateReadTest, ReportsWhatItDoesNotSupportByName)
{
    // The replacement puts a statement into the otherwise empty begin and end block, which makes
    // the script count as unsupported. The plain block is not expected to be reported.
    const ReportTemplate report = ReportTemplate::fromXml(
        ticketTemplate(u" Stretched=\"True\""_s,
            uR"(<TfrxMemoView Name="Memo1" Left="1" Top="1" Width="50" Height="20" StretchMode="smActualHeight" Text="x"/>
                           <TfrxChartView Name="Chart1" Left="1" Top="1" Width="50" Height="20"/>
                           <TfrxMemoView Name="Memo2" Left="1" Top="1" Width="50" Height="20" Text="y"><Highlight Color="255"/></TfrxMemoView>)"_s)
            .replace("begin&#13;&#10;end.", "begin ShowMessage('x'); end."),
        u"Deneme.fr3"_s);
    // Compared as a list, so the order counts too: root, band, then the views as they stand in the
    // XML. The Highlight element has no name of its own and appears by its tag alone.
    const QStringList expected {u"TfrxReport: a script (ScriptText)"_s,
        u"MasterData1 (TfrxMasterData): attribute Stretched"_s,
        u"Memo1 (TfrxMemoView): attribute StretchMode"_s, u"Chart1 (TfrxChartView)"_s,
        u"Highlight"_s};
    EXPECT_EQ(report.unsupported(), expected);
    // Kept, so that a save by the designer loses nothing.
    EXPECT_TRUE(report.toXml().contains("TfrxChartView"));
    EXPECT_TRUE(report.toXml().contains("StretchMode=\"smActualHeight\""));
}

// One faulty template and the pieces of text that must all occur in its error, in any order.
// Matching pieces leaves the rest of the wording free.
struct FaultCase
{
    const char *name;
    QByteArray xml;
    QStringList expectedFragments;
};

TEST(TemplateReadTest, AFaultyTemplateIsNamedWithFileAndObject)
{
    // Puts the faulty attribute on a memo called mFiyat, the name the errors are then searched
    // for.
    const auto memo = [](const QString &attributes) {
        return ticketTemplate({},
            u"<TfrxMemoView Name=\"mFiyat\" Left=\"1\" Top=\"1\" Width=\"9\" Height=\"9\" "_s
                + attributes + u"/>"_s);
    };
    // Quotes inside an expression are written as &#34; so that they do not end the attribute.
    // After the XML is read the expression contains ordinary quotes.
    const FaultCase cases[] = {
        {"not well formed", "<TfrxReport><TfrxReportPage Name=\"P\"></TfrxReport>",
            {u"Bozuk.fr3"_s, u"line 1"_s}},
        {"not a template", "<html/>", {u"Bozuk.fr3"_s, u"TfrxReport"_s}},
        {"expression", memo(u"Text=\"[frBilet.&#34;FIYATI&#34; * ]\""_s),
            {u"Bozuk.fr3"_s, u"mFiyat (TfrxMemoView)"_s, u"does not parse"_s}},
        {"unknown dataset", memo(u"Text=\"[frSepet.&#34;TUTAR&#34;]\""_s),
            {u"Bozuk.fr3"_s, u"mFiyat"_s, u"frSepet"_s}},
        {"number", memo(u"Font.Height=\"on iki\""_s), {u"mFiyat"_s, u"Font.Height"_s}},
        {"enumeration", memo(u"HAlign=\"haMiddle\""_s), {u"mFiyat"_s, u"haMiddle"_s}},
        {"format", memo(u"DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2x\""_s),
            {u"mFiyat"_s, u"%2.2x"_s}},
        {"barcode type",
            ticketTemplate(
                {}, u"<TfrxBarCodeView Name=\"bc\" BarType=\"bcCodeMSI\" Expression=\"1\"/>"_s),
            {u"bc (TfrxBarCodeView)"_s, u"bcCodeMSI"_s}},
    };
    for (const FaultCase &c : cases) {
        try {
            // The XML comes from memory; the path only serves to name the template in the error.
            ReportTemplate::fromXml(c.xml, u"/şablonlar/Bozuk.fr3"_s);
            // ADD_FAILURE lets the loop go on, so one template that loads does not hide the
            // results of the cases after it.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const ReportError &error) {
            for (const QString &fragment : c.expectedFragments)
                EXPECT_TRUE(error.text().contains(fragment))
                    << c.name << ": " << error.text().toStdString();
        }
    }
}

TEST(TemplateReadTest, AMissingTemplateIsReportedWithItsName)
{
    try {
        ReportTemplate::load(u"/yok/NeskFr3/Bilet.Fr3"_s);
        FAIL() << "loaded";
    } catch (const ReportError &error) {
        // The whole path is expected here, not just the file name.
        EXPECT_TRUE(error.text().contains(u"/yok/NeskFr3/Bilet.Fr3"_s))
            << error.text().toStdString();
    }
}

} // namespace
