/*
 * Searches web bookings in the park database by PNR or payment card and checks which tickets are
 * listed and which would be printed. Most cases drive Kiosk directly: ara() fills tBilet2 of the
 * KartBul and sets the result text and the print flag, and yazdir() hands out the ticket ids and
 * uses that flag up. The last case does the same through the window, with keys and clicks. The
 * expected ids are read from the database with a separate query, not from the kiosk.
 */
#include "kiosk/Kiosk.h"
#include "finder/KartBul.h"
#include "kiosk/ui/TFKiosk.h"
#include "support/BoothFixture.h"
#include "support/TestDatabases.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The demo park's web bookings: 910001 with the reservation rows KSK001 and KSK002 (three
// live tickets each, paid with card 4543123412341234), 910002 with KSK003 (three tickets, the
// first used). KSK002 is shortened to the five-character PNR "KSK02" here.
class KioskSearch : public ::testing::Test
{
protected:
    // Runs once before the cases of this suite, which therefore all see the shortened PNR.
    static void SetUpTestSuite()
    {
        TestDatabases::run(TestDatabases::instance().parkCatalog(),
            u"UPDATE PACKAGETOUR_RESERVATION SET PNR = 'KSK02' WHERE PNR = 'KSK002'"_s);
    }
    void SetUp() override
    {
        booth.connectToTestDatabases();
        MainState &s = booth.state();
        // The connection is set on the state before KartBul is built on it, and Kiosk comes last
        // because it takes KartBul's ticket table.
        s.connections.DB.setConnectionString(TestDatabases::instance().parkConnectionString());
        s.FNeskUrunFarkli = u"0"_s;
        kartBul = std::make_unique<KartBul>(s);
        kiosk = std::make_unique<Kiosk>(kartBul->tBilet2, booth.prompt);
    }

    // The given column of the listed tickets, row by row and without padding blanks. A set that is
    // not active gives an empty list, so a search without a hit can be compared like any other.
    QStringList listed(const QString &field) const
    {
        QStringList values;
        const TDDSet &set = kartBul->tBilet2.set;
        if (!set.isActive())
            return values;
        for (int row = 0; row < set.recordCount(); ++row)
            values << set.valueAt(row, set.fieldIndex(field)).toString().trimmed();
        return values;
    }
    // The ids of a booking's live tickets. The order is part of what is compared: the higher
    // reservation id first, then by serial number within it.
    QList<qint64> liveIds(qint64 htid)
    {
        QList<qint64> ids;
        QSqlQuery q = booth.state().connections.DB.execute(
            u"SELECT ID FROM VW_TOURTICKETLIST WHERE HTID = ? AND BILETDURUMU = 'Aktif'"
            " ORDER BY RESID DESC, SERINO"_s,
            {htid});
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }

    // Members are destroyed in reverse order, so the kiosk goes before the KartBul whose table it
    // was given, and both go before the booth.
    BoothFixture booth;
    std::unique_ptr<KartBul> kartBul;
    std::unique_ptr<Kiosk> kiosk;
};

