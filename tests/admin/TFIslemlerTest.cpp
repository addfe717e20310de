/*
 * Drives the operations window through its widgets, as a person would, and checks what comes out
 * in those widgets, in the recorded prompts and in the database. Each test has its own window on
 * the level-9 fixture: a call such as KaraListe or Kampanya opens one job's page, then the test
 * fills fields and clicks buttons. Answers and files the person would choose are queued in
 * booth.prompt before the click that asks for them. Widgets are found by object name, so a renamed
 * one breaks these tests while the code still compiles.
 */
#include "AdminFixture.h"

#include "admin/KampanyaKoduAktarimi.h"
#include "admin/ui/TFIslemler.h"
#include "data/NeskError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

class TFIslemlerTest : public AdminFixture
{
protected:
    // Finds a widget by object name and type anywhere below the form. A fatal assertion cannot
    // stand in a function that returns a value, so a missing widget is reported by name and the
    // null pointer still goes back to the caller.
    template<typename T>
    T *child(const char *name)
    {
        T *found = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList gorunenSekmeler()
    {
        auto *pc = child<QTabWidget>("pcIslemler");
        QStringList list;
        // Hidden pages stay in the tab widget and are part of count(), so each index is asked
        // whether it shows.
        for (int i = 0; i < pc->count(); ++i) {
            if (pc->isTabVisible(i))
                list << pc->tabText(i);
        }
        return list;
    }

    // Built together with the fixture, before SetUp runs, so state() must be usable as soon as the
    // base constructor is done.
    TFIslemler form {state()};
};

// Every job shows its own page alone, under its caption; the window has no title bar and
// shows the caption itself.
TEST_F(TFIslemlerTest, EachJobShowsItsPageAloneUnderItsCaption)
{
    const qint64 guest
        = scalar(u"INSERT INTO HOTEL_GUEST (PORTALID, NAME, SURNAME) VALUES (282, 'Ayşe',"
                 " 'Yılmaz') RETURNING ID"_s)
              .toLongLong();
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.windowTitle(), u"Form Adı"_s);
    // The order of the cases matters, as they share one form. TabSec changes the page but not the
    // caption, so the second case still expects "Kara Liste" left by the first.
    const struct
    {
        const char *name;
        std::function<void()> open;
        QString caption;
        QString tab;
    } cases[] = {
        {"kara-liste", [&] { ASSERT_TRUE(form.KaraListe(guest)); }, u"Kara Liste"_s,
            u"Kara Liste"_s},
        {"iade", [&] { form.TabSec(TFIslemler::Sekme::Iade); }, u"Kara Liste"_s, u"İade"_s},
        {"kampanya", [&] { form.Kampanya(); }, u"Kampanya Alt Kod Ekle"_s, u"Kampanya Kodları"_s},
        {"sms", [&] { form.Sms(); }, u"SMS Gönder"_s, u"SMS"_s},
    };
    form.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_EQ(child<QLabel>("lblBaslik")->text(), c.caption);
        EXPECT_EQ(gorunenSekmeler(), QStringList {c.tab});
        EXPECT_EQ(child<QTabWidget>("pcIslemler")
                      ->tabText(child<QTabWidget>("pcIslemler")->currentIndex()),
            c.tab);
        saveScreenshot(form, u"operations-"_s + QString::fromLatin1(c.name));
    }
    EXPECT_EQ(child<QPushButton>("btnKapat")->text(), u"Kapat"_s);
    EXPECT_EQ(child<QPushButton>("btnIade")->text(), u"İADE"_s);
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
}

TEST_F(TFIslemlerTest, BelowLevelNineTheCodeAndSmsPagesStayClosed)
{
    // Lowered after the form was built, so the refusals also show that the level is read when a
    // page is opened, not kept from construction.
    state().FAdminLevel = 8;
    const struct
    {
        std::function<void()> open;
        QString refusal;
    } cases[] = {
        {[&] { form.Kampanya(); }, u"Yetki Seviyeniz Yeterli Değildir-KampanyaAltKodları"_s},
        {[&] { form.Sms(); }, u"Yetki Seviyeniz Yeterli Değildir-SMS"_s},
    };
    for (const auto &c : cases) {
        try {
            c.open();
            ADD_FAILURE() << "opened: " << c.refusal.toStdString();
        } catch (const NeskError &e) {
            EXPECT_EQ(e.text(), c.refusal);
        }
        // The caption of a window without a job must still stand: the level is checked before the
        // page is set up.
        EXPECT_EQ(form.windowTitle(), u"Form Adı"_s);
    }
}

