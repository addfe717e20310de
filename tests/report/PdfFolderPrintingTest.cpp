/*
 * Covers the last step of printing: turning a prepared report into a PDF in a folder, and deciding
 * which printer a job belongs to. Given a folder, print() writes one new file there for a report
 * that has pages, with the chosen zero-based pages in the given order. The printer choice is a
 * plain decision over names and is tested without real printers; the last test shows which name
 * the ticket template passes into that decision.
 */
#include "ReportSamples.h"
#include "report/PrinterChoice.h"
#include "report/ReportEngine.h"
#include "report/ReportTemplate.h"
#include "report/ui/ReportPrinting.h"
#include "support/PdfFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PdfFolderPrintingTest, EachJobIsANewFileWithThePagesInTheOrderGiven)
{
    const ReportTable tickets = ReportSamples::tickets(3);
    const ReportTemplate report = ReportTemplate::load(ReportSamples::templatePath(u"Bilet.Fr3"_s));
    ReportEngine engine(report);
    engine.setDataSource(u"frBilet"_s, &tickets);
    const PreparedReport prepared = engine.prepare();

    QTemporaryDir dir;
    // Neither level of this folder exists yet, so print() has to create the whole path.
    const QString folder = dir.filePath(u"yazici/bilet"_s);
    ASSERT_TRUE(ReportPrinting::print(prepared, {2, 0}, true, nullptr, folder));
    const QStringList files = QDir(folder).entryList({u"*.pdf"_s}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = QDir(folder).filePath(files[0]);
    // The blanks must match the column layout of the PDF tool's output exactly.
    EXPECT_TRUE(PdfFiles::info(path).contains(u"Pages:           2"_s));
    const QStringList pages = PdfFiles::text(path).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    // Indices 2 and 0 were asked for, so the third guest comes before the first.
    EXPECT_TRUE(pages[0].contains(ReportSamples::guestName(2))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(ReportSamples::guestName(0))) << pages[1].toStdString();

    // These jobs can fall within the same second, so a file name built from the time in seconds
    // alone would lose files.
    const QString quick = dir.filePath(u"ardarda"_s);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ReportPrinting::print(prepared, {}, false, nullptr, quick));
    EXPECT_EQ(QDir(quick).entryList({u"*.pdf"_s}, QDir::Files).size(), 3)
        << "no job overwrites another";
}

TEST(PdfFolderPrintingTest, AReportWithoutPagesIsNotCountedAsPrinted)
{
    PreparedReport empty;
    empty.title = u"Bilet"_s;
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"bos"_s);
    // Nothing to print gives false, which lets a caller tell it from a finished job; no file may
    // be left behind either.
    EXPECT_FALSE(ReportPrinting::print(empty, {}, false, nullptr, folder));
    EXPECT_TRUE(QDir(folder).entryList({u"*.pdf"_s}, QDir::Files).isEmpty());
}

TEST(PrinterChoiceTest, TheTemplatesPrinterWhenInstalledElseTheDefault)
{
    const QStringList installed {u"Boca BIDI FGL 26/46 200 DPI"_s, u"Ofis"_s};
    // The template's printer is matched without regard to case, but the result takes the installed
    // spelling. Default and an empty name both express no wish, so the reason mentions only the
    // system's printer. A wish that cannot be met is named in the reason, and with no system
    // default either the printer stays empty.
    const struct
    {
        QString templatePrinter;
        QString systemDefault;
        QString printer;
        QString reason;
    } cases[] = {
        {u"Boca BIDI FGL 26/46 200 DPI"_s, u"Ofis"_s, u"Boca BIDI FGL 26/46 200 DPI"_s,
            u"şablonun yazıcısı \"Boca BIDI FGL 26/46 200 DPI\""_s},
        {u"boca bidi fgl 26/46 200 dpi"_s, u"Ofis"_s, u"Boca BIDI FGL 26/46 200 DPI"_s,
            u"şablonun yazıcısı \"Boca BIDI FGL 26/46 200 DPI\""_s},
        {u"Kart Yazıcısı"_s, u"Ofis"_s, u"Ofis"_s,
            u"şablonun yazıcısı \"Kart Yazıcısı\" bu bilgisayarda yok; varsayılan yazıcı \"Ofis\""_s},
        {u"Default"_s, u"Ofis"_s, u"Ofis"_s, u"varsayılan yazıcı \"Ofis\""_s},
        {{}, u"Ofis"_s, u"Ofis"_s, u"varsayılan yazıcı \"Ofis\""_s},
        {u"Kart Yazıcısı"_s, {}, {},
            u"şablonun yazıcısı \"Kart Yazıcısı\" bu bilgisayarda yok; varsayılan yazıcı tanımlı değil"_s},
    };
    for (const auto &c : cases) {
        const PrinterChoice::Choice choice
            = PrinterChoice::choose(c.templatePrinter, installed, c.systemDefault);
        EXPECT_EQ(choice.printer, c.printer) << c.templatePrinter.toStdString();
        EXPECT_EQ(choice.reason, c.reason) << c.templatePrinter.toStdString();
    }
}

TEST(PdfFolderPrintingTest, TheTemplatesPrinterIsReadFromItsPrintOptions)
{
    const ReportTable tickets = ReportSamples::tickets(1);
    const ReportTemplate report = ReportTemplate::load(ReportSamples::templatePath(u"Bilet.Fr3"_s));
    ReportEngine engine(report);
    engine.setDataSource(u"frBilet"_s, &tickets);
    // PrinterChoice treats this name as no particular printer, so for tickets it would pick the
    // system default.
    EXPECT_EQ(engine.prepare().printerName, u"Default"_s);
}
