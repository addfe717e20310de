/*
 * Tests the transfer command on two levels: the parsing of its arguments in this process, and the
 * built program run as a child against the test databases. For the second, connection strings go
 * into ini files in a temporary folder, environment variables lead the program there, and each run
 * is judged by exit code, output texts and the rows counted through the fixture. Test and program
 * read the current date separately, so the expected days are relative to the day of the run.
 */
#include "ErpFixture.h"

#include "app/ConfigStore.h"
#include "data/InvertText.h"
#include "erp/AktarimKomutu.h"
#include "erp/AktarimTablosu.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST(AktarimKomutuArgumanlari, ReadsTheDayAndRefusesWhatIsNoDay)
{
    // The reference day is passed in, so the cases do not depend on the clock: --gun 2 must give
    // 15 - 2 = 13 December, while 15 and 20 December are refused because neither lies before it.
    const QDate bugun(2026, 12, 15);
    struct Case
    {
        QStringList arguments;
        bool gecerli;
        // Empty for a valid command that names no day. For refused commands it is not compared.
        std::optional<QDate> gun;
    } cases[] = {
        {{u"--aktar"_s}, true, std::nullopt},
        {{u"--aktar"_s, u"--tarih"_s, u"2026-12-01"_s, u"--yeniden-nesk"_s}, true,
            QDate(2026, 12, 1)},
        {{u"--gun"_s, u"2"_s, u"--aktar"_s, u"--yeniden-web"_s}, true, QDate(2026, 12, 13)},
        {{u"--aktar"_s, u"--tarih"_s, u"2026-13-01"_s}, false, std::nullopt},
        {{u"--aktar"_s, u"--tarih"_s, u"01.12.2026"_s}, false, std::nullopt},
        {{u"--aktar"_s, u"--tarih"_s, u"2026-12-15"_s}, false, std::nullopt},
        {{u"--aktar"_s, u"--tarih"_s, u"2026-12-20"_s}, false, std::nullopt},
        {{u"--aktar"_s, u"--tarih"_s}, false, std::nullopt},
        {{u"--aktar"_s, u"--gun"_s, u"0"_s}, false, std::nullopt},
        {{u"--aktar"_s, u"--gun"_s, u"iki"_s}, false, std::nullopt},
        {{u"--aktar"_s, u"--gun"_s, u"1"_s, u"--tarih"_s, u"2026-12-01"_s}, false, std::nullopt},
        {{u"--aktar"_s, u"--hepsi"_s}, false, std::nullopt},
    };
    for (const Case &c : cases) {
        // The program's path comes first, as in argv, so the cases list only what follows it.
        const QStringList arguments = QStringList {u"/opt/nesk/OrvToNetsis"_s} + c.arguments;
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const AktarimKomutu komut(arguments, bugun);
        EXPECT_EQ(komut.gecerli(), c.gecerli) << komut.kullanimHatasi().toStdString();
        if (c.gecerli) {
            EXPECT_EQ(komut.gun(), c.gun);
        }
    }
    EXPECT_TRUE(AktarimKomutu::istendi({u"OrvToNetsis"_s, u"--gun"_s, u"1"_s, u"--aktar"_s}));
    // A lone --aktar stands where the program's path belongs and so does not count as a request.
    EXPECT_FALSE(AktarimKomutu::istendi({u"--aktar"_s}));
}

// The program itself, started as cron or systemd would: no display, no booth, no login.
class AktarimKomutuTest : public ErpFixture
{
protected:
    void SetUp() override
    {
        ErpFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        baglantilar(TestDatabases::instance().erpConnectionString());
    }

    void baglantilar(const QString &erpString)
    {
        // The files lie in the folder that calistir names in the child's environment. Calling this
        // again between two runs sends the next run to another ERP.
        ConfigStore config(
            m_dir.filePath(u"Config.ini"_s), m_dir.filePath(u"Database.ini"_s), park);
        config.WriteDatabaseIni(u"Sql Server Params"_s, u"Param1"_s,
            InvertText(TestDatabases::instance().parkConnectionString()));
        config.WriteDatabaseIni(u"EntDb Sql Server Params"_s, u"Param1"_s, InvertText(erpString));
        // A run without a day must therefore cover yesterday and the day before, but not the third
        // day back.
        config.WriteDatabaseIni(u"Netsis Aktarim"_s, u"Geriye Bakis Gun Sayisi"_s, u"2"_s);
    }

    struct Cikti
    {
        // Stays -1 when the program did not start or finish, and becomes -2 after a crash, so
        // neither can pass for one of the exit codes 0, 1 and 2 that the tests expect.
        int kod = -1;
        QString out;
        QString err;
    };

