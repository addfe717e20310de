/*
 * Checks the command-line help: istendi decides from the argument list whether help was asked for,
 * and metin builds the text for the run mode that fromExecutablePath derives from a path. The last
 * test ties that text to AktarimKomutu::kullanim, so the two have to change together.
 */
#include "app/KomutYardimi.h"
#include "erp/AktarimKomutu.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(KomutYardimi, AskedOnlyAfterTheProgramName)
{
    const struct
    {
        // Element 0 is the program name, as in argv, so a help switch counts from element 1 on and
        // may follow other switches.
        QStringList arguments;
        bool asked;
    } cases[] = {
        {{u"OrvToNetsis"_s, u"--help"_s}, true},
        {{u"Nesk"_s, u"-h"_s}, true},
        {{u"OrvToNetsis"_s, u"--aktar"_s, u"--help"_s}, true},
        {{u"OrvToNetsis"_s, u"--aktar"_s}, false},
        {{u"Nesk"_s}, false},
        {{u"--help"_s}, false}, // a program so named is not asked anything
        {{u"Nesk"_s, u"--helpme"_s}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KomutYardimi::istendi(c.arguments), c.asked)
            << c.arguments.join(u' ').toStdString();
}

TEST(KomutYardimi, EachNameExplainsItsOwnUse)
{
    const struct
    {
        QString path;
        QString firstLine;
        QString mentions;
    } cases[] = {
        {u"/usr/lib/nesk/Nesk"_s, u"Kullanım: Nesk"_s, u"NESK_APP_DIR"_s},
        {u"/usr/lib/nesk/NeskKiosk"_s, u"Kullanım: NeskKiosk"_s, u"PNR"_s},
        {u"/usr/lib/nesk/OrvToNetsis"_s, u"Kullanım: OrvToNetsis"_s, u"--yeniden-web"_s},
    };
    for (const auto &c : cases) {
        const QString text = KomutYardimi::metin(RunMode::fromExecutablePath(c.path));
        // The whole first line is compared, since a prefix check for "Kullanım: Nesk" would also
        // accept the NeskKiosk heading.
        EXPECT_EQ(text.section(u'\n', 0, 0), c.firstLine) << c.path.toStdString();
        EXPECT_TRUE(text.contains(c.mentions)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Database.ini"_s)) << c.path.toStdString();
    }
}

// The help repeats the transfer's usage line, wrapped; a switch added to one shows in the other.
TEST(KomutYardimi, TransferHelpListsEverySwitchOfItsUsage)
{
    const QString text = KomutYardimi::metin(RunMode::fromExecutablePath(u"OrvToNetsis"_s));
    const QString usage = AktarimKomutu::kullanim();
    for (const QString &word : usage.split(u' ', Qt::SkipEmptyParts))
        if (word.startsWith(u"--"_s) || word.startsWith(u"[--"_s)) {
            // Brackets are dropped before the search, so a usage word [--x] is looked up as --x.
            EXPECT_TRUE(text.contains(QString(word).remove(u'[').remove(u']')))
                << word.toStdString();
        }
}
