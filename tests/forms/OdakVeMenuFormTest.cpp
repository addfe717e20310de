#include "SaleWindowFixture.h"
#include "app/ui/TFGiris.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The main window shown for real (it must be able to hold the focus), and another window that
// takes the focus the way a window manager may while a dialog is up.
class OdakVeMenuFormTest : public SaleWindowFixture
{
protected:
    void SetUp() override
    {
        openWindow();
        ASSERT_FALSE(HasFatalFailure());
        form->setAttribute(Qt::WA_DontShowOnScreen, false);
        baska.setWindowTitle(u"başka pencere"_s);
        baska.resize(200, 100);
        // Every modal dialog that comes up: its class is noted, the other window takes the
        // focus, and the dialog is closed; the login logs the cashier in.
        QObject::connect(&kapatici, &QTimer::timeout, &baska, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Waiting for the focus below runs this timer again.
            if (!dialog || kapatiliyor)
                return;
            kapatiliyor = true;
            const auto bitti = qScopeGuard([this] { kapatiliyor = false; });
            acilanlar << QString::fromLatin1(dialog->metaObject()->className());
            baska.show();
            baska.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&baska));
            if (dialog == form->FGiris()) {
                dialog->findChild<QLineEdit *>(u"txtKullanici"_s)
                    ->setText(u"seviye1@kavrupol.demo"_s);
                dialog->findChild<QLineEdit *>(u"txtParola"_s)->setText(u"Kavrupol-1"_s);
                dialog->findChild<QPushButton *>(u"btnGiris"_s)->click();
            } else {
                dialog->reject();
            }
        });
        kapatici.start(20);
    }

    QAction *menuItem(const QString &text)
    {
        for (QAction *action : form->popIslem()->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // A short-cut as the cashier presses it on the main window.
    void press(QKeyCombination keys)
    {
        QTest::keyClick(form.get(), keys.key(), keys.keyboardModifiers());
        QApplication::processEvents();
    }

    QWidget baska;
    QTimer kapatici;
    QStringList acilanlar;
    bool kapatiliyor = false;
};

TEST_F(OdakVeMenuFormTest, AfterTheStartAndEachDialogTheShortCutsWorkAtOnce)
{
    baska.show();
    baska.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&baska));
    // The start-up: the login, then the sale.
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return acilanlar.contains(u"TFGiris"_s); }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }))
        << "the window did not take the focus after the login";
    EXPECT_FALSE(form->FGiris()->isVisible());
    // Each dialog is left with the focus somewhere else; the next short-cut still opens its
    // window.
    const struct
    {
        QKeyCombination keys;
        QString dialog;
    } steps[] = {{Qt::CTRL | Qt::Key_T, u"TFKasaKapama"_s},
        {Qt::CTRL | Qt::Key_R, u"TFRaporSec2"_s}, {Qt::CTRL | Qt::Key_T, u"TFKasaKapama"_s}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.dialog.toStdString());
        acilanlar.clear();
        press(step.keys);
        EXPECT_EQ(acilanlar, QStringList {step.dialog});
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activeWindow(), form.get());
    }
}

TEST_F(OdakVeMenuFormTest, TheAdminSalesListIsOnTheMenuOfLevelTen)
{
    const struct
    {
        int level;
        bool shown;
    } cases[] = {{1, false}, {9, false}, {10, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        booth.state().FAdminLevel = c.level;
        form->satisBaslat();
        QAction *item = menuItem(u"Admin Satışları"_s);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isVisible(), c.shown);
        EXPECT_EQ(item->isEnabled(), c.shown);
        if (!c.shown)
            continue;
        acilanlar.clear();
        item->trigger();
        EXPECT_EQ(acilanlar, QStringList {u"TFSatisListesi"_s});
        EXPECT_TRUE(booth.prompt.messages.isEmpty())
            << booth.prompt.messages.join(u'\n').toStdString();
    }
    // Level 10 still: the window is not shown, which would log the cashier in again.
    form->popIslem()->popup(QPoint(600, 300));
    QApplication::processEvents();
    saveScreenshot(*form->popIslem(), u"main-menu-level10"_s);
    form->popIslem()->hide();
}

} // namespace
