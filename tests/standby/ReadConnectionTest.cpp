#include "data/ReadConnection.h"
#include "booth/KisiTipi.h"
#include "data/DbError.h"
#include "data/InvertText.h"
#include "finder/KartBul.h"
#include "kiosk/Kiosk.h"
#include "report/ReportOutput.h"
#include "reports/Analiz.h"
#include "reports/RaporSecimi.h"
#include "reports/SatisListesi.h"
#include "support/BoothFixture.h"
#include "support/ReplicatedServers.h"
#include "support/SaleLogic.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Where the chooser's reports go: the prepared reports are kept.
class CapturedOutput : public ReportOutput
{
public:
    QList<PreparedReport> previewed;

    bool print(const PreparedReport &, const QList<int> &) override { return false; }
    bool preview(const PreparedReport &report, const QList<int> &) override
    {
        previewed.append(report);
        return false;
    }
    void design(const ReportTemplate &, const Prepare &) override {}
};

// A booth whose Database.ini names the hot standby of its park database as the read
// connection, on a primary and a standby of its own.
class ReadConnectionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        servers = std::make_unique<ReplicatedServers>(u"standby"_s);
        servers->useThePrimaryForTestDatabases();
        TestDatabases::instance();
    }
    static void TearDownTestSuite()
    {
        // The test databases go with their server; dropping them at exit finds it gone.
        servers.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(servers->waitForStandby());
        booth.prepareBooth12();
        booth.writeDatabaseIni(MainState::OkumaBolumu, u"Param1"_s,
            InvertText(ReplicatedServers::connectionString(
                servers->standbyPort(), TestDatabases::instance().parkCatalog())));
        ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
        sale = std::make_unique<SaleLogic>(state());
    }
    void TearDown() override
    {
        standby(u"SELECT pg_wal_replay_resume()"_s);
    }

    MainState &state() { return booth.state(); }
    ReadConnection &read() { return state().connections.read; }

    // One sale of an adult ticket of product 4901 paid in cash; its PNR.
    QString sell()
    {
        SatisEkrani &satis = sale->satis;
        satis.urunSec(4901);
        satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
        satis.btnSatisClick(1);
        sale->kayitlar.sayfayaGirildi();
        satis.odeme.setAlan(Odeme::Alan::Nakit, state().FSepetToplam);
        EXPECT_TRUE(sale->tamamlama.CompleteSale())
            << booth.prompt.messages.join(u'\n').toStdString();
        const QString pnr = sale->kayitlar.TBilet.value(0).ISLEMONYAKODU;
        satis.sepet.yeniSatis();
        return pnr;
    }
    // Runs a statement on the standby as its superuser, outside the booth.
    static void standby(const QString &sql) { servers->standbyValue(sql); }
    // Tickets of that PNR in the finder's ticket list, searched as the finder searches.
    int finderRows(KartBul &bul, const QString &pnr)
    {
        bul.BiletAra(pnr);
        return bul.tBilet2.set.recordCount();
    }

    static inline std::unique_ptr<ReplicatedServers> servers;
    BoothFixture booth;
    std::unique_ptr<SaleLogic> sale;
};

// While the standby's replay is held, a new sale is on the primary only: the finder, which
// reads the standby, does not list it until it has replicated; the national-id search of the
// sale and the kiosk, whose rows decide a write, read the primary and find it at once.
TEST_F(ReadConnectionTest, TheFinderListsASaleOnceItReplicatesWhileDecidingReadsUseThePrimary)
{
    KartBul bul(state());
    standby(u"SELECT pg_wal_replay_pause()"_s);
    const QString pnr = sell();
    ASSERT_FALSE(pnr.isEmpty());

    EXPECT_EQ(finderRows(bul, pnr), 0);
    EXPECT_EQ(bul.tBilet2.set.connection(), &read().standby);
    EXPECT_EQ(read().state(), ReadConnection::State::Standby);
    EXPECT_EQ(read().statusText(), u"Raporlar yedek sunucudan okunuyor."_s);

    // The kiosk's web booking disabled on the primary only: the kiosk must not offer to print.
    state().connections.DB.execute(
        u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET ISDISABLED = 1 WHERE RESID IN"
        " (SELECT ID FROM PACKAGETOUR_RESERVATION WHERE HTID = 910001)"_s);
    Kiosk kiosk(bul.tBilet2, booth.prompt);
    kiosk.ara(u"KSK001"_s);
    EXPECT_FALSE(bul.tBilet2.set.isEmpty());
    EXPECT_FALSE(kiosk.yazdirEtkin) << "the kiosk reads the primary";
    EXPECT_EQ(bul.tBilet2.set.connection(), &state().connections.DB);

    // The sale's national-id search for a returning card holder reads the primary too.
    bul.GridFilterTCKNo(u"11111111110"_s);
    EXPECT_EQ(bul.tKart2.set.connection(), &state().connections.DB);

    standby(u"SELECT pg_wal_replay_resume()"_s);
    ASSERT_TRUE(servers->waitForStandby());
    EXPECT_EQ(finderRows(bul, pnr), 1);
    EXPECT_EQ(bul.tBilet2.set.connection(), &read().standby);
}

