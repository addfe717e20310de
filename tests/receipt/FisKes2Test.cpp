/*
 * Checks how a stored operation becomes receipts: where its rows are cut, which PLU lines they
 * turn into, which payments are sent and what a retry prints after a failure. Each test stores a
 * sale with satisKaydet(), issues it and compares what the simulated register closed (fisler())
 * and received (islemler()) with the records kept in the database (kayitlar()). Closed receipts
 * pile up within a test, so the loops count from the number there was before.
 */
#include "ReceiptFixture.h"

#include "data/NeskError.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Odemeler = QList<QPair<int, double>>;

// Receipts of operations stored in the park database, from its receipt list.
class FisKes2 : public ReceiptFixture
{
protected:
    // FisKes2 as "Fiş Kes" sees it: a lost link is a failure too, its reason in the log.
    bool kes(FisIslemleri &islemler, qint64 operationId)
    {
        try {
            return islemler.FisKes2(operationId);
        } catch (const NeskError &e) {
            // The assertions print this log when they fail, so the reason for a lost link is not
            // swallowed.
            kasa->logaEkle(e.text());
            return false;
        }
    }

    // The column name is put into the SQL text because only values can be bound. A SUM over no
    // rows still returns one row holding NULL, which reads as 0; -1 means there was no row at all.
    double parkToplami(const QString &sutun, qint64 operationId)
    {
        QSqlQuery q = state().connections.DB.execute(
            u"SELECT SUM(%1) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s.arg(sutun),
            {operationId});
        return q.next() ? q.value(0).toDouble() : -1;
    }
};

} // namespace

// A split sale of three receipts whose third fails after two closed: the two are recorded as
// they close, and "Fiş Kes" again, even after a restart, prints the third alone. Whatever the
// failure, the sale ends up on exactly three receipts that carry its totals and payments.
TEST_F(FisKes2, RetryAfterTheThirdReceiptFailedPrintsOnlyTheThird)
{
    // op names the register operation to refuse and is null for the modes that take none.
    const struct
    {
        const char *name;
        const char *mode;
        const char *op;
    } cases[] = {
        {"link dropped at a line", "drop", nullptr},
        {"receipt refused", "deny", "FisBaslat"},
        {"line refused", "deny", "SatisYap"},
        {"payment refused", "deny", "Odeme"},
        {"close refused", "deny", "FisiKapat"},
        {"receipt lost at the close", "loseClose", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // 700 | 600 + 500 | 400: the third receipt starts where 1100 + 400 passes 1195.
        const qint64 op = satisKaydet(
            {{{4931, 7, 700}, {4931, 6, 600}, {4931, 5, 500}, {4931, 4, 400}}, 1100, 1100});
        const qsizetype onceki = fisler().size();
        // Two receipts may close before the fault strikes, so it hits the third.
        QJsonObject arguments {{u"afterReceipts"_s, 2}};
        if (c.op)
            arguments.insert(u"op"_s, QString::fromUtf8(c.op));
        sim.setFault(QString::fromUtf8(c.mode), arguments);

        EXPECT_FALSE(kes(*fis, op));
        EXPECT_EQ(fisler().size(), onceki + 2);
        EXPECT_EQ(kayitlar(op).size(), 2);

        sim.setFault(u"none"_s);
        // A new object has none of the first one's memory, so it can skip the two closed receipts
        // only by reading their records.
        FisIslemleri yeniden(state(), *kasa);
        ASSERT_TRUE(kes(yeniden, op)) << kasa->log().toStdString();
        const QList<Fis> list = fisler().mid(onceki);
        ASSERT_EQ(list.size(), 3);
        EXPECT_EQ(list[2].satirlar, (FisSatirlari {{5, 400}}));
        double toplam = 0;
        // Indexed by payment type: 0 cash, 1 card, 2 open account.
        double odenen[3] = {0, 0, 0};
        for (const Fis &f : list) {
            toplam += f.toplam;
            for (const auto &[tip, tutar] : f.odemeler)
                odenen[tip] += tutar;
            // Change is handed back in cash. Without subtracting it, the cash sum could exceed the
            // PAYMENTCASH of the sale.
            odenen[0] -= f.paraUstu;
        }
        EXPECT_DOUBLE_EQ(toplam, parkToplami(u"TOTAL"_s, op));
        EXPECT_DOUBLE_EQ(odenen[0], parkToplami(u"PAYMENTCASH"_s, op));
        EXPECT_DOUBLE_EQ(odenen[1], parkToplami(u"PAYMENTCARD"_s, op));
        // The sale of 2200 is paid half in cash and half by card, and each receipt carries the
        // same halves: 700 is 350 and 350, 1100 is 550 and 550, 400 is 200 and 200.
        EXPECT_EQ(kayitlar(op),
            (QList<KesilenFis> {
                {op, 1, 700, 350, 350}, {op, 2, 1100, 550, 550}, {op, 3, 400, 200, 200}}));

        // With all three receipts on record, another call must succeed without sending the
        // register a single command.
        const qsizetype gonderilen = islemler().size();
        EXPECT_TRUE(kes(yeniden, op));
        EXPECT_EQ(islemler().size(), gonderilen) << "the third try sent something";
    }
}

TEST_F(FisKes2, ReceiptIsCutBeforeTheLineThatWouldTakeItAbove1195)
{
    // Aquapark sessions (PLU 5) are receipted whole.
    const qint64 op = satisKaydet({{{4931, 7, 700}, {4931, 6, 600}, {4931, 1, 100}}, 1400});
    ASSERT_TRUE(fis->FisKes2(op)) << kasa->log().toStdString();

    // 700 + 600 = 1300 would pass 1195, so the second row opens a new receipt, where 600 + 100 =
    // 700 fits. Each receipt is paid with its own total out of the 1400 in cash.
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].satirlar, (FisSatirlari {{5, 700}}));
    EXPECT_EQ(list[0].odemeler, (Odemeler {{0, 700}}));
    EXPECT_EQ(list[1].satirlar, (FisSatirlari {{5, 600}, {5, 100}}));
    EXPECT_EQ(list[1].odemeler, (Odemeler {{0, 700}}));
}

