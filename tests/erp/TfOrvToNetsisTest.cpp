/*
 * Drives the transfer window as a person and its timer would: by clicks on named buttons, by
 * direct calls of the timer's slot and through a scripted prompt instead of message boxes. SetUp
 * opens a new window with the look-back at zero and the clock at ten, so a test that needs a
 * catch-up or another hour sets it before the mode is started or the tick is called. Results are
 * read from the database counts, the rows the grids show and the status label. Two tests step in
 * while a transfer is still under way, one with a tick during an error message, the other with a
 * cancel in the progress dialog.
 */
#include "ErpFixture.h"

#include "erp/AktarimTablosu.h"
#include "erp/NetsisAktarimi.h"
#include "erp/ui/TfOrvToNetsis.h"
#include "erp/ui/VeriIzgarasi.h"
#include "support/BoothFixture.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A person who, while an error message is open, lets something else happen first (a timer
// tick comes through the message box's own event loop).
class MesajSirasindaPrompt : public ScriptedPrompt
{
public:
    // May stay empty. Calling an empty std::function throws, hence the check before the call.
    std::function<void()> mesajAcikken;

    void error(const QString &text) override
    {
        // The message is recorded first, so it is already in messages when the hook runs. The hook
        // ends before error returns, which means the window is still inside its error handling at
        // that time.
        ScriptedPrompt::error(text);
        if (mesajAcikken)
            mesajAcikken();
    }
};

} // namespace

class TfOrvToNetsisTest : public ErpFixture
{
protected:
    void SetUp() override
    {
        ErpFixture::SetUp();
        pencere = std::make_unique<TfOrvToNetsis>(park, erp, prompt);
        // No catch-up unless a test asks for one: the copies are the test's own.
        pencere->aktarim().setGeriyeBakis(0);
        saatKur(10, 0);
    }

