/*
 * Checks how the daily booth and web sales are copied from the park database into the ERP tables.
 * The transfer object gets its clock from saatKur, so rules that depend on the hour run at a
 * chosen time, while the dates stay relative to the real current day. The tests go from the bare
 * hour decision through the copy of one day to the catch-up over several days. The usual proof is
 * a row count per day, compared between the source table and its target.
 */
#include "ErpFixture.h"

#include "data/NeskError.h"
#include "erp/NetsisAktarimi.h"
#include "support/TestDatabases.h"

using namespace Qt::StringLiterals;

namespace {

// The date is read at each call and not when the clock is set; just the time of day is fixed.
QDateTime bugunSaat(int saat, int dakika)
{
    return QDateTime(QDate::currentDate(), QTime(saat, dakika));
}

} // namespace

class NetsisAktarimiTest : public ErpFixture
{
protected:
    void saatKur(int saat, int dakika)
    {
        // The lambda is kept by aktarim and runs after this function has returned, so it must
        // capture the two numbers by value.
        aktarim.setSaat([=] { return bugunSaat(saat, dakika); });
    }

    // GoogleTest builds a new fixture object for each test, so a clock or look-back set in one
    // test does not reach the next.
    NetsisAktarimi aktarim {park, erp};
};

TEST_F(NetsisAktarimiTest, TheHourDecidesWhatATickDoes)
{
    // The cases sit on both sides of each limit: 07:59:59 still waits and 08:00 copies the day,
    // 08:59:59 still copies the day and 09:00 turns to the missing days.
    struct Case
    {
        QTime saat;
        NetsisAktarimi::Tik tik;
    } cases[] = {
        {QTime(0, 0), NetsisAktarimi::Tik::Bekle},
        {QTime(7, 59, 59), NetsisAktarimi::Tik::Bekle},
        {QTime(8, 0), NetsisAktarimi::Tik::GunlukAktar},
        {QTime(8, 59, 59), NetsisAktarimi::Tik::GunlukAktar},
        {QTime(9, 0), NetsisAktarimi::Tik::EksikleriAl},
        {QTime(23, 59), NetsisAktarimi::Tik::EksikleriAl},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NetsisAktarimi::tikKarari(c.saat), c.tik) << c.saat.toString().toStdString();
}

TEST_F(NetsisAktarimiTest, TodayIsNeverCopied)
{
    saatKur(10, 0);
    // Without source rows for today, the zero counts in the targets would prove nothing.
    ASSERT_GT(parkSatir(AktarimTablosu::nesk().kaynak, QDate::currentDate()), 0);

    const NetsisAktarimi::GunSonucu sonuc = aktarim.aktar(QDate::currentDate(), true, true);

    EXPECT_FALSE(sonuc.yapildi);
    EXPECT_EQ(erpSatir(AktarimTablosu::nesk().hedef, QDate::currentDate()), 0);
    EXPECT_EQ(erpSatir(AktarimTablosu::web().hedef, QDate::currentDate()), 0);
}

TEST_F(NetsisAktarimiTest, TheCatchUpReachesYesterdayOnlyFromEightOClock)
{
    aktarim.setGeriyeBakis(3);
    const QDate bugun = QDate::currentDate();
    // At 07:30 yesterday is not due yet, so a look-back of 3 gives two days, the oldest first.
    // From 08:00 it gives all three.
    saatKur(7, 30);
    EXPECT_EQ(aktarim.yakalanacakGunler(), (QList<QDate> {bugun.addDays(-3), bugun.addDays(-2)}));
    saatKur(8, 0);
    EXPECT_EQ(aktarim.yakalanacakGunler(),
        (QList<QDate> {bugun.addDays(-3), bugun.addDays(-2), bugun.addDays(-1)}));
    aktarim.setGeriyeBakis(0);
    EXPECT_TRUE(aktarim.yakalanacakGunler().isEmpty());
}