// The admin sales list and the analysis read the standby too: a sale held back by the paused
// replay is missing from both until it arrives.
TEST_F(ReadConnectionTest, TheSalesListAndTheAnalysisReadTheStandby)
{
    sell();
    ASSERT_TRUE(servers->waitForStandby());
    SatisListesi liste(state());
    liste.ilkTarih = liste.sonTarih = QDate::currentDate();
    Analiz analiz(state());
    analiz.ilkTarih = analiz.sonTarih = QDate::currentDate();
    const auto adet = [&] {
        analiz.Raporla();
        const PivotModeli &m = analiz.model;
        for (int column = 0; column < m.degerSutunu(); ++column) {
            if (m.sutunBasligi(column) == PivotModeli::ToplamBasligi + u" | Adet"_s)
                return m.deger(m.satirSayisi() - 1, column);
        }
        return -1.0;
    };
    const auto satirlar = [&] {
        liste.Filitrele();
        return liste.set.recordCount();
    };
    const double adetOnce = adet();
    const int satirOnce = satirlar();

    standby(u"SELECT pg_wal_replay_pause()"_s);
    // Sold by a supervisor: the administration channel, which the sales list shows.
    state().FAdminLevel = 10;
    sell();
    EXPECT_EQ(adet(), adetOnce);
    EXPECT_EQ(satirlar(), satirOnce);

    standby(u"SELECT pg_wal_replay_resume()"_s);
    ASSERT_TRUE(servers->waitForStandby());
    EXPECT_EQ(adet(), adetOnce + 1);
    EXPECT_EQ(satirlar(), satirOnce + 1);
    EXPECT_EQ(read().state(), ReadConnection::State::Standby);
}

// The report chooser's reports read the standby too: today's sales by product leave out a sale
// held back by the paused replay until it arrives.
TEST_F(ReadConnectionTest, TheChoosersReportsReadTheStandby)
{
    const QString name = u"1 Gunluk Satis - Urun.fr3"_s;
    ASSERT_TRUE(QDir().mkpath(state().AppDizin + u"FR3"_s));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NESK_SOURCE_DIR "/templates/FR3/") + name,
        state().AppDizin + u"FR3/"_s + name));
    CapturedOutput output;
    RaporSecimi secim(state(), output);
    const auto texts = [&] {
        output.previewed.clear();
        secim.Goster(name);
        QStringList all;
        for (const PreparedReport &report : std::as_const(output.previewed)) {
            for (const auto &page : report.pages) {
                for (const auto &item : page.items)
                    all << item.text;
            }
        }
        return all;
    };
    const auto today = [&] {
        QSqlQuery q = state().connections.DB.execute(
            u"SELECT COALESCE(SUM(Tutar), 0) FROM VW_TOUR_SALES_TOTAL"
            " WHERE PORTALID = 282 AND SatisTarihi = CURRENT_DATE"_s);
        return q.next() ? QLocale().toString(q.value(0).toDouble(), 'f', 2) : QString();
    };
    sell();
    ASSERT_TRUE(servers->waitForStandby());
    const QString before = today();
    standby(u"SELECT pg_wal_replay_pause()"_s);
    sell();
    const QString after = today();
    ASSERT_NE(before, after);
    QStringList shown = texts();
    EXPECT_TRUE(shown.contains(before)) << shown.join(u" | "_s).toStdString();
    EXPECT_FALSE(shown.contains(after));

    standby(u"SELECT pg_wal_replay_resume()"_s);
    ASSERT_TRUE(servers->waitForStandby());
    shown = texts();
    EXPECT_TRUE(shown.contains(after)) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(read().state(), ReadConnection::State::Standby);
}