    // Replaces the clock of the window's own transfer object; it can be called again in the middle
    // of a test to move the time on.
    void saatKur(int saat, int dakika)
    {
        pencere->aktarim().setSaat(
            [=] { return QDateTime(QDate::currentDate(), QTime(saat, dakika)); });
    }
    template<typename T>
    T *bul(const QString &name)
    {
        T *widget = pencere->findChild<T *>(name);
        // ASSERT_NE cannot be used in a function that returns a value, so a missing widget is
        // recorded under its name with EXPECT_NE.
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    void tikla(const QString &name) { QTest::mouseClick(bul<QPushButton>(name), Qt::LeftButton); }
    QString durum() { return bul<QLabel>(u"lblDurum"_s)->text(); }
    // Counts the rows the grid shows, after its filter; erpSatir counts those in the database.
    int satir(const QString &grid) { return bul<VeriIzgarasi>(grid)->gorunenSatir(); }

    // Members are destroyed in reverse order, so the prompt, declared before the window that was
    // given it, outlives that window.
    MesajSirasindaPrompt prompt;
    std::unique_ptr<TfOrvToNetsis> pencere;
    const QString nesk = AktarimTablosu::nesk().hedef;
    const QString web = AktarimTablosu::web().hedef;
};

TEST_F(TfOrvToNetsisTest, ShowsItsControlsAsTheParkNamesThem)
{
    EXPECT_EQ(pencere->windowTitle(), u"ORV To Netsis v1"_s);
    auto *pc = bul<QTabWidget>(u"pcAktarim"_s);
    ASSERT_EQ(pc->count(), 4);
    EXPECT_EQ(pc->tabText(0), u"Nesk ORV"_s);
    EXPECT_EQ(pc->tabText(1), u"Nesk Netsis"_s);
    EXPECT_EQ(pc->tabText(2), u"Web ORV"_s);
    EXPECT_EQ(pc->tabText(3), u"Web Netsis"_s);
    EXPECT_EQ(pc->currentIndex(), 3);
    for (const QString &name :
        {u"cbOtomatikAktar"_s, u"cbNeskYenidenAktar"_s, u"cbWebYenidenAktar"_s})
        EXPECT_FALSE(bul<QCheckBox>(name)->isChecked());
    // Opening the window starts nothing: the timer runs and the date moves to yesterday only after
    // aktarimModunuBaslat.
    EXPECT_FALSE(pencere->tmrAktar()->isActive());
    EXPECT_EQ(bul<QDateEdit>(u"deTarih"_s)->date(), QDate::currentDate());
}

TEST_F(TfOrvToNetsisTest, TransferringTodayOnlyRefreshesTheLists)
{
    tikla(u"btnAktar"_s);

    // The date still stands on today, which is not copied. The source grid fills all the same, so
    // the click did load the lists.
    EXPECT_GT(satir(u"grdNeskOrv"_s), 0);
    EXPECT_EQ(satir(u"grdNeskNetsis"_s), 0);
    EXPECT_EQ(erpSatir(nesk, QDate::currentDate()), 0);
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
}

TEST_F(TfOrvToNetsisTest, ABackStepAndATransferCopyTheDayAndListIt)
{
    // One step back from today selects yesterday, the newest day that can be copied.
    tikla(u"btnGeri"_s);
    tikla(u"btnAktar"_s);

    const int sayi = parkSatir(AktarimTablosu::nesk().kaynak, dun());
    EXPECT_EQ(erpSatir(nesk, dun()), sayi);
    EXPECT_EQ(satir(u"grdNeskNetsis"_s), sayi);
    EXPECT_EQ(satir(u"grdWebNetsis"_s), parkSatir(AktarimTablosu::web().kaynak, dun()));
    EXPECT_TRUE(durum().contains(u"EBT_KASATONETSIS %1 satır aktarıldı"_s.arg(sayi)))
        << durum().toStdString();

    auto *filtre = bul<VeriIzgarasi>(u"grdNeskNetsis"_s)->filtre();
    EXPECT_EQ(filtre->placeholderText(), u"Filtrelemek için burayi kullaniniz"_s);
    filtre->setText(u"KREDI KARTI"_s);
    // More than none and fewer than all: the filter has to hide some rows and keep others.
    EXPECT_GT(satir(u"grdNeskNetsis"_s), 0);
    EXPECT_LT(satir(u"grdNeskNetsis"_s), sayi);
    filtre->clear();

    pencere->resize(1280, 640);
    saveScreenshot(*pencere, u"TfOrvToNetsis-aktarim-sonrasi"_s);
}

TEST_F(TfOrvToNetsisTest, TheTimerWaitsForEightOClockThenCopiesYesterday)
{
    pencere->aktarimModunuBaslat();
    ASSERT_TRUE(pencere->tmrAktar()->isActive());
    // This is 45 minutes in milliseconds. It is shorter than the hour from 08:00 to 09:00 in which
    // a tick copies yesterday, so at least one tick falls into that hour.
    EXPECT_EQ(pencere->tmrAktar()->interval(), 2700000);
    EXPECT_EQ(bul<QDateEdit>(u"deTarih"_s)->date(), dun());

    saatKur(7, 59);
    // The slot is called directly, so the test need not wait for the real interval.
    pencere->tmrAktarTimer();
    EXPECT_EQ(erpSatir(nesk, dun()), 0);

    saatKur(8, 0);
    pencere->tmrAktarTimer();
    EXPECT_EQ(erpSatir(nesk, dun()), parkSatir(AktarimTablosu::nesk().kaynak, dun()));
    EXPECT_EQ(erpSatir(web, dun()), parkSatir(AktarimTablosu::web().kaynak, dun()));
    EXPECT_TRUE(pencere->tmrAktar()->isActive());
}

TEST_F(TfOrvToNetsisTest, TheTimerSurvivesAnUnreachableErpAndTriesAgain)
{
    pencere->aktarimModunuBaslat();
    // Swapped after the start, so the failure happens inside the tick.
    erp.setConnectionString(ulasilamayanErp());

    saatKur(8, 10);
    pencere->tmrAktarTimer();

    EXPECT_TRUE(pencere->tmrAktar()->isActive());
    EXPECT_TRUE(durum().contains(u"Bağlantı kurulamadı"_s)) << durum().toStdString();
    // Nobody may be there to close a message box at eight in the morning.
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();

    erp.setConnectionString(TestDatabases::instance().erpConnectionString());
    // This is 45 minutes after the failed tick, so it stands for the next one, still before nine.
    saatKur(8, 55);
    pencere->tmrAktarTimer();
    EXPECT_TRUE(pencere->tmrAktar()->isActive());
    EXPECT_EQ(erpSatir(nesk, dun()), parkSatir(AktarimTablosu::nesk().kaynak, dun()));
}

TEST_F(TfOrvToNetsisTest, ATickWhileAnErrorIsShownStartsNoSecondTransfer)
{
    // Starting the mode also sets the date to yesterday, so the click below has a day to copy
    // without a step back.
    pencere->aktarimModunuBaslat();
    satirReddet(web, 1);
    int tiklar = 0;
    prompt.mesajAcikken = [&] {
        // The refusal is lifted before the tick, so a second transfer started here would succeed
        // and leave web rows. The zero count below therefore shows that none was started.
        reddetmeyiKaldir();
        saatKur(8, 10);
        pencere->tmrAktarTimer();
        ++tiklar;
    };

    tikla(u"btnAktar"_s);

    EXPECT_EQ(tiklar, 1);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].startsWith(u"EBT_ASISTONETSIS tablosuna"_s))
        << prompt.messages[0].toStdString();
    // The booth sales went in before the web copy failed; the web sales wait for the next run.
    EXPECT_EQ(erpSatir(web, dun()), 0);

    // Without the hook the next tick runs on its own. The clock still stands at 08:10 from the
    // hook, which is within the hour of the daily copy.
    prompt.mesajAcikken = nullptr;
    pencere->tmrAktarTimer();
    EXPECT_EQ(erpSatir(web, dun()), parkSatir(AktarimTablosu::web().kaynak, dun()));
}

