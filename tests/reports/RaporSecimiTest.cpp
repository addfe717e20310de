/*
 * Drives the report chooser and its window against template files that each test puts into the
 * booth's own FR3 folder. What the chooser previews or sends to the designer lands in a capturing
 * output, so a test reads the result from two lists instead of a screen. The user level in the
 * shared state decides what is allowed, and tests change it before they build the chooser or the
 * window. The captured lists keep growing, so a test that counts previews over several calls
 * empties them in between.
 */
#include "ReportsFixture.h"

#include "data/NeskError.h"
#include "report/ReportError.h"
#include "reports/RaporSecimi.h"
#include "reports/ui/TFRaporSec2.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString Shipped = QStringLiteral(NESK_SOURCE_DIR "/templates/FR3/");

class RaporSecimiTest : public ReportsFixture
{
protected:
    // QFile::copy creates no directories, so the folder has to exist before the first install().
    void SetUp() override
    {
        ReportsFixture::SetUp();
        QDir().mkpath(folder());
    }
    QString folder() const { return booth.appFolder() + u"FR3/"_s; }
    // QFile::copy refuses to overwrite, so a name can be installed once per test. The ASSERT
    // leaves just this helper: the failure is recorded, but the calling test runs on.
    void install(const QString &shipped, const QString &as)
    {
        ASSERT_TRUE(QFile::copy(Shipped + shipped, folder() + as));
    }

    CapturedOutput output;
};

// Both files are copies of one template, so the name alone can make the difference. The limit is
// inclusive: 9Yonetim is refused at 8 and shown at 9, while Genel, which starts with no digit, is
// already shown at 1.
TEST_F(RaporSecimiTest, TheFirstDigitOfTheNameIsTheLevelAReportNeeds)
{
    install(u"1 Gunluk Satis - Urun.fr3"_s, u"9Yonetim.fr3"_s);
    install(u"1 Gunluk Satis - Urun.fr3"_s, u"Genel.fr3"_s);
    const struct
    {
        QString file;
        int level;
        bool shown;
    } cases[] = {
        {u"9Yonetim.fr3"_s, 8, false},
        {u"9Yonetim.fr3"_s, 9, true},
        {u"Genel.fr3"_s, 1, true},
    };
    for (const auto &c : cases) {
        state().FAdminLevel = c.level;
        output.previewed.clear();
        RaporSecimi secim(state(), output);
        if (c.shown) {
            EXPECT_NO_THROW(secim.Goster(c.file)) << c.file.toStdString();
            EXPECT_EQ(output.previewed.size(), 1) << c.file.toStdString();
        } else {
            // Caught by hand rather than with EXPECT_THROW because the message is compared too;
            // ADD_FAILURE covers the path where nothing is thrown.
            try {
                secim.Goster(c.file);
                ADD_FAILURE() << "shown at level " << c.level;
            } catch (const NeskError &e) {
                EXPECT_EQ(e.text(), u"Yetki Seviyeniz Bu Raporu Almak İçin Yeterli Değildir"_s);
            }
            EXPECT_TRUE(output.previewed.isEmpty());
        }
    }
    // No file chosen: nothing happens.
    RaporSecimi secim(state(), output);
    output.previewed.clear();
    secim.Goster({});
    EXPECT_TRUE(output.previewed.isEmpty());
}

// Q1 rises from 30 to 300, Q2 keeps its longer 900 and Q3, which names no time-out, gets 300. Q4
// stays at 30 because the raise applies to the ADO queries and not to the UniDAC one.
TEST_F(RaporSecimiTest, DataPageQueriesRunWithAtLeastThreeHundredSeconds)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<TfrxReport Version="5.1.5">
  <TfrxDataPage Name="Data">
    <TfrxADOQuery Name="Q1" CommandTimeout="30" SQL.Text="SELECT 1 AS A"/>
    <TfrxADOQuery Name="Q2" CommandTimeout="900" SQL.Text="SELECT 1 AS A"/>
    <TfrxADOQuery Name="Q3" SQL.Text="SELECT 1 AS A"/>
    <TfrxUniDACQuery Name="Q4" CommandTimeout="30" SQL.Text="SELECT 1 AS A"/>
  </TfrxDataPage>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297"/>
</TfrxReport>
)";
    ReportTemplate report = ReportTemplate::fromXml(xml, u"Sure.fr3"_s);
    RaporSecimi::zamanAsimlariniYukselt(report);
    QList<double> timeouts;
    for (const ReportNode *query : report.queries())
        timeouts << query->number(u"CommandTimeout"_s, -1);
    EXPECT_EQ(timeouts, (QList<double> {300, 900, 300, 30}));

    // A report whose first page is not its data page keeps its time-outs.
    QByteArray later = xml;
    // The old page must go before the new one is put in: both have the same text, so the other
    // order would delete the two of them. The pattern has to match the XML above exactly, as
    // replace() silently changes nothing otherwise.
    later.replace("<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\"/>", "");
    later.replace("<TfrxDataPage",
        "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" "
        "PaperHeight=\"297\"/>\n  <TfrxDataPage");
    ReportTemplate other = ReportTemplate::fromXml(later, u"Sonra.fr3"_s);
    RaporSecimi::zamanAsimlariniYukselt(other);
    EXPECT_EQ(other.queries().first()->number(u"CommandTimeout"_s, -1), 30);
}