TEST_F(KioskSearch, FindsTheBookingByPnrOrPaymentCard)
{
    const QStringList booking1
        = {u"KSK001"_s, u"KSK001"_s, u"KSK001"_s, u"KSK02"_s, u"KSK02"_s, u"KSK02"_s};
    // Length decides after the blanks are cut: "  KSK0  " has eight characters but counts as four
    // and is refused with a message. Ten digits are still looked up as a PNR and find nothing,
    // while the full sixteen find the booking by its card. Any PNR of a booking lists all of its
    // tickets, so KSK02 gives 3 + 3 = 6.
    const struct
    {
        const char *name;
        QString input;
        QStringList pnrs; // listed afterwards
        bool print;
        QString result;
        QStringList messages;
    } cases[] = {
        {"four characters", u"KSK0"_s, {}, false, {}, {u"Bilet bulunamadı."_s}},
        {"four characters padded", u"  KSK0  "_s, {}, false, {}, {u"Bilet bulunamadı."_s}},
        {"five-character PNR widens to the booking", u"KSK02"_s, booking1, true,
            u"6 bilet yazdırılacak."_s, {}},
        {"PNR typed in lower case with blanks", u" ksk001 "_s, booking1, true,
            u"6 bilet yazdırılacak."_s, {}},
        {"first ticket used", u"KSK003"_s, {u"KSK003"_s, u"KSK003"_s, u"KSK003"_s}, false, {}, {}},
        {"unknown PNR", u"ZZZ999"_s, {}, false, u" Bulunamadı."_s, {}},
        {"ten characters are a PNR", u"4543123412"_s, {}, false, u" Bulunamadı."_s, {}},
        {"sixteen digits are a payment card", u"4543123412341234"_s, booking1, true,
            u"6 bilet yazdırılacak."_s, {}},
        {"a quote is a value", u"KSK001' OR ''='"_s, {}, false, u" Bulunamadı."_s, {}},
    };
    for (const auto &c : cases) {
        booth.prompt.messages.clear();
        // An old text is put in first, so a search that leaves the result untouched is noticed,
        // also where the result must be empty.
        kiosk->sonuc = u"eski"_s;
        kiosk->ara(c.input);
        // For input refused with a message, only the message and the print flag are compared.
        if (c.messages.isEmpty()) {
            EXPECT_EQ(listed(u"PNR"_s), c.pnrs) << c.name;
        }
        EXPECT_EQ(kiosk->yazdirEtkin, c.print) << c.name;
        if (c.messages.isEmpty()) {
            EXPECT_EQ(kiosk->sonuc, c.result) << c.name;
        }
        EXPECT_EQ(booth.prompt.messages, c.messages) << c.name;
    }
}

TEST_F(KioskSearch, ABoothSaleIsNotAWebBooking)
{
    // A ticket without HTID has a PNR that exists, yet the search must answer as for an unknown
    // one.
    QSqlQuery q = booth.state().connections.DB.execute(
        u"SELECT PNR FROM VW_TOURTICKETLIST WHERE HTID IS NULL ORDER BY ID LIMIT 1"_s);
    ASSERT_TRUE(q.next());
    kiosk->ara(q.value(0).toString());
    EXPECT_EQ(kiosk->sonuc, u" Bulunamadı."_s);
    EXPECT_FALSE(kiosk->yazdirEtkin);
}

TEST_F(KioskSearch, PrintsTheBookingsLiveTicketsOncePerSearch)
{
    kiosk->ara(u"KSK001"_s);
    ASSERT_TRUE(kiosk->yazdirEtkin);
    // The first call returns the tickets and turns the flag off, so the second has nothing to give
    // until the next search.
    EXPECT_EQ(kiosk->yazdir(), liveIds(910001));
    EXPECT_EQ(kiosk->yazdir(), QList<qint64>());
    EXPECT_FALSE(kiosk->yazdirEtkin);

    // Tickets of a booking whose first ticket is used: only the live ones would print.
    kiosk->ara(u"KSK003"_s);
    EXPECT_EQ(kiosk->aktifBiletler(), liveIds(910002));
    // Three tickets less the used one.
    EXPECT_EQ(liveIds(910002).size(), 2);

    // Clearing between search and print must drop the found booking as well as the texts, or the
    // next person could print it.
    kiosk->ara(u"KSK001"_s);
    kiosk->temizle();
    EXPECT_FALSE(kiosk->yazdirEtkin);
    EXPECT_EQ(kiosk->yazdir(), QList<qint64>());
    EXPECT_FALSE(kartBul->tBilet2.set.isActive());
    EXPECT_EQ(kiosk->sonuc, QString());
    EXPECT_EQ(kiosk->grupBasligi, QString());
}