// A standby further behind than the limit, or one that does not answer, gives the reads to the
// primary and the status line says so; a standby that answers again is used again, but only
// after the retry time.
TEST_F(ReadConnectionTest, ALaggingOrStoppedStandbyGivesTheReadsToThePrimary)
{
    KartBul bul(state());
    QStringList changes;
    read().stateChanged = [&] { changes << read().statusText(); };

    standby(u"SELECT pg_wal_replay_pause()"_s);
    const QString held = sell();
    read().configure(read().standby.connectionString(), 0);
    EXPECT_EQ(finderRows(bul, held), 1);
    EXPECT_EQ(read().state(), ReadConnection::State::Lagging);
    EXPECT_TRUE(read().statusText().startsWith(u"Raporlar ana sunucudan okunuyor: yedek sunucu "_s))
        << read().statusText().toStdString();
    standby(u"SELECT pg_wal_replay_resume()"_s);
    ASSERT_TRUE(servers->waitForStandby());
    read().configure(read().standby.connectionString(), ReadConnection::DefaultMaxLagSeconds);
    EXPECT_EQ(finderRows(bul, held), 1);
    EXPECT_EQ(read().state(), ReadConnection::State::Standby);

    servers->stopStandby();
    const QString pnr = sell();
    EXPECT_EQ(finderRows(bul, pnr), 1);
    EXPECT_EQ(read().state(), ReadConnection::State::Unreachable);
    EXPECT_EQ(read().statusText(),
        u"Raporlar ana sunucudan okunuyor: yedek sunucuya ulaşılamıyor."_s);
    EXPECT_EQ(bul.tBilet2.set.connection(), &state().connections.DB);

    servers->startStandby();
    ASSERT_TRUE(servers->waitForStandby());
    EXPECT_EQ(finderRows(bul, pnr), 1);
    EXPECT_EQ(read().state(), ReadConnection::State::Unreachable) << "not tried again yet";
    const QDateTime later
        = QDateTime::currentDateTimeUtc().addSecs(ReadConnection::RetrySeconds + 1);
    read().clock = [later] { return later; };
    EXPECT_EQ(finderRows(bul, pnr), 1);
    EXPECT_EQ(read().state(), ReadConnection::State::Standby);
    EXPECT_EQ(bul.tBilet2.set.connection(), &read().standby);
    // Told once per change: lagging, back on the standby, unreachable, on the standby again.
    ASSERT_EQ(changes.size(), 4) << changes.join(u'\n').toStdString();
    EXPECT_TRUE(changes[0].endsWith(u"sn geride (sınır 0 sn)."_s)) << changes[0].toStdString();
    EXPECT_EQ(changes[1], u"Raporlar yedek sunucudan okunuyor."_s);
    EXPECT_EQ(changes[3], changes[1]);
}

// Nothing is written through the read connection: its session is read-only wherever it points,
// and the standby refuses a write even from a session that asks for a read-write transaction.
TEST_F(ReadConnectionTest, NothingCanBeWrittenThroughTheReadConnection)
{
    const QString insert = u"INSERT INTO PORTAL_EXPENSERECEIPT (PORTALID, EXPLANATION, AMOUNT,"
                           " CURRENCY) VALUES (282, 'Okuma', 1, 'TRY')"_s;
    const struct
    {
        const char *name;
        int port;
        QString session;
    } cases[] = {
        {"the standby's read-only session", servers->standbyPort(), {}},
        {"the standby itself", servers->standbyPort(),
            u"SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"_s},
        {"a read connection that names the primary", servers->primaryPort(), {}},
    };
    const auto count = [this] {
        QSqlQuery q = state().connections.DB.execute(u"SELECT COUNT(*) FROM PORTAL_EXPENSERECEIPT"_s);
        return q.next() ? q.value(0).toInt() : -1;
    };
    const int before = count();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        read().configure(ReplicatedServers::connectionString(
                             c.port, TestDatabases::instance().parkCatalog()),
            ReadConnection::DefaultMaxLagSeconds);
        if (!c.session.isEmpty())
            read().standby.execute(c.session);
        try {
            read().standby.execute(insert);
            ADD_FAILURE() << "the insert was taken";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.text().contains(u"read-only transaction"_s)) << e.text().toStdString();
        }
    }
    EXPECT_EQ(count(), before);
}

} // namespace
