#include "app/IniFile.h"
#include "app/StartUp.h"
#include "support/BoothFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString Bolum = u"YazarKasa"_s;
const QString Cagri = u"Zaman Asimi (sn)"_s;
const QString Kapanis = u"Fis Kapatma Zaman Asimi (sn)"_s;

} // namespace

// The register's two time-outs come from Config.ini at start-up and are what the proxy waits;
// a value no register call could live with stops the start with the key's name.
TEST(ZamanAsimiAyarlari, AreReadAtStartUpAndAppliedToTheRegister)
{
    const struct
    {
        const char *name;
        QString cagri; // empty: not in the file
        QString kapanis;
        std::optional<std::chrono::milliseconds> beklenenCagri;
        std::chrono::milliseconds beklenenKapanis {};
        QString hataliAnahtar;
    } cases[] = {
        {"defaults", {}, {}, 5s, 30s, {}},
        {"set", u"7"_s, u"45"_s, 7s, 45s, {}},
        {"zero", u"0"_s, {}, std::nullopt, {}, Cagri},
        {"negative closing", u"5"_s, u"-1"_s, std::nullopt, {}, Kapanis},
        {"not a number", {}, u"otuz"_s, std::nullopt, {}, Kapanis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BoothFixture booth;
        booth.connectToTestDatabases();
        booth.writeConfig(u"Sistem"_s, u"NeskNo"_s, u"12"_s);
        if (!c.cagri.isEmpty())
            booth.writeConfig(Bolum, Cagri, c.cagri);
        if (!c.kapanis.isEmpty())
            booth.writeConfig(Bolum, Kapanis, c.kapanis);
        MainState &state = booth.state();

        const StartUp::Outcome outcome = StartUp(state).FormCreate();
        if (!c.beklenenCagri) {
            EXPECT_EQ(outcome, StartUp::Outcome::Terminate);
            ASSERT_EQ(booth.prompt.messages.size(), 1);
            EXPECT_TRUE(booth.prompt.messages[0].contains(u"[YazarKasa] "_s + c.hataliAnahtar))
                << booth.prompt.messages[0].toStdString();
            continue;
        }
        EXPECT_EQ(outcome, StartUp::Outcome::Continue)
            << booth.prompt.messages.join(u'\n').toStdString();
        EXPECT_EQ(state.yk.timeout(), *c.beklenenCagri);
        EXPECT_EQ(state.yk.kapanisTimeout(), c.beklenenKapanis);
        // Written back, so the booth's file shows the keys to change.
        IniFile file(booth.configIniPath());
        file.load();
        EXPECT_EQ(file.value(Bolum, Cagri), QString::number(c.beklenenCagri->count() / 1000));
        EXPECT_EQ(file.value(Bolum, Kapanis), QString::number(c.beklenenKapanis.count() / 1000));
    }
}
