/*
 * Presses the buttons of the register window and of its cashier dialog, with a simulator process
 * playing the register. Widgets are found by object name, and results are read from the status
 * label, the log box, the scripted prompt and the simulator's list of operations. Most tests
 * connect first, since a report needs a connection. The Z report opens a modal dialog, so its
 * answer has to be queued before the button is pressed.
 */
#include "SimulatorProcess.h"

#include "booth/TYazarKasa.h"
#include "fiscal/ui/TFKasaBilgi.h"
#include "fiscal/ui/TFKasiyerBaglan.h"
#include "support/ScriptedPrompt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class KasaBilgiFormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // The simulator has to be running before the window is built, because the settings take
        // its port. A fatal failure here makes GoogleTest skip the test body, so no test runs with
        // a null window.
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        window = std::make_unique<TFKasaBilgi>(
            yk, YazarKasaAyarlari {u"127.0.0.1"_s, sim.port(), u"T1"_s, 1, u"1234"_s}, prompt);
    }

    template<class T>
    T *child(const char *name) const
    {
        // Gives null when no child has this name and type; the tests that check the controls
        // assert on that before using the pointer.
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    // QPushButton::click() runs the connected slots before it returns, so the next line of a test
    // can already read the result. On a disabled button it does nothing.
    void click(const char *button) { child<QPushButton>(button)->click(); }

    // Answers the cashier dialog once it is up, the way the person would.
    void answerCashierDialog(std::function<void(TFKasiyerBaglan &)> answer)
    {
        // A zero timer fires once an event loop runs, and here that is the dialog's own modal
        // loop. Call this before the click that opens the dialog: the click does not return until
        // the dialog is closed, so an answer queued after it would come too late. The window is
        // the timer's context, so a pending answer is dropped if the window is destroyed.
        QTimer::singleShot(0, window.get(), [this, answer] {
            TFKasiyerBaglan &dialog = window->kasiyerBaglan();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.isModal());
            answer(dialog);
        });
    }

    // With NESK_SCREENSHOT_DIR set, the window is written there as a PNG to be looked at.
    static void screenshot(QWidget &widget, const QString &name)
    {
        const QString dir = qEnvironmentVariable("NESK_SCREENSHOT_DIR");
        // The widget is rendered even when no directory is set, so every run checks that it can be
        // drawn. The ASSERT below leaves only this helper, not the calling test.
        const QImage image = widget.grab().toImage();
        ASSERT_FALSE(image.isNull());
        if (!dir.isEmpty()) {
            EXPECT_TRUE(image.save(QDir(dir).filePath(name)));
        }
    }

    // Cashier 1 matches the window's settings; cashier 7 is the one typed into the dialog. The
    // window is declared last and so destroyed first, while the register and the prompt it uses
    // still exist.
    SimulatorProcess sim {{u"--cashier"_s, u"1:1234"_s, u"--cashier"_s, u"7:9999"_s}};
    TYazarKasa yk {1500ms};
    ScriptedPrompt prompt;
    std::unique_ptr<TFKasaBilgi> window;
};

} // namespace

TEST_F(KasaBilgiFormsTest, RegisterWindowHasItsControls)
{
    const struct
    {
        const char *name;
        QString caption;
    } buttons[] = {
        {"btnBaglantiKontrol", u"Bağlantı Kontrol"_s},
        {"btnBaglan", u"Bağlan"_s},
        {"btnKasiyerBaglan", u"Kasiyer Bağlan"_s},
        {"btnXRaporu", u"X Raporu"_s},
        {"btnZRaporu", u"Z Raporu"_s},
        {"btnKapat", u"Kapat"_s},
    };
    for (const auto &b : buttons) {
        const QPushButton *button = child<QPushButton>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), b.caption) << b.name;
        EXPECT_TRUE(button->isEnabled()) << b.name;
    }
    const QLabel *lbl = child<QLabel>("lblKasaBilgi");
    ASSERT_NE(lbl, nullptr);
    // Compared with the application's font rather than a fixed size, so it holds on any desktop.
    // Qt gives -1 for a font sized in pixels, so the label's font has to be set in points.
    EXPECT_GT(lbl->font().pointSize(), QApplication::font().pointSize());
    const QPlainTextEdit *mm = child<QPlainTextEdit>("mm");
    ASSERT_NE(mm, nullptr);
    EXPECT_TRUE(mm->isReadOnly());
    EXPECT_TRUE(window->windowTitle().isEmpty());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(window->isModal());

    window->show();
    const QImage log = child<QPlainTextEdit>("mm")->viewport()->grab().toImage();
    // The log is still empty at this point, so the pixel shows the background and not a letter.
    EXPECT_EQ(log.pixelColor(10, 10), QColor(Qt::black));
}