TEST_F(FisKes2, LineAboveTheCutGoesAloneOnOneReceipt)
{
    const qint64 op = satisKaydet({{{4931, 10, 1500}, {4931, 1, 100}}, 0, 1600});
    ASSERT_TRUE(fis->FisKes2(op)) << kasa->log().toStdString();

    // A row is not divided to fit: 1500 is printed above the cut, and the row of 100 then needs a
    // receipt of its own. Both are paid by card, type 1.
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].satirlar, (FisSatirlari {{5, 1500}}));
    EXPECT_EQ(list[0].odemeler, (Odemeler {{1, 1500}}));
    EXPECT_EQ(list[1].satirlar, (FisSatirlari {{5, 100}}));
    EXPECT_EQ(list[1].odemeler, (Odemeler {{1, 100}}));
}

TEST_F(FisKes2, LinesFollowTheirGroup)
{
    // Expected lines are pairs of PLU and amount. Two entries for 40 keep 2 x 8.5 = 17 on PLU 1
    // and move the other 23 to PLU 3; three for 45 give 25.5 and 19.5. Booth 1053 keeps the same
    // 40 in one line.
    const struct
    {
        const char *name;
        int gise;
        QList<Rezervasyon> satirlar;
        FisSatirlari beklenen;
    } cases[] = {
        {"card whole", 12, {{4925, 1, 450}}, {{2, 450}}},
        {"entry split at 8.5 a person", 12, {{4901, 2, 40}}, {{1, 17}, {3, 23}}},
        {"entry at 8.5 whole", 12, {{4901, 2, 17}}, {{1, 17}}},
        {"special booth whole", 1053, {{4901, 2, 40}}, {{1, 40}}},
        {"free row sends nothing", 12, {{4901, 1, 40}, {4930, 1, 0}}, {{1, 8.5}, {3, 31.5}}},
        {"mixed", 12, {{4925, 1, 300}, {4901, 3, 45}, {4932, 2, 30}},
            {{2, 300}, {1, 25.5}, {3, 19.5}, {4, 30}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole sum is stored as cash, so a single cash payment of that amount is expected.
        double toplam = 0;
        for (const Rezervasyon &r : c.satirlar)
            toplam += r.toplam;
        Satis satis {c.satirlar, toplam};
        satis.gise = c.gise;
        const qsizetype onceki = fisler().size();
        ASSERT_TRUE(fis->FisKes2(satisKaydet(satis))) << kasa->log().toStdString();
        const QList<Fis> list = fisler();
        // Every case adds up to less than 1195, so it must fit on one receipt.
        ASSERT_EQ(list.size(), onceki + 1);
        EXPECT_EQ(list.last().satirlar, c.beklenen);
        EXPECT_EQ(list.last().odemeler, (Odemeler {{0, toplam}}));
    }
}

TEST_F(FisKes2, OpenAccountIsPaidWhenTheFirstRowHasAnAgencyAndAnOpenPayment)
{
    // The amounts after the rows are cash, card and open account; here only the last is used.
    Satis satis {{{4931, 2, 60}, {4932, 1, 40}}, 0, 0, 100};
    satis.acente = 501;
    ASSERT_TRUE(fis->FisKes2(satisKaydet(satis))) << kasa->log().toStdString();
    ASSERT_EQ(fisler().size(), 1);
    EXPECT_EQ(fisler()[0].odemeler, (Odemeler {{2, 100}}));
    // Issued for a stored operation, not for the sale on the screen.
    EXPECT_FALSE(state().acikHesapmi);
    EXPECT_FALSE(state().FFisKesildi);
}

TEST_F(FisKes2, OpenPaymentWithoutAnAgencyIsNotPaidSoTheReceiptIsNotClosed)
{
    // The same open payment as in the test above, but no acente is set. No payment goes out, the
    // opened receipt is voided and no record is written.
    const qint64 op = satisKaydet({{{4931, 1, 100}}, 0, 0, 100});
    EXPECT_FALSE(fis->FisKes2(op));
    EXPECT_TRUE(fisler().isEmpty());
    EXPECT_EQ(islemler().last(), u"FisiIptalEt"_s);
    EXPECT_FALSE(islemler().contains(u"Odeme"_s));
    EXPECT_TRUE(kayitlar(op).isEmpty());
}

// An operation with nothing to ring up is no printed receipt, and the register is not even
// asked: a receipt without lines is never opened, let alone closed.
TEST_F(FisKes2, OperationWithoutLinesSendsNothingAndReportsNothingPrinted)
{
    // The second case stores its operation while the table is being built, so both exist before
    // the first check.
    const struct
    {
        const char *name;
        qint64 operasyon;
    } cases[] = {
        {"no receipt list", 999999999},
        {"only free rows", satisKaydet({{{4930, 1, 0}, {4930, 2, 0}}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(fis->FisKes2(c.operasyon));
        EXPECT_TRUE(islemler().isEmpty()) << islemler().join(u' ').toStdString();
        EXPECT_TRUE(kasa->logSatirlari().last().contains(u"fişe yazılacak satırı yok"_s));
    }
}

TEST_F(FisKes2, SaleInSplitModeIsReceiptedFromItsOperation)
{
    MainState &s = state();
    s.SplitReceiptsByLimit = true;
    Satis satis {{{4931, 7, 700}, {4931, 6, 600}}, 0, 0, 1300};
    satis.acente = 502;
    s.LastOperationId = int(satisKaydet(satis));
    // The basket on the screen is one line of 13 at 100, while the stored sale has rows of 700 and
    // 600. Receipts of 700 and 600 can therefore only come from the operation in LastOperationId.
    sepeteEkle(5, 13, 100);

    ASSERT_TRUE(fis->SatisFisiKes()) << kasa->log().toStdString();
    // Unlike a direct call of FisKes2, issuing the sale on the screen sets both flags.
    EXPECT_TRUE(s.FFisKesildi);
    EXPECT_TRUE(s.acikHesapmi);
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].odemeler, (Odemeler {{2, 700}}));
    EXPECT_EQ(list[1].odemeler, (Odemeler {{2, 600}}));
}

TEST_F(FisKes2, NoReceiptBoothSendsNothing)
{
    // A booth that issues no receipts reports success, although nothing reaches the register.
    state().NoFiscalReceipt = true;
    EXPECT_TRUE(fis->FisKes2(satisKaydet({{{4931, 1, 100}}, 100})));
    EXPECT_TRUE(islemler().isEmpty());
}

TEST_F(FisKes2, RegisterDownGivesFalseBeforeAnything)
{
    // The sale is stored before the register stops, so only the connection can fail. The log must
    // begin with the connection error, so nothing was logged ahead of it.
    const qint64 op = satisKaydet({{{4931, 1, 100}}, 100});
    sim.stop();
    EXPECT_FALSE(fis->FisKes2(op));
    EXPECT_TRUE(kasa->log().startsWith(u"Bağlantı Kurulamadı. Hata: "_s));
}