    Cikti calistir(const QStringList &arguments)
    {
        // Found relative to the test binary, not the working directory: a binary in /b/tests
        // starts /b/src/OrvToNetsis.
        const QString program
            = QFileInfo(QCoreApplication::applicationDirPath() + u"/../src/OrvToNetsis"_s)
                  .absoluteFilePath();
        QProcess process;
        // The child inherits the test's whole environment, and only the entries below differ.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"NESK_APP_DIR"_s, m_dir.path());
        env.insert(u"NESK_CONFIG_DIR"_s, m_dir.path());
        // A widget application could not start like this.
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        Cikti cikti;
        // False both when the start failed and after 120 seconds. The texts then stay empty, and
        // the QProcess destructor kills a child that is still running.
        if (!process.waitForFinished(120000))
            return cikti;
        cikti.kod = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        cikti.out = QString::fromUtf8(process.readAllStandardOutput());
        cikti.err = QString::fromUtf8(process.readAllStandardError());
        return cikti;
    }

    QTemporaryDir m_dir;
};

TEST_F(AktarimKomutuTest, CopiesTheMissedDaysThenFindsThemDone)
{
    const QString nesk = AktarimTablosu::nesk().hedef;
    const QDate bugun = QDate::currentDate();

    const Cikti ilk = calistir({u"--aktar"_s});

    EXPECT_EQ(ilk.kod, 0) << ilk.err.toStdString();
    for (int n : {1, 2})
        EXPECT_EQ(erpSatir(nesk, bugun.addDays(-n)),
            parkSatir(AktarimTablosu::nesk().kaynak, bugun.addDays(-n)));
    // The third day back lies outside the look-back of 2, and today must not be copied either.
    EXPECT_EQ(erpSatir(nesk, bugun.addDays(-3)), 0);
    EXPECT_EQ(erpSatir(nesk, bugun), 0);
    EXPECT_TRUE(ilk.out.contains(u"%1: EBT_KASATONETSIS"_s.arg(metin(dun()))))
        << ilk.out.toStdString();

    // A day that is already copied is no failure: the run says so and still ends with 0.
    const Cikti ikinci = calistir({u"--aktar"_s, u"--gun"_s, u"1"_s});
    EXPECT_EQ(ikinci.kod, 0) << ikinci.err.toStdString();
    EXPECT_TRUE(ikinci.out.contains(u"EBT_KASATONETSIS zaten aktarılmış"_s))
        << ikinci.out.toStdString();

    // The old rows must go before the new ones arrive, so the count equals the park's again
    // instead of twice that.
    const Cikti yeniden = calistir({u"--aktar"_s, u"--tarih"_s, metin(dun()), u"--yeniden-nesk"_s});
    EXPECT_EQ(yeniden.kod, 0) << yeniden.err.toStdString();
    EXPECT_TRUE(yeniden.out.contains(u"eski satır silindi"_s)) << yeniden.out.toStdString();
    EXPECT_EQ(erpSatir(nesk, dun()), parkSatir(AktarimTablosu::nesk().kaynak, dun()));
}

TEST_F(AktarimKomutuTest, ExitCodesTellUsageFromFailure)
{
    const Cikti tarihDegil = calistir({u"--aktar"_s, u"--tarih"_s, u"dün"_s});
    EXPECT_EQ(tarihDegil.kod, 2);
    EXPECT_TRUE(tarihDegil.err.contains(u"Kullanım: OrvToNetsis --aktar"_s))
        << tarihDegil.err.toStdString();

    // With n = 1 the very first web row is refused, so the day must stay empty in that table.
    satirReddet(AktarimTablosu::web().hedef, 1);
    const Cikti reddedilen = calistir({u"--aktar"_s, u"--gun"_s, u"1"_s});
    EXPECT_EQ(reddedilen.kod, 1);
    EXPECT_TRUE(reddedilen.err.contains(u"EBT_ASISTONETSIS tablosuna"_s))
        << reddedilen.err.toStdString();
    EXPECT_EQ(erpSatir(AktarimTablosu::web().hedef, dun()), 0);
    reddetmeyiKaldir();

    // Only the program's ini files change here; the fixture's own connections still reach the test
    // ERP.
    baglantilar(ulasilamayanErp());
    const Cikti ulasilamayan = calistir({u"--aktar"_s});
    EXPECT_EQ(ulasilamayan.kod, 1);
    EXPECT_TRUE(ulasilamayan.err.contains(u"Bağlantı kurulamadı"_s))
        << ulasilamayan.err.toStdString();
}
