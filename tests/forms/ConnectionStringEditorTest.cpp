/*
 * Exercises the connection string editor through its named line edits, where the fields and the
 * full string must follow each other in both directions. The first test works on a plain editor
 * object and reads the string after each change. The second goes through the modal
 * PickConnectionString, so it queues its key strokes and button press with pressWhenOpen before
 * making the call.
 */
#include "app/ui/TFConnectionStringEditor.h"
#include "support/BoothFixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// It holds no User ID, so a user typed later must show up as a new key at the end.
const QString stored = u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                       "Initial Catalog=DIDA;Data Source=SRV\\PARK;Encrypt=yes"_s;

// Presses the button with the given text on the editor once it is open.
void pressWhenOpen(const QString &buttonText, const std::function<void(QWidget &)> &edit = {})
{
    // The timer is set before the modal call and fires in the dialog's event loop. Both arguments
    // are captured by value because this function has returned by then.
    QTimer::singleShot(0, [buttonText, edit] {
        auto *editor = qobject_cast<TFConnectionStringEditor *>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda, and no button is pressed.
        ASSERT_NE(editor, nullptr);
        if (edit)
            edit(*editor);
        saveScreenshot(*editor, u"connection-string-editor"_s);
        for (QPushButton *button : editor->findChildren<QPushButton *>())
            if (button->text() == buttonText)
                button->click();
    });
}

TEST(ConnectionStringEditor, AnEditedFieldKeepsEveryKeyTheEditorDoesNotShow)
{
    TFConnectionStringEditor editor;
    editor.setConnectionString(stored);
    EXPECT_EQ(editor.connectionString(), stored);
    EXPECT_EQ(editor.findChild<QLineEdit *>(u"txtSunucu"_s)->text(), u"SRV\\PARK"_s);
    QLineEdit *catalog = editor.findChild<QLineEdit *>(u"txtVeritabani"_s);
    // Without the selection the typed name would be added to DIDA instead of replacing it.
    catalog->selectAll();
    QTest::keyClicks(catalog, u"DIDA_TEST"_s);
    EXPECT_EQ(editor.connectionString(),
        u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
        "Initial Catalog=DIDA_TEST;Data Source=SRV\\PARK;Encrypt=yes"_s);

    // A key typed into the string itself stays when a field changes afterwards.
    QLineEdit *text = editor.findChild<QLineEdit *>(u"teConnStr"_s);
    text->selectAll();
    QTest::keyClicks(text, u"Provider=SQLOLEDB.1;Data Source=a;Application Name=Nesk"_s);
    EXPECT_EQ(editor.findChild<QLineEdit *>(u"txtSunucu"_s)->text(), u"a"_s);
    // The new string has no Initial Catalog, so the DIDA_TEST typed earlier must go from its
    // field.
    EXPECT_EQ(editor.findChild<QLineEdit *>(u"txtVeritabani"_s)->text(), QString());
    // Nothing is selected here, so the b joins the a already in the field and gives ab.
    QTest::keyClicks(editor.findChild<QLineEdit *>(u"txtSunucu"_s), u"b"_s);
    EXPECT_EQ(editor.connectionString(),
              u"Provider=SQLOLEDB.1;Data Source=ab;Application Name=Nesk"_s);
}

TEST(ConnectionStringEditor, IptalReturnsTheFieldsOwnTextTamamTheEditedOne)
{
    auto changeUser = [](QWidget &editor) {
        QTest::keyClicks(editor.findChild<QLineEdit *>(u"txtKullanici"_s), u"kasa"_s);
    };
    pressWhenOpen(u"İptal"_s, changeUser);
    EXPECT_EQ(TFConnectionStringEditor::PickConnectionString(nullptr, stored), stored);
    // The second part has no equals sign. Cancelling must still hand back this exact text,
    // although a user name was typed in between.
    const QString unreadable = u"Provider=SQLOLEDB.1;garbage"_s;
    pressWhenOpen(u"İptal"_s, changeUser);
    EXPECT_EQ(TFConnectionStringEditor::PickConnectionString(nullptr, unreadable), unreadable);

    pressWhenOpen(u"Tamam"_s, changeUser);
    EXPECT_EQ(TFConnectionStringEditor::PickConnectionString(nullptr, stored),
        stored + u";User ID=kasa"_s);
}

} // namespace
