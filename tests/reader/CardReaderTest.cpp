/*
 * Tests the card reader in three layers: turning the raw text into a card number, loading and
 * reading through the library, and the start of the whole booth with its settings. The simulator
 * library is copied into a folder and its state is set from outside, so a test can lay down a
 * card, unplug the reader or pull the card during a read. An empty string stands for "no card"
 * throughout, and the prompt messages show whether the user was told anything.
 */
#include "ReaderFixture.h"

#include "app/MainState.h"
#include "booth/OkuyucuKutuphanesi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The port in the text is the one that the tests pass to the constructor, COM7.
const QString NotConnected = u"Kart okyucuya bağlanılamadı! Port:COM7"_s;

} // namespace

TEST(CardNumberText, OnlyASaneTerminatedPrintableTextIsACardNumber)
{
    // The two lengths around the limit: a text of AzamiUzunluk characters is still a number, one
    // more is rejected whole and not cut.
    const QByteArray longest(KartOkuyucu::AzamiUzunluk, 'A');
    const QByteArray tooLong(KartOkuyucu::AzamiUzunluk + 1, 'A');
    // The literal with the control character is split in two because a hex escape takes in all the
    // hex digits that follow; unsplit, B2 would become part of the escape.
    const struct
    {
        const char *text;
        QString expected;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"   ", {}},
        {" 04A1B2C3D4\r\n", u"04A1B2C3D4"_s},
        {"04A1\x07"
         "B2",
            {}}, // a control character inside
        {longest.constData(), QString::fromLatin1(longest)},
        {tooLong.constData(), {}},
    };
    // A null pointer must not be streamed as text, so the first case gets a readable name.
    for (const auto &c : cases)
        EXPECT_EQ(KartOkuyucu::kartNumarasi(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(CardNumberText, AnUnterminatedBufferIsNoCard)
{
    // 4096 characters with no terminator within the limit, as from a buffer that the library never
    // filled properly.
    QByteArray garbage(4096, '7');
    // QByteArray keeps a terminator after its data; the scan must stop long before it.
    EXPECT_EQ(KartOkuyucu::kartNumarasi(garbage.constData()), QString());
}

class CardReaderLibrary : public ::testing::Test
{
protected:
    // The slash is added because file names are appended directly to this folder.
    QString folder() const { return m_dir.path() + u"/"_s; }

    QTemporaryDir m_dir;
    ScriptedPrompt prompt;
};

TEST_F(CardReaderLibrary, ReadsWhatLiesOnTheReader)
{
    SimulatedReader::installInto(folder());
    SimulatedReader::set(folder(), true, u"04A1B2C3D4"_s);
    OkuyucuKutuphanesi reader(prompt, u"COM7"_s);
    ASSERT_TRUE(reader.yukle(folder())) << reader.yuklemeHatasi().toStdString();

    // An unconnected reader is reported even though a card lies on it. A card pulled during the
    // read is treated like no card: an empty number and no message.
    const struct
    {
        const char *name;
        bool connected;
        QString card;
        bool pulled;
        QString expected;
        QStringList messages;
    } cases[] = {
        {"a card", true, u"04A1B2C3D4"_s, false, u"04A1B2C3D4"_s, {}},
        {"padded number", true, u"  0099AA  "_s, false, u"0099AA"_s, {}},
        {"no card", true, {}, false, {}, {}},
        {"not connected", false, u"04A1B2C3D4"_s, false, {}, {NotConnected}},
        {"pulled during the read", true, u"04A1B2C3D4"_s, true, {}, {}},
    };
    for (const auto &c : cases) {
        prompt.messages.clear();
        // The library stays loaded through all the cases, so each read has to pick up the reader's
        // current state.
        SimulatedReader::set(folder(), c.connected, c.card, c.pulled);
        EXPECT_EQ(reader.ReadCard(), c.expected) << c.name;
        EXPECT_EQ(prompt.messages, c.messages) << c.name;
    }
}

TEST_F(CardReaderLibrary, AnUnusableLibraryIsReportedOnceAndReadsNothing)
{
    const QString garbage = u"garbage"_s;
    const QString foreign = u"foreign"_s;
    const QString missing = u"missing"_s;
    // The missing case gets an empty folder, the other two a file under the library's name. Only
    // the foreign case fixes part of the reason, the prefix of the entry points that could not be
    // found.
    const struct
    {
        QString name;
        QString cause; // part of the developer's reason
    } cases[] = {
        {missing, {}}, {garbage, {}}, // not a library of this architecture
        {foreign, u"USB14M_"_s}, // a library without the reader's entry points
    };
    for (const auto &c : cases) {
        // A folder per case, so that no file from another case can be loaded.
        const QString dir = folder() + c.name + u"/"_s;
        QDir().mkpath(dir);
        const QString target = dir + u"libUSB14MLib.so"_s;
        if (c.name == garbage) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, '\x7f'));
        } else if (c.name == foreign) {
            // Any real shared library that is not the reader's.
            ASSERT_TRUE(QFile::copy(QStringLiteral(NESK_FOREIGN_LIBRARY), target));
        }
        prompt.messages.clear();
        OkuyucuKutuphanesi reader(prompt, u"COM7"_s);
        EXPECT_FALSE(reader.yukle(dir)) << c.name.toStdString();
        EXPECT_FALSE(reader.yuklendi()) << c.name.toStdString();
        EXPECT_TRUE(reader.yuklemeHatasi().contains(c.cause))
            << reader.yuklemeHatasi().toStdString();
        EXPECT_EQ(prompt.messages, QStringList {OkuyucuKutuphanesi::YuklenemediMesaji})
            << c.name.toStdString();
        // Loading has already told the user. Clearing the list shows that a later read returns
        // nothing and does not repeat the message.
        prompt.messages.clear();
        EXPECT_EQ(reader.ReadCard(), QString()) << c.name.toStdString();
        EXPECT_TRUE(prompt.messages.isEmpty()) << c.name.toStdString();
    }
}

// Stops short of starting the booth, because the tests have to write the reader settings before
// startAndLogIn().
class ReaderStartUp : public ::testing::Test
{
protected:
    void SetUp() override { booth.prepareBooth12(); }
    BoothFixture booth;
};

TEST_F(ReaderStartUp, KeyboardEmulationLoadsNothingAndSaysNothing)
{
    // Even with the library at hand: the reader types into the focused box instead.
    SimulatedReader::installInto(booth.appFolder());
    // A connected reader with a card on it, so that the empty read below can come only from the
    // emulation setting.
    SimulatedReader::set(booth.appFolder(), true, u"04A1B2C3D4"_s);
    booth.writeConfig(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, u"1"_s);
    ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(booth.state().ReadCard(), QString());
}

TEST_F(ReaderStartUp, TheLibraryBesideTheProgramIsOpenedOnThePortSetting)
{
    SimulatedReader::installInto(booth.appFolder());
    // An unconnected reader makes the port visible, as the message names it. The start itself
    // stays silent; the message comes with the first read.
    SimulatedReader::set(booth.appFolder(), false);
    booth.writeConfig(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, u"0"_s);
    booth.writeConfig(u"KartOkuyucu"_s, u"Port"_s, u"COM9"_s);
    ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(booth.state().ReadCard(), QString());
    EXPECT_EQ(booth.prompt.messages, QStringList {u"Kart okyucuya bağlanılamadı! Port:COM9"_s});
    // Connecting the reader later is enough: the next read succeeds without a restart or another
    // load.
    SimulatedReader::set(booth.appFolder(), true, u"77FF0011"_s);
    EXPECT_EQ(booth.state().ReadCard(), u"77FF0011"_s);
}