// The name has no leading digit, so the level check lets it through and the refusal comes from
// reading the content.
TEST_F(RaporSecimiTest, AFileThatIsNoTemplateIsRefusedByName)
{
    QFile file(folder() + u"Notlar.fr3"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Bu bir rapor degil");
    file.close();
    RaporSecimi secim(state(), output);
    try {
        secim.Goster(u"Notlar.fr3"_s);
        ADD_FAILURE() << "a text file was shown";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.text().contains(u"Notlar.fr3"_s)) << e.text().toStdString();
    }
    EXPECT_TRUE(output.previewed.isEmpty());
}

// The shipped templates run on the demo park and add up to what the view holds for today.
TEST_F(RaporSecimiTest, TheShippedReportsAddUpTodaysSales)
{
    const double today = scalar(u"SELECT COALESCE(SUM(Tutar), 0) FROM VW_TOUR_SALES_TOTAL "
                                u"WHERE PORTALID = 282 AND SatisTarihi = CURRENT_DATE"_s)
                             .toDouble();
    ASSERT_GT(today, 0) << "the demo park has no sales today";
    const QStringList shipped = QDir(Shipped).entryList(QDir::Files);
    // A fixed count keeps the loops below from passing on an empty folder.
    ASSERT_EQ(shipped.size(), 3);
    for (const QString &name : shipped)
        install(name, name);
    RaporSecimi secim(state(), output);
    // entryList sorts by name, so this pins the chooser's order as well as its content.
    EXPECT_EQ(secim.dosyalar(), shipped);
    for (const QString &name : shipped) {
        output.previewed.clear();
        ASSERT_NO_THROW(secim.Goster(name)) << name.toStdString();
        ASSERT_EQ(output.previewed.size(), 1);
        QStringList texts;
        for (const auto &page : output.previewed.first().pages) {
            for (const auto &item : page.items)
                texts << item.text;
        }
        // One item's whole text must equal the sum as the default locale writes it with two
        // decimals; in a Turkish locale 1234.5 would have to read 1.234,50.
        EXPECT_TRUE(texts.contains(QLocale().toString(today, 'f', 2)))
            << name.toStdString() << ": " << texts.join(u" | "_s).toStdString();
    }
}

// The list holds all three reports even at level 0; the level governs just the buttons. Design is
// pinned as hidden at 1 and visible at 8, with the levels between left open.
TEST_F(RaporSecimiTest, TheWindowShowsTheButtonsOfTheLevel)
{
    for (const QString &name : QDir(Shipped).entryList(QDir::Files))
        install(name, name);
    const struct
    {
        int level;
        bool show, design, create;
    } cases[] = {{0, false, false, false}, {1, true, false, false}, {8, true, true, false},
        {9, true, true, true}};
    for (const auto &c : cases) {
        state().FAdminLevel = c.level;
        TFRaporSec2 window(state(), output);
        window.hazirla();
        // A child of a window that is not shown reports isVisible() as false, so without this call
        // every expected true would fail.
        window.show();
        EXPECT_EQ(window.windowTitle(), u"Raporlar"_s);
        EXPECT_EQ(window.findChild<QListWidget *>(u"lstRaporlar"_s)->count(), 3);
        auto *show = window.findChild<QPushButton *>(u"btnGoster"_s);
        auto *design = window.findChild<QPushButton *>(u"btnTasarla"_s);
        auto *create = window.findChild<QPushButton *>(u"btnOlustur"_s);
        EXPECT_EQ(show->text(), u"&Raporu Göster"_s);
        EXPECT_EQ(design->text(), u"Raporu &Tasarla"_s);
        EXPECT_EQ(create->text(), u"Rapor &Oluştur"_s);
        EXPECT_EQ(show->isVisible(), c.show) << c.level;
        EXPECT_EQ(design->isVisible(), c.design) << c.level;
        EXPECT_EQ(create->isVisible(), c.create) << c.level;
        if (c.level == 9)
            saveScreenshot(window, u"reports-chooser"_s);
    }
}

TEST_F(RaporSecimiTest, ANewReportIsMadeInTheFolderAndListed)
{
    RaporSecimi secim(state(), output);
    // Stands in for the file dialog. The name is returned without an extension, yet the list must
    // show it with .fr3. Comparing as QDir ignores the trailing slash of folder().
    secim.dosyaSec = [&](const QString &where, const QString &) -> std::optional<QString> {
        EXPECT_EQ(QDir(where), QDir(folder()));
        return folder() + u"Yeni Rapor"_s;
    };
    ASSERT_TRUE(secim.Olustur());
    ASSERT_EQ(output.designed.size(), 1);
    EXPECT_TRUE(secim.dosyalar().contains(u"Yeni Rapor.fr3"_s));
    // An empty optional is a cancelled dialog: Olustur() returns false and the designer is not
    // opened a second time.
    secim.dosyaSec = [](const QString &, const QString &) { return std::optional<QString>(); };
    EXPECT_FALSE(secim.Olustur());
    EXPECT_EQ(output.designed.size(), 1);
}

} // namespace