TEST_F(KasaBilgiFormsTest, CashierDialogHasItsControls)
{
    // The window hands out its dialog without opening it, so the controls can be checked outside a
    // modal loop.
    TFKasiyerBaglan &dialog = window->kasiyerBaglan();
    EXPECT_EQ(dialog.windowTitle(), u"Kasiyer Bağlan"_s);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QStringList labels;
    // The labels are looked up by their text, so their order and object names are free to change.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(u"Kasiyer Kodu :"_s)) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(u"Şifresi :"_s));
    const auto *txtKasiyer = dialog.findChild<QLineEdit *>(u"txtKasiyer"_s);
    const auto *txtSifre = dialog.findChild<QLineEdit *>(u"txtSifre"_s);
    ASSERT_NE(txtKasiyer, nullptr);
    ASSERT_NE(txtSifre, nullptr);
    EXPECT_EQ(txtKasiyer->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(txtSifre->echoMode(), QLineEdit::Password);
    for (const auto &[name, caption] :
        {std::pair {u"btnTamam"_s, u"Tamam"_s}, std::pair {u"btnIptal"_s, u"İptal"_s}}) {
        const auto *button = dialog.findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        EXPECT_EQ(button->text(), caption);
        EXPECT_TRUE(button->isEnabled());
    }
}

TEST_F(KasaBilgiFormsTest, RegisterWindowIsCentredOnTheMainWindow)
{
    // Declared before its child window on purpose: locals are destroyed in reverse order, so the
    // child leaves its parent first. The other way round, the parent would delete an object that
    // lives on the stack.
    QWidget main;
    main.setGeometry(100, 80, 1024, 772);
    main.show();
    // Empty settings are enough, as nothing here connects to the register.
    TFKasaBilgi centred(yk, {}, prompt, &main);
    centred.show();
    const QPoint offset = centred.frameGeometry().center() - main.frameGeometry().center();
    // The length is |dx| + |dy|, so a window one pixel off on both axes still passes. That leaves
    // room for the rounding of integer centres.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(KasaBilgiFormsTest, ButtonsWriteTheStatusLineAndTheLog)
{
    window->show();
    click("btnBaglan");
    // The label keeps the last step that was begun, not its outcome; the outcome goes to the log.
    EXPECT_EQ(child<QLabel>("lblKasaBilgi")->text(), u"Bağlantı kuruluyor..."_s);
    click("btnBaglantiKontrol");
    const QStringList lines = child<QPlainTextEdit>("mm")->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"Yazarkasaya bağlanıldı."_s));
    EXPECT_EQ(lines[1], u"Bağlı"_s);
    // The X report logs the cashier in first, and a login replaces the log. The two lines checked
    // above are therefore gone, and the text starts with the login.
    click("btnXRaporu");
    EXPECT_EQ(child<QLabel>("lblKasaBilgi")->text(), u"Kasiyer bağlanıyor."_s);
    EXPECT_TRUE(child<QPlainTextEdit>("mm")->toPlainText().startsWith(
        u"Kasiyer 1 giriş yaptı.\nX Raporu alındı."_s));
    screenshot(*window, u"TFKasaBilgi.png"_s);
    click("btnKapat");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(KasaBilgiFormsTest, BaglantiKontrolWithTheSimulatorDownAppendsBagliDegil)
{
    sim.stop();
    window->show();
    click("btnBaglantiKontrol");
    // A failed check is an ordinary answer in the log, not an error shown to the person.
    EXPECT_EQ(child<QPlainTextEdit>("mm")->toPlainText(), u"Bağlı değil"_s);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(KasaBilgiFormsTest, CancelledCashierDialogSendsNothing)
{
    window->show();
    click("btnBaglan");
    // Both fields get a valid login before the cancel, so only the cancel can be what holds the
    // report back.
    answerCashierDialog([](TFKasiyerBaglan &dialog) {
        dialog.findChild<QLineEdit *>(u"txtKasiyer"_s)->setText(u"7"_s);
        dialog.findChild<QLineEdit *>(u"txtSifre"_s)->setText(u"9999"_s);
        dialog.findChild<QPushButton *>(u"btnIptal"_s)->click();
    });
    click("btnZRaporu");
    // Only the connection reached the register: neither a login nor a report followed it.
    EXPECT_EQ(sim.operations(), QStringList {u"Baglan"_s});
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(KasaBilgiFormsTest, AcceptedCashierDialogTakesTheZReport)
{
    window->show();
    click("btnBaglan");
    answerCashierDialog([](TFKasiyerBaglan &dialog) {
        dialog.findChild<QLineEdit *>(u"txtKasiyer"_s)->setText(u"7"_s);
        dialog.findChild<QLineEdit *>(u"txtSifre"_s)->setText(u"9999"_s);
        screenshot(dialog, u"TFKasiyerBaglan.png"_s);
        dialog.findChild<QPushButton *>(u"btnTamam"_s)->click();
    });
    click("btnZRaporu");
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
    // The first login is the typed cashier 7, the second puts the configured cashier back after
    // the report.
    EXPECT_EQ(sim.operations(),
        QStringList({u"Baglan"_s, u"KasiyerGiris"_s, u"ZRaporu"_s, u"KasiyerGiris"_s}));
    // The report is the journal's last entry although a login came after it, so logins are listed
    // in operations() but not in the journal.
    EXPECT_EQ(sim.journal().last().value(u"tur"_s).toString(), u"ZRaporu"_s);
    // The typed password does not wait in the dialog for the next person.
    EXPECT_TRUE(window->kasiyerBaglan().sifre().isEmpty());
}

TEST_F(KasaBilgiFormsTest, ReceiptStepsWrittenWhileHiddenShowWhenTheWindowOpens)
{
    ASSERT_FALSE(window->isVisible());
    // The steps are run on the window's own KasaBilgi, without a button and before the window is
    // ever shown.
    KasaBilgi &kasa = window->kasaBilgi();
    ASSERT_TRUE(kasa.YazarkasaBaglan());
    kasa.KasiyerBaglan();
    window->show();
    // The login has replaced the line written by the connection, so one line is left.
    EXPECT_EQ(child<QPlainTextEdit>("mm")->toPlainText(), u"Kasiyer 1 giriş yaptı."_s);
    EXPECT_EQ(child<QLabel>("lblKasaBilgi")->text(), u"Kasiyer bağlanıyor."_s);
}
