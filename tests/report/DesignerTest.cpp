/*
 * Exercises the report designer on a private copy of the ticket template, first through the model
 * alone and then through the windows. Property edits go to the object currently selected in the
 * model, are checked before they take hold, and reach the file only with save(); the tests
 * therefore reload the file to compare. The designer window passes mouse and table input on to its
 * model and reports refusals through the prompt. The preview part works on an already prepared
 * report and needs no model.
 */
#include "ReportSamples.h"
#include "report/ReportDesignModel.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ui/ReportDesignCanvas.h"
#include "report/ui/ReportDesignerWindow.h"
#include "report/ui/ReportPreviewWindow.h"
#include "support/BoothFixture.h"
#include "support/PdfFiles.h"
#include "support/ScriptedPrompt.h"

#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A copy of the shipped ticket template that the designer may write to.
class DesignerTest : public ::testing::Test
{
protected:
    // A failed copy is a fatal failure here, and GoogleTest then does not run the test body, so no
    // test works on a missing file.
    void SetUp() override
    {
        path = dir.filePath(u"Bilet.Fr3"_s);
        ASSERT_TRUE(QFile::copy(ReportSamples::templatePath(u"Bilet.Fr3"_s), path));
    }

    // Static so that its address can be handed to ReportDesignerWindow as a plain function.
    static PreparedReport prepareTickets(const ReportTemplate &report)
    {
        // The engine gets only a pointer to the table; as a static it is built once and outlives
        // each engine made here.
        static const ReportTable tickets = ReportSamples::tickets(3);
        ReportEngine engine(report);
        engine.setDataSource(u"frBilet"_s, &tickets);
        return engine.prepare();
    }

    // Reads the first page only and keeps empty texts, so callers look for a text with contains()
    // rather than by position.
    static QStringList texts(const PreparedReport &report)
    {
        QStringList list;
        for (const PreparedReport::Item &item : report.pages.first().items)
            list.append(item.text);
        return list;
    }

    // Removes the folder, with whatever the test wrote into it, when the fixture is destroyed.
    QTemporaryDir dir;
    QString path;
    ScriptedPrompt prompt;
};

TEST_F(DesignerTest, ACaptionChangeAMoveAndANewFieldAreSavedToTheSameFile)
{
    ReportDesignModel model(ReportTemplate::load(path));
    model.select(u"mPNR"_s);
    model.setProperty(u"Text"_s, u"Rezervasyon: [frBilet.\"ISLEMONYAKODU\"]"_s);
    model.setGeometry(u"mPNR"_s, model.geometry(u"mPNR"_s).translated(5, -3));
    // Read back from the model instead of computed, so the saved numbers are compared with what
    // the model really holds.
    const QRectF moved = model.geometry(u"mPNR"_s);
    const QString added
        = model.addObject(ReportDesignModel::NewObject::Memo, u"MasterData1"_s, QPointF(240, 102));
    // No select() is needed before this: addObject() leaves the new memo selected, so the text
    // goes there and not to mPNR.
    model.setProperty(u"Text"_s, u"Kurum: [frBilet.\"KURUMADI\"]"_s);
    model.select(u"mSiraNo"_s);
    model.deleteSelection();
    EXPECT_TRUE(model.isModified());
    model.save();
    EXPECT_FALSE(model.isModified());

    ReportTemplate saved = ReportTemplate::load(path);
    EXPECT_EQ(saved.findObject(u"mPNR"_s)->number(u"Left"_s), moved.left());
    EXPECT_EQ(saved.findObject(u"mPNR"_s)->number(u"Top"_s), moved.top());
    EXPECT_EQ(added, u"Memo1"_s);
    EXPECT_NE(saved.findObject(added), nullptr);
    EXPECT_EQ(saved.findObject(u"mSiraNo"_s), nullptr);
    // Printing the reloaded file shows that both field expressions survived the save and still
    // find their data.
    const QStringList printed = texts(prepareTickets(saved));
    EXPECT_TRUE(printed.contains(u"Rezervasyon: K7Q2ZX"_s));
    EXPECT_TRUE(printed.contains(u"Kurum: Kavrupol Gişe"_s));
}