// The reason box follows the check box and keeps its text; "Kaydet" writes both and closes.
TEST_F(TFIslemlerTest, KaydetWritesTheFlagAndReasonAndClosesTheWindow)
{
    const qint64 guest = scalar(u"INSERT INTO HOTEL_GUEST (PORTALID, NAME, SURNAME) VALUES"
                                " (282, 'Can', 'Kaya') RETURNING ID"_s)
                             .toLongLong();
    // An id far past the newest guest has no row; the call returns false and tells the person
    // instead of throwing.
    EXPECT_FALSE(form.KaraListe(guest + 1000));
    EXPECT_EQ(booth.prompt.messages, QStringList {u"Kayıt Bulunamadı"_s});

    ASSERT_TRUE(form.KaraListe(guest));
    form.show();
    auto *kutu = child<QCheckBox>("cbKaraListe");
    auto *sebep = child<QLineEdit>("txtSebep");
    EXPECT_EQ(kutu->text(), u"KaraListe/Sebep"_s);
    EXPECT_EQ(child<QLabel>("lblSebep")->text(), u"Sebebi"_s);
    EXPECT_FALSE(kutu->isChecked());
    EXPECT_FALSE(sebep->isEnabled());
    kutu->setChecked(true);
    EXPECT_TRUE(sebep->isEnabled());
    // A pasted control character is refused at the field, by its name; nothing is written.
    sebep->setText(u"Başka"_s + QChar(0) + u"sı"_s);
    child<QPushButton>("btnKaydet")->click();
    // The message about the missing guest is still in the list, hence last(). "Başka" has five
    // characters, so the NUL after it is the 6th, counted from 1.
    EXPECT_EQ(booth.prompt.messages.last(),
        u"\"Sebebi\" alanında yazılamayan bir karakter var (6. karakter, U+0000); lütfen metni "
        "yeniden yazın."_s);
    // toInt() gives 0 for NULL too, so this holds whether the insert left the flag empty or at 0.
    EXPECT_EQ(scalar(u"SELECT BLACKLIST FROM HOTEL_GUEST WHERE ID = ?"_s, {guest}).toInt(), 0);
    sebep->setText(u"Başkasının kartını kullandı"_s);
    saveScreenshot(form, u"operations-kara-liste-isaretli"_s);
    child<QPushButton>("btnKaydet")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(u"SELECT BLACKLIST FROM HOTEL_GUEST WHERE ID = ?"_s, {guest}).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT BLACKLISTREASON FROM HOTEL_GUEST WHERE ID = ?"_s, {guest}).toString(),
        u"Başkasının kartını kullandı"_s);

    // Opening the same form again keeps the widget pointers taken above valid. The fields now come
    // from the saved row, whose flag of 1 enables the reason box.
    ASSERT_TRUE(form.KaraListe(guest));
    EXPECT_TRUE(sebep->isEnabled());
    kutu->setChecked(false);
    EXPECT_FALSE(sebep->isEnabled());
    EXPECT_EQ(sebep->text(), u"Başkasının kartını kullandı"_s);
}

// The import from the window: every line of the file in the list with what became of it, then
// the summary.
TEST_F(TFIslemlerTest, TheImportListsEveryLineOfTheFile)
{
    form.Kampanya();
    form.show();
    auto *secim = child<QComboBox>("cbKampanya");
    EXPECT_EQ(secim->currentIndex(), -1);
    // The entry is looked up by the campaign's ID, held as item data, while the person sees its
    // CODE as the text.
    const int index = secim->findData(kampanya);
    ASSERT_GE(index, 0);
    EXPECT_EQ(secim->itemText(index),
        scalar(u"SELECT CODE FROM PACKAGETOUR_CAMPAIGN WHERE ID = ?"_s, {kampanya}).toString());
    secim->setCurrentIndex(index);
    const QString kod = u"PENCERE-%1"_s.arg(kampanya);
    // The false answers the question about giving up, so the import goes on to take the queued
    // file. Its three lines are the code, a blank and the code again: the first is stored, the
    // other two make the "2 satır" of the summary.
    booth.prompt.answers << false;
    booth.prompt.files << dosya((kod + u"\r\n\r\n"_s + kod + u"\r\n"_s).toUtf8());
    child<QPushButton>("btnTxtDosyadanEkle")->click();
    EXPECT_EQ(child<QPlainTextEdit>("mmKodlar")->toPlainText().split(u'\n'),
        QStringList({u"1. satır: "_s + kod, u"2. satır: boş satır, atlandı"_s,
            u"3. satır: "_s + kod + u" eklenmedi, kod dosyanın 1. satırında da var"_s,
            u"1 kod eklendi, 2 satır eklenmedi (nedenleri listede)."_s}));
    EXPECT_EQ(kodlar(), QStringList {kod});
    saveScreenshot(form, u"operations-kampanya-aktarildi"_s);
}

// Without the gateway's settings nothing is sent and the person reads which one is missing.
TEST_F(TFIslemlerTest, SmsWithoutItsSettingsNamesTheMissingOne)
{
    form.Sms();
    form.show();
    EXPECT_EQ(child<QPushButton>("btnSmsGonder")->text(), u"SMS Gönder"_s);
    EXPECT_EQ(child<QLabel>("lblCepTel")->text(), u"Cep Tel"_s);
    EXPECT_EQ(child<QLabel>("lblSonuc")->text(), u"Sonuç"_s);
    // Before a number is set the click ends without a message, so the settings are not complained
    // about yet; the second click, with a number, gets as far as the empty address.
    child<QPushButton>("btnSmsGonder")->click();
    EXPECT_TRUE(booth.prompt.messages.isEmpty());
    child<QLineEdit>("txtCepTel")->setText(u"5321234567"_s);
    child<QPushButton>("btnSmsGonder")->click();
    EXPECT_EQ(booth.prompt.messages,
        QStringList {u"SMS gönderilemedi: portal ayarı \"SMS Servis Adresi\" boş."_s});
    EXPECT_TRUE(child<QPlainTextEdit>("mmSonuc")->toPlainText().isEmpty());
}

} // namespace
