/*
 * Checks the main form's frame, menu and status bar, and the captions of the login and connection
 * windows, against a booth joined to the test databases. The configuration is written before a
 * form is constructed, because its values show up in the finished form. Tests that need the other
 * windows call createWindows before asking the form for them. The standby test changes the shared
 * read connection after construction and expects the form to follow.
 */
#include "app/ui/TFDbBaglantiOlustur.h"
#include "app/ui/TFGiris.h"
#include "app/ui/TMainForm.h"
#include "data/ReadConnection.h"
#include "support/BoothFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        booth.connectToTestDatabases();
        // The frame test finds this number again in the company label, as #12.
        booth.writeConfig(u"Sistem"_s, u"NeskNo"_s, u"12"_s);
    }
    BoothFixture booth;
};

TEST_F(MainFormTest, TheFrameHasItsSizeCaptionsAndMenu)
{
    TMainForm form(booth.state());
    // A form that asks to terminate is not fit for the steps below, so the test ends here instead
    // of creating windows on it.
    ASSERT_FALSE(form.terminateRequested());
    form.createWindows();
    EXPECT_EQ(form.size(), QSize(1024, 772));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.windowTitle(), u"Zentrivo Park Otomasyonu  (Kavrupol)"_s);
    EXPECT_EQ(form.findChild<QLabel *>(u"lblFirmaIsim"_s)->text(), u"Zentrivo Nesk #12"_s);
    EXPECT_EQ(form.findChild<QPushButton *>(u"btnKapat"_s)->text(), u"Kapat"_s);
    auto *pc = form.findChild<QTabWidget *>(u"pc"_s);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->currentWidget()->objectName(), u"shtSatis"_s);

    // One row per menu action, in menu order. A new, removed or moved action needs the same change
    // here, because the rows are matched by position.
    const struct
    {
        QString text;
        QString shortcut;
        bool visible;
        bool enabled;
    } items[] = {
        {u"Gider Pusulası"_s, u"Ctrl+G"_s, true, true},
        {u"Kasa Kapat"_s, u"Ctrl+T"_s, true, true},
        {u"Kasa Raporu"_s, u"Ctrl+K"_s, true, true},
        {u"Analizler"_s, u"Ctrl+Z"_s, true, true},
        {u"Admin Satışları"_s, {}, false, false}, // hidden, so Qt disables it too
        {u"Raporlar"_s, u"Ctrl+R"_s, true, true},
        {{}, {}, true, true}, // separator
        {u"Kasa Raporu Tasarla"_s, {}, true, true},
        {u"Yazarkasa Bağlan"_s, u"Ctrl+L"_s, true, true},
        {u"SMS"_s, {}, false, false},
        {u"Kiosk"_s, {}, false, false},
        {u"Bilet Toplu Değişiklik"_s, {}, true, true},
    };
    const QList<QAction *> actions = form.popIslem()->actions();
    // Equal sizes must be certain before the loop, which uses the action's index to read the
    // table.
    ASSERT_EQ(actions.size(), std::size(items));
    for (int i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->text(), items[i].text);
        EXPECT_EQ(actions[i]->shortcut().toString(), items[i].shortcut) << items[i].text.toStdString();
        EXPECT_EQ(actions[i]->isVisible(), items[i].visible) << items[i].text.toStdString();
        EXPECT_EQ(actions[i]->isEnabled(), items[i].enabled) << items[i].text.toStdString();
    }
    saveScreenshot(form, u"main-window"_s);
}

TEST_F(MainFormTest, FormBasligi2GivesATitleBarAndOtherValuesDoNot)
{
    // The value counts as text, not as a number: 02 equals 2 in value but must still leave the
    // window frameless.
    const struct
    {
        QString value;
        bool titleBar;
    } cases[] = {{u"2"_s, true}, {u"02"_s, false}, {u"0"_s, false}};
    for (const auto &c : cases) {
        // Each case gets its own booth, so a value written for one cannot reach the next, and the
        // fixture's booth stays without this setting.
        BoothFixture other;
        other.connectToTestDatabases();
        other.writeConfig(u"Sistem"_s, u"NeskNo"_s, u"12"_s);
        other.writeConfig(u"Sistem"_s, u"Form Basligi"_s, c.value);
        TMainForm form(other.state());
        // A missing frameless flag stands for a title bar, hence the negation.
        EXPECT_EQ(!form.windowFlags().testFlag(Qt::FramelessWindowHint), c.titleBar)
            << c.value.toStdString();
        // The title bar must not change the form's own size, which does not include the window
        // frame.
        EXPECT_EQ(form.size(), QSize(1024, 772));
    }
}