TEST_F(DesignerTest, AnEditTheTemplateCannotTakeIsRefusedAndUndone)
{
    ReportDesignModel model(ReportTemplate::load(path));
    model.select(u"mFiyat"_s);
    // Each edit fails for its own reason: an operator without a right operand, a dataset the
    // template does not know, a height that is no number, an unreadable number format, and a name
    // another object already has.
    const struct
    {
        const char16_t *attribute;
        const char16_t *value;
    } refused[] = {{u"Text", u"[frBilet.\"FIYATI\" +]"}, {u"Text", u"[frSepet.\"TUTAR\"]"},
        {u"Font.Height", u"büyük"}, {u"DisplayFormat.FormatStr", u"%2.2z"}, {u"Name", u"mPNR"}};
    for (const auto &edit : refused) {
        EXPECT_THROW(
            model.setProperty(QString::fromUtf16(edit.attribute), QString::fromUtf16(edit.value)),
            ReportError)
            << QString::fromUtf16(edit.value).toStdString();
    }
    // Comparing the whole tree with a fresh load catches a trace left by a refused edit, also
    // outside mFiyat.
    EXPECT_EQ(model.report().root(), ReportTemplate::load(path).root());
    EXPECT_FALSE(model.isModified());
}

TEST_F(DesignerTest, TheWindowSelectsAndDragsAnObjectAndListsItsProperties)
{
    ReportDesignerWindow window(ReportTemplate::load(path), prompt, &DesignerTest::prepareTickets);
    window.show();
    ReportDesignCanvas *canvas = window.canvas();
    const QRectF before = window.model().geometry(u"mPNR"_s);
    // Geometry is relative to the band, so the band's origin is added first and the sum is then
    // scaled to canvas pixels.
    const QPointF centre
        = (before.center() + canvas->bandOrigin(u"MasterData1"_s)) * ReportDesignCanvas::Zoom;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(window.model().selection(), u"mPNR"_s);
    QTableWidget *table = window.propertyTable();
    ASSERT_GT(table->rowCount(), 5);
    EXPECT_EQ(table->item(0, 0)->text(), u"Name"_s);
    EXPECT_EQ(table->item(0, 1)->text(), u"mPNR"_s);

    QTest::mousePress(canvas, Qt::LeftButton, {}, centre.toPoint());
    // A move event names no button as the one that changed, but it must list the left one as held
    // down; that is what makes it a drag and not a hover.
    QMouseEvent move(QEvent::MouseMove, centre + QPointF(30, 15),
        canvas->mapToGlobal(centre + QPointF(30, 15)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, (centre + QPointF(30, 15)).toPoint());
    const QRectF after = window.model().geometry(u"mPNR"_s);
    // The mouse moved in canvas pixels, so the object moves by that distance divided by Zoom. One
    // unit of tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(after.left() - before.left(), 30 / ReportDesignCanvas::Zoom, 1);
    EXPECT_NEAR(after.top() - before.top(), 15 / ReportDesignCanvas::Zoom, 1);

    // Editing a value in the list changes the template; a wrong value is refused with a message.
    for (int row = 0; row < table->rowCount(); ++row) {
        // The text lacks its closing bracket. The refusal must end in exactly one prompt message,
        // not in an exception leaving setText().
        if (table->item(row, 0)->text() == u"Text")
            table->item(row, 1)->setText(u"PNR [frBilet.\"ISLEMONYAKODU\""_s);
    }
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().contains(u"Bilet.Fr3, mPNR (TfrxMemoView)"_s))
        << prompt.messages.first().toStdString();
    saveScreenshot(window, u"ReportDesignerWindow"_s);
}

TEST_F(DesignerTest, ThePreviewPagesThroughTheReport)
{
    ReportPreviewWindow window(prepareTickets(ReportTemplate::load(path)), prompt);
    window.show();
    auto *label = window.findChild<QLabel *>(u"lblSayfa"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().trimmed(), u"1 / 3"_s);
    // showPage() counts from 0 while the label counts from 1, so page 2 reads as 3 / 3.
    window.showPage(2);
    EXPECT_EQ(label->text().trimmed(), u"3 / 3"_s);
    // Page 7 does not exist; the window stays on the last page.
    window.showPage(7);
    EXPECT_EQ(window.currentPage(), 2);
    window.setZoom(1.5);
    window.showPage(0);
    saveScreenshot(window, u"ReportPreviewWindow"_s);

    // The file name has to be queued before saveAsPdf() asks for it. It has no suffix, and the
    // file is expected with .pdf added.
    prompt.files.enqueue(dir.filePath(u"onizleme"_s));
    // Zero-based and in printing order: the third ticket comes first, then the first one.
    window.setPrintPages({2, 0});
    window.saveAsPdf();
    // A form feed ends each page in the extracted text, so splitting there gives one text per
    // page.
    const QStringList pages
        = PdfFiles::text(dir.filePath(u"onizleme.pdf"_s)).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.at(0).contains(u"Sıra No: 3/3"_s));
    EXPECT_TRUE(pages.at(1).contains(u"Sıra No: 1/3"_s));
}

} // namespace
