/*
 * Clicks the close and info buttons of a main form built on a configured test booth, and reads the
 * recorded questions and messages.
 */
#include "app/ui/TMainForm.h"
#include "support/BoothFixture.h"

#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MainFormButtons, KapatAsksBeforeClosingAndInfoShowsTheMacAddress)
{
    BoothFixture booth;
    booth.connectToTestDatabases();
    booth.writeConfig(u"Sistem"_s, u"NeskNo"_s, u"12"_s);
    TMainForm form(booth.state());
    // Drops what construction may have reported, so the count of 1 below belongs to the info
    // click.
    booth.prompt.messages.clear();

    // The refusal keeps the form open for the next click.
    booth.prompt.answers.enqueue(false);
    form.findChild<QPushButton *>(u"btnKapat"_s)->click();
    EXPECT_EQ(booth.prompt.questions, QStringList{u"Programdan Kapatılsın mı??"_s});

    form.findChild<QToolButton *>(u"btnInfo"_s)->click();
    ASSERT_EQ(booth.prompt.messages.size(), 1);
    EXPECT_TRUE(booth.prompt.messages[0].startsWith(u"System MAC-ADDRESS : "_s));
    // The 17 characters fit six pairs of digits with five separators: 12 + 5.
    EXPECT_EQ(booth.prompt.messages[0].size(), QStringLiteral("System MAC-ADDRESS : ").size() + 17);
}
