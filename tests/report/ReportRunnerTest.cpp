/*
 * Runs ReportRunner against templates written into a temporary folder and against the shipped
 * ones. A test gives the runner a folder, sets what the template needs, such as the user, the
 * booth or a prompt, and then asks for a template by file name. The checks look at the texts of
 * the prepared page, the path that was found, the text of the error or the messages the scripted
 * prompt collected.
 */
#include "report/ReportRunner.h"
#include "ReportSamples.h"
#include "report/ReportError.h"
#include "support/ScriptedPrompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the first page only and keeps the order of its items, so the report must have at least one
// page.
QStringList texts(const PreparedReport &report)
{
    QStringList list;
    for (const PreparedReport::Item &item : report.pages.first().items)
        list.append(item.text);
    return list;
}

// One memo per spelling of the program's variables; the template declares the capital ones
// itself, as a template may.
TEST(ReportRunnerTest, AnswersTheFourVariablesWithTheirLetterCaseRules)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"Degiskenler.fr3"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        uR"(<TfrxReport><Variables><item Name="NESKNO" Value="'yok'"/><item Name="PORTALID" Value="'yok'"/></Variables>
        <TfrxReportPage Name="P" PaperWidth="100" PaperHeight="50"><TfrxReportTitle Name="T" Height="100">
        <TfrxMemoView Name="m1" Width="200" Height="20" Text="[username]|[USERNAME]|[UserName]"/>
        <TfrxMemoView Name="m2" Width="200" Height="20" Text="[userid]|[USERID]"/>
        <TfrxMemoView Name="m3" Width="200" Height="20" Text="[neskno]|[NESKNO]"/>
        <TfrxMemoView Name="m4" Width="200" Height="20" Text="[portalid]|[PORTALID]"/>
        </TfrxReportTitle></TfrxReportPage></TfrxReport>)"_s.toUtf8());
    file.close();

    ReportRunner runner(dir.path());
    runner.setUser(u"Elif Çelik"_s, 6);
    runner.setBooth(u"12"_s, u"282"_s);
    // The file on disk is Degiskenler.fr3, so this load also depends on the lookup that ignores
    // letter case.
    const PreparedReport prepared = runner.prepare(runner.load(u"degiskenler.FR3"_s));
    // In m3 the small neskno gives the booth's 12 while the capital NESKNO gives the template's
    // own 'yok', hence "12|yok". The user variables have no such rival in the template, so their
    // spellings agree.
    EXPECT_EQ(texts(prepared),
        (QStringList {u"Elif Çelik|Elif Çelik|Elif Çelik"_s, u"6|6"_s, u"12|yok"_s, u"282|yok"_s}));
}

TEST(ReportRunnerTest, FindsATemplateWhateverTheLetterCaseOfItsName)
{
    ReportRunner runner(ReportSamples::templatesFolder());
    EXPECT_EQ(runner.templatePath(u"KartVip.fr3"_s), ReportSamples::templatePath(u"KartVIP.fr3"_s));
    EXPECT_EQ(runner.templatePath(u"Kart.fr3"_s), ReportSamples::templatePath(u"Kart.Fr3"_s));
    try {
        runner.load(u"Yok.fr3"_s);
        // FAIL ends the test here, so a load that does not throw cannot pass unnoticed.
        FAIL() << "loaded";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.text().contains(u"Yok.fr3"_s)) << error.text().toStdString();
    }
}

TEST(ReportRunnerTest, TellsThePersonOnceAboutUnsupportedParts)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"Grafik.fr3"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<TfrxReport><TfrxReportPage Name="P" PaperWidth="100" PaperHeight="50">
        <TfrxReportTitle Name="T" Height="100"><TfrxChartView Name="Chart1"/></TfrxReportTitle>
        </TfrxReportPage></TfrxReport>)");
    file.close();
    ScriptedPrompt prompt;
    ReportRunner runner(dir.path());
    runner.setPrompt(&prompt);
    runner.load(u"Grafik.fr3"_s);
    runner.load(u"Grafik.fr3"_s);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().contains(u"Grafik.fr3"_s));
    EXPECT_TRUE(prompt.messages.first().contains(u"Chart1 (TfrxChartView)"_s));
}

} // namespace