TEST_F(NetsisAktarimiTest, TheCatchUpCopiesTheMissedDaysAndLeavesDaysPresentAlone)
{
    const QDate bugun = QDate::currentDate();
    const QString nesk = AktarimTablosu::nesk().hedef;
    const QString web = AktarimTablosu::web().hedef;
    saatKur(9, 15);
    aktarim.setGeriyeBakis(3);
    // Copies the middle one of the three days beforehand, so the catch-up meets a present day
    // between two missing ones.
    aktarim.aktar(bugun.addDays(-2), false, false);
    // The ids show that the very same rows are still there afterwards; a count would also match if
    // the day had been deleted and copied again.
    const QString oncekiKimlikler = erpDegeri(
        u"SELECT string_agg(NETSIS_ID::text, ',' ORDER BY NETSIS_ID) FROM EBT_KASATONETSIS"_s);

    const QList<NetsisAktarimi::GunSonucu> sonuclar = aktarim.eksikleriAl();

    // The results come oldest day first, so index 1 is the day two back, the one copied above.
    ASSERT_EQ(sonuclar.size(), 3);
    EXPECT_TRUE(sonuclar[1].nesk.zatenVardi);
    EXPECT_TRUE(sonuclar[1].web.zatenVardi);
    EXPECT_EQ(erpDegeri(u"SELECT string_agg(NETSIS_ID::text, ',' ORDER BY NETSIS_ID) "
                        "FROM EBT_KASATONETSIS WHERE TARIH = ?"_s,
                  {metin(bugun.addDays(-2))}),
        oncekiKimlikler);
    for (int n : {1, 3}) {
        EXPECT_EQ(erpSatir(nesk, bugun.addDays(-n)),
            parkSatir(AktarimTablosu::nesk().kaynak, bugun.addDays(-n)));
        EXPECT_EQ(erpSatir(web, bugun.addDays(-n)),
            parkSatir(AktarimTablosu::web().kaynak, bugun.addDays(-n)));
    }
    // Four days back lies just outside the look-back of 3.
    EXPECT_EQ(erpSatir(nesk, bugun.addDays(-4)), 0);
}

// A catch-up told to stop keeps the days it copied and leaves the next ones for the next run.
TEST_F(NetsisAktarimiTest, TheCatchUpReportsEachDayAndStopsWhereItIsTold)
{
    const QDate bugun = QDate::currentDate();
    const QString nesk = AktarimTablosu::nesk().hedef;
    saatKur(9, 15);
    aktarim.setGeriyeBakis(3);
    QList<std::tuple<int, int, QDate>> bildirilen;
    // The callback is asked before each day, and false ends the run. With 0 days done it returns
    // true and the first day is copied; with 1 done it returns false, hence two reports but one
    // result.
    const QList<NetsisAktarimi::GunSonucu> sonuclar
        = aktarim.eksikleriAl([&](int yapilan, int toplam, const QDate &siradaki) {
              bildirilen << std::tuple(yapilan, toplam, siradaki);
              return yapilan < 1;
          });

    EXPECT_EQ(bildirilen,
        (QList<std::tuple<int, int, QDate>> {
            {0, 3, bugun.addDays(-3)}, {1, 3, bugun.addDays(-2)}}));
    ASSERT_EQ(sonuclar.size(), 1);
    EXPECT_EQ(sonuclar[0].gun, bugun.addDays(-3));
    EXPECT_EQ(erpSatir(nesk, bugun.addDays(-3)),
        parkSatir(AktarimTablosu::nesk().kaynak, bugun.addDays(-3)));
    // Two equal counts could both be zero, so the copied day must also have rows.
    EXPECT_GT(erpSatir(nesk, bugun.addDays(-3)), 0);
    for (int n : {1, 2}) {
        ASSERT_GT(parkSatir(AktarimTablosu::nesk().kaynak, bugun.addDays(-n)), 0) << n;
        EXPECT_EQ(erpSatir(nesk, bugun.addDays(-n)), 0) << n;
    }

    // The next run goes on with the days left.
    EXPECT_EQ(aktarim.eksikleriAl().size(), 3);
    // The result list above has three entries and not two, because a day already present is
    // reported as well.
    EXPECT_EQ(erpSatir(nesk, bugun.addDays(-1)),
        parkSatir(AktarimTablosu::nesk().kaynak, bugun.addDays(-1)));
}

TEST_F(NetsisAktarimiTest, AFailureNamesTableAndDayAndStopsBeforeTheWebSales)
{
    saatKur(10, 0);
    // The refusal hits the booth table, which is copied first, so the web table must stay empty
    // too.
    satirReddet(AktarimTablosu::nesk().hedef, 1);
    try {
        aktarim.aktar(dun(), false, false);
        FAIL() << "the refused row went unnoticed";
    } catch (const NeskError &e) {
        EXPECT_TRUE(e.text().startsWith(u"EBT_KASATONETSIS tablosuna %1 günü aktarılamadı"_s.arg(
            dun().toString(u"dd.MM.yyyy"_s))))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(u"ERP satiri reddetti"_s)) << e.text().toStdString();
    }
    EXPECT_EQ(erpSatir(AktarimTablosu::nesk().hedef, dun()), 0);
    EXPECT_EQ(erpSatir(AktarimTablosu::web().hedef, dun()), 0);
}