TEST_F(MainFormTest, TheLoginAndConnectionWindowsCarryTheirNamesAndCaptions)
{
    TMainForm form(booth.state());
    form.createWindows();
    TFGiris *giris = form.FGiris();
    giris->show();
    EXPECT_EQ(giris->windowTitle(), u"Zentrivo Park Otomasyonu Giriş"_s);
    EXPECT_EQ(giris->findChild<QLineEdit *>(u"txtKullanici"_s)->placeholderText(), u"Kullanıcı Adı"_s);
    auto *parola = giris->findChild<QLineEdit *>(u"txtParola"_s);
    EXPECT_EQ(parola->placeholderText(), u"Parola"_s);
    EXPECT_EQ(parola->echoMode(), QLineEdit::Password);
    EXPECT_EQ(giris->findChild<QPushButton *>(u"btnGiris"_s)->text(), u"Giriş"_s);
    EXPECT_EQ(giris->findChild<QPushButton *>(u"btnIptal"_s)->text(), u"İptal"_s);
    EXPECT_TRUE(giris->findChild<QLabel *>(u"lblVers"_s)->text().startsWith(u"Nesk v"_s));
    auto *action = giris->findChild<QAction *>(u"ADbBaglantisi"_s);
    EXPECT_EQ(action->shortcut().toString(), u"Ctrl+Alt+C"_s);
    saveScreenshot(*giris, u"login"_s);

    // This dialog needs only the configuration, so it is built directly and not taken from the
    // main form.
    TFDbBaglantiOlustur dialog(booth.state().config);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Bağlantı Tanımla"_s);
    EXPECT_EQ(dialog.findChild<QPushButton *>(u"btnTanimla"_s)->text(), u"Orv Conn Str Tanımla"_s);
    EXPECT_EQ(dialog.findChild<QPushButton *>(u"btnKaydet"_s)->text(), u"Kaydet"_s);
    // The password must appear as eight asterisks and not in plain text.
    EXPECT_TRUE(dialog.findChild<QLineEdit *>(u"teConnStr"_s)->text().contains(u"Password=********"_s));
    saveScreenshot(dialog, u"connection-dialog"_s);
}

} // namespace

// Lists and reports read from a standby when Database.ini names one; the status bar says
// where they read, in the warning colour when the primary stands in for it.
TEST_F(MainFormTest, TheStatusBarSaysWhereListsReadWhenAStandbyIsNamed)
{
    TMainForm form(booth.state());
    ASSERT_FALSE(form.terminateRequested());
    auto *panel = form.findChild<QLabel *>(u"sbOkuma"_s);
    ASSERT_NE(panel, nullptr);
    // isVisibleTo tells whether the panel would show together with the form, which this test does
    // not put on screen itself.
    EXPECT_FALSE(panel->isVisibleTo(&form)) << "no standby named";

    ReadConnection &read = booth.state().connections.read;
    // The standby is named as port 1 on the local machine, where no database is expected to
    // answer, so the attempt fails without needing another server.
    read.configure(u"Provider=PostgreSQL;Data Source=127.0.0.1,1;Initial Catalog=nesk;"
                   "User ID=nesk;Password=x"_s,
        ReadConnection::DefaultMaxLagSeconds);
    // Choosing finds the standby unreachable and falls back to the primary. The panel is read
    // straight afterwards with no event processing in between, so the update has to happen during
    // this call.
    read.choose();
    EXPECT_TRUE(panel->isVisibleTo(&form));
    EXPECT_EQ(panel->text(), u"Raporlar ana sunucudan okunuyor: yedek sunucuya ulaşılamıyor."_s);
    // Only the presence of a style is checked, so the warning colour itself can change without
    // breaking the test.
    EXPECT_NE(panel->styleSheet(), QString());
    saveScreenshot(form, u"main-window-standby-unreachable"_s);
}