TEST_F(TfOrvToNetsisTest, StartingLateCatchesUpTheMissedDays)
{
    pencere->aktarim().setGeriyeBakis(2);
    saatKur(9, 30);
    pencere->aktarimModunuBaslat();
    // Runs the event loop for a moment, so that work queued by the start can finish before the
    // rows are counted.
    QTest::qWait(50);

    for (int n : {1, 2})
        EXPECT_EQ(erpSatir(nesk, QDate::currentDate().addDays(-n)),
            parkSatir(AktarimTablosu::nesk().kaynak, QDate::currentDate().addDays(-n)));
    EXPECT_EQ(erpSatir(nesk, QDate::currentDate().addDays(-3)), 0);
}

// "İptal" in the catch-up's progress stops before the next day: the days copied stay, the
// status says the rest comes with the next run, and the next run takes it.
TEST_F(TfOrvToNetsisTest, CancellingTheCatchUpKeepsTheDaysCopied)
{
    const QDate bugun = QDate::currentDate();
    pencere->aktarim().setGeriyeBakis(3);
    saatKur(9, 30);
    // The progress lets events through between the days once it shows; the person presses
    // "İptal" as soon as it does.
    QProgressDialog *goruldu = nullptr;
    QTimer kisi;
    // With an interval of 0 the timer fires whenever the event loop gets to run, so the press
    // comes as soon as the dialog lets events through.
    kisi.setInterval(0);
    QObject::connect(&kisi, &QTimer::timeout, [&] {
        auto *ilerleme = pencere->findChild<QProgressDialog *>(u"eksikGunlerIlerlemesi"_s);
        // The dialog can exist before it is shown, and a person can press only what is visible.
        if (!ilerleme || !ilerleme->isVisible())
            return;
        // Serves later just as proof that the dialog was seen. The dialog is gone by then, so the
        // pointer may be compared but not followed.
        goruldu = ilerleme;
        saveScreenshot(*ilerleme, u"TfOrvToNetsis-eksik-gunler"_s);
        ilerleme->cancel();
        kisi.stop();
    });
    kisi.start();
    pencere->aktarimModunuBaslat();
    QTest::qWait(50);
    kisi.stop();

    ASSERT_NE(goruldu, nullptr);
    // The oldest day must be there and the newest must not; whether the day between them was
    // copied before the press took effect is left open.
    EXPECT_EQ(erpSatir(nesk, bugun.addDays(-3)),
        parkSatir(AktarimTablosu::nesk().kaynak, bugun.addDays(-3)));
    ASSERT_GT(parkSatir(AktarimTablosu::nesk().kaynak, bugun.addDays(-1)), 0);
    EXPECT_EQ(erpSatir(nesk, bugun.addDays(-1)), 0);
    EXPECT_TRUE(bul<QLabel>(u"lblDurum"_s)->text().contains(u"aktarımı durduruldu"_s))
        << bul<QLabel>(u"lblDurum"_s)->text().toStdString();
    EXPECT_EQ(pencere->findChild<QProgressDialog *>(u"eksikGunlerIlerlemesi"_s), nullptr);

    pencere->eksikleriAl();
    for (int n : {1, 2})
        EXPECT_EQ(erpSatir(nesk, bugun.addDays(-n)),
            parkSatir(AktarimTablosu::nesk().kaynak, bugun.addDays(-n)));
}