TEST_F(KioskSearch, TheWindowSearchesAndPrintsOnceOnADoublePress)
{
    // One ticket of the booking disabled: listed as cancelled, not printed.
    const qint64 iptal = liveIds(910001).last();
    Connection &db = booth.state().connections.DB;
    QSqlQuery q = db.execute(
        u"SELECT ISDISABLED FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {iptal});
    ASSERT_TRUE(q.next());
    // The old value is kept because the database is shared with the other cases. The guard puts it
    // back even when an ASSERT leaves the case early.
    const QVariant onceki = q.value(0);
    db.execute(u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET ISDISABLED = 1 WHERE ID = ?"_s, {iptal});
    const auto geriAl = qScopeGuard([&] {
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET ISDISABLED = ? WHERE ID = ?"_s,
            {onceki, iptal});
    });
    TFKiosk window(kartBul->tBilet2, booth.prompt);
    window.basligaEkle(u" v1.2.3 - TEST"_s);
    window.show();
    auto *input = window.findChild<QLineEdit *>(u"txtPNR"_s);
    auto *print = window.findChild<QPushButton *>(u"btnYazdir"_s);
    auto *grid = window.findChild<QTableView *>(u"grdBiletler"_s);
    EXPECT_EQ(window.windowTitle(), u"Zentrivo Nesk Bilet Yazdır"_s);
    EXPECT_EQ(window.size(), QSize(1024, 772));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.findChild<QGroupBox *>(u"gbBaslik"_s)->title(),
        u"Zentrivo Bilet Yazdırma - Online Satışlar v1.2.3 - TEST"_s);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(window.findChild<QWidget *>(u"cbYaziciSec"_s), nullptr) << "no printer to choose";
    EXPECT_EQ(input->accessibleName(), u"PNR Giriniz veya Kartınızı Okutunuz"_s);

    auto *araBul = window.findChild<QAction *>(u"miAraBul"_s);
    EXPECT_EQ(araBul->text(), u"Ara Bul"_s);
    EXPECT_EQ(araBul->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(input->actions().contains(araBul));

    // The spy is connected before the search, so it counts every print request of this case.
    QSignalSpy printed(&window, &TFKiosk::yazdirIstendi);
    QTest::keyClicks(input, u"ksk001"_s);
    QTest::keyClick(input, Qt::Key_Return);
    // The field is emptied by the search, ready for the next PNR or card.
    EXPECT_TRUE(input->text().isEmpty());
    EXPECT_TRUE(print->isEnabled());
    int shown = 0;
    // Hidden columns stay in the model, so only the shown ones are counted.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        shown += grid->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 6);
    ASSERT_EQ(grid->model()->rowCount(), 6);
    // The status column is found by its heading, so its position is free to change; -1 means that
    // no heading matched.
    int durum = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == u"Durum"_s)
            durum = c;
    ASSERT_GE(durum, 0);
    QStringList durumlar;
    for (int row = 0; row < 6; ++row)
        durumlar << grid->model()->index(row, durum).data().toString();
    // The cancelled ticket stays in the list but not in the print count: 6 rows, 1 cancelled, 5 to
    // print.
    EXPECT_EQ(durumlar.count(u"İptal"_s), 1) << durumlar.join(u", "_s).toStdString();
    EXPECT_EQ(durumlar.count(u"Aktif"_s), 5) << durumlar.join(u", "_s).toStdString();
    EXPECT_EQ(
        window.findChild<QLabel *>(u"lblSonuc"_s)->text(), u"6 biletten 5 tanesi yazdırılacak."_s);
    QApplication::processEvents();
    saveScreenshot(window, u"kiosk-after-search"_s);

    // The first press turns the button off, so the second one sends no signal.
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1);
    // The ids are read again after the ticket was disabled, so the expected list holds five and
    // not the cancelled one.
    EXPECT_EQ(printed.first().first().value<QList<qint64>>(), liveIds(910001));
    EXPECT_EQ(liveIds(910001).size(), 5);
    EXPECT_FALSE(liveIds(910001).contains(iptal));
    EXPECT_FALSE(print->isEnabled());

    // This time the search goes through the button instead of the Return key; a miss leaves
    // printing off.
    QTest::keyClicks(input, u"ZZZ999"_s);
    QTest::mouseClick(window.findChild<QPushButton *>(u"btnBul"_s), Qt::LeftButton);
    EXPECT_EQ(window.findChild<QLabel *>(u"lblSonuc"_s)->text(), u" Bulunamadı."_s);
    EXPECT_FALSE(print->isEnabled());
}
