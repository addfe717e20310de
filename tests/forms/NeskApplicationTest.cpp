#include "app/ui/NeskApplication.h"
#include "data/DbError.h"
#include "support/ScriptedPrompt.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The test binaries run on the program's application object; while a case runs, what
// escapes goes to its scripted person.
class NeskApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override { application()->setPrompt(&prompt); }
    void TearDown() override { application()->setPrompt(nullptr); }
    static NeskApplication *application() { return qobject_cast<NeskApplication *>(qApp); }

    ScriptedPrompt prompt;
};

struct Escape
{
    const char *road;
    // Makes `fail` run the way a slot of that road runs.
    std::function<void(QPushButton &, const std::function<void()> &fail)> provoke;
};

// An error that leaves a slot, however the slot was reached, is shown to the person by its text
// and the program goes on: the same road works again afterwards.
TEST_F(NeskApplicationTest, AnErrorLeavingASlotIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(application(), nullptr);
    const Escape escapes[] = {
        {"click",
            [](QPushButton &button, const std::function<void()> &fail) {
                QObject::connect(&button, &QPushButton::clicked, &button, fail);
                QTest::mouseClick(&button, Qt::LeftButton);
            }},
        {"timer",
            [](QPushButton &button, const std::function<void()> &fail) {
                QTimer::singleShot(0, &button, fail);
                QTest::qWait(50);
            }},
        {"queued call",
            [](QPushButton &button, const std::function<void()> &fail) {
                QMetaObject::invokeMethod(&button, fail, Qt::QueuedConnection);
                QCoreApplication::processEvents();
            }},
    };
    const std::pair<QString, std::function<void()>> errors[] = {
        {u"Bağlantı koptu: server closed the connection"_s,
            [] {
                throw DbError(
                    u"Bağlantı koptu: server closed the connection"_s, DbError::Kind::Connection);
            }},
        {u"std::bad_alloc"_s, [] { throw std::bad_alloc(); }},
        {u"Bilinmeyen bir hata oluştu."_s, [] { throw 42; }},
    };
    for (const Escape &escape : escapes) {
        for (const auto &[text, fail] : errors) {
            SCOPED_TRACE(escape.road);
            SCOPED_TRACE(text.toStdString());
            prompt.messages.clear();
            QPushButton button(u"Hesapla"_s);
            button.show();
            escape.provoke(button, fail);
            EXPECT_EQ(prompt.messages, QStringList {text});
        }
    }
}

} // namespace
