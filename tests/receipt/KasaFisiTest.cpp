#include "ReceiptFixture.h"

#include "fiscal/KasaFisi.h"
#include "fiscal/SatisBelgesi.h"
#include "sale/Odeme.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// "Fiş Kes" for a sale stored as an operation of one reservation row, the basket of two entry
// tickets at 20 paid in cash.
class KasaFisiTest : public ReceiptFixture
{
protected:
    void SetUp() override
    {
        ReceiptFixture::SetUp();
        operasyon = satisKaydet({{{4901, 2, 40}}, 40});
        belge = std::make_unique<SatisBelgesi>(state(), odeme(), *fis);
        belge->CompleteSale = [this] {
            state().FRezOlusturudu = true;
            state().LastOperationId = int(operasyon);
            return true;
        };
        sepeteEkle(1, 2, 20);
        odeme().setAlan(Odeme::Alan::CurrNakit, 40);
    }

    void fisKes()
    {
        booth.prompt.answers << true;
        belge->fisKesClick();
    }

    qint64 operasyon = 0;
    std::unique_ptr<SatisBelgesi> belge;
};

} // namespace

// A receipt whose opening, line or payment the register refuses is voided, never closed, and
// reported as not printed; "Fiş Kes" again prints it once.
TEST_F(KasaFisiTest, RefusedStepVoidsTheReceiptAndFails)
{
    const struct
    {
        const char *op;
        // A refused opening leaves nothing to void.
        int iptal;
    } cases[] = {{"FisBaslat", 0}, {"SatisYap", 1}, {"Odeme", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        const QString op = QString::fromUtf8(c.op);
        const int oncekiIptal = iptalSayisi();
        const qsizetype oncekiFis = fisler().size();
        state().FFisKesildi = false;
        booth.prompt.messages.clear();
        sim.setFault(u"deny"_s, {{u"op"_s, op}});

        fisKes();
        EXPECT_EQ(messages(), QStringList {u"Fiş yazdırılamadı!!"_s});
        EXPECT_FALSE(state().FFisKesildi);
        EXPECT_EQ(fisler().size(), oncekiFis);
        EXPECT_EQ(iptalSayisi(), oncekiIptal + c.iptal);
        EXPECT_EQ(islemler().last(), u"FisiIptalEt"_s);
        EXPECT_FALSE(islemler().contains(u"FisiKapat"_s));
        EXPECT_TRUE(kasa->log().contains(u"%1 işlemini reddetti"_s.arg(op)))
            << kasa->log().toStdString();
        EXPECT_TRUE(kayitlar(operasyon).isEmpty());
    }

    sim.setFault(u"none"_s);
    booth.prompt.messages.clear();
    fisKes();
    EXPECT_TRUE(state().FFisKesildi) << messages().join(u'\n').toStdString();
    ASSERT_EQ(fisler().size(), 1);
    EXPECT_EQ(fisler()[0].satirlar, (FisSatirlari {{1, 17}, {3, 23}}));
    EXPECT_EQ(kayitlar(operasyon), (QList<KesilenFis> {{operasyon, 1, 40, 40}}));
}

// The close whose answer never comes is settled by the register's day count, asked again on a
// new connection; only a count one higher makes the receipt printed, and only a printed one is
// recorded, so a retry prints exactly what is missing.
TEST_F(KasaFisiTest, CloseWithoutAnAnswerIsSettledByTheRegistersState)
{
    const struct
    {
        const char *name;
        const char *mode;
        const char *then;
        bool basildi;
        int kapanan;
        int iptal;
        bool belirsiz;
    } cases[] = {
        {"printed, the answer lost", "stallClose", "none", true, 1, 0, false},
        {"lost at the close", "loseClose", "none", false, 0, 1, false},
        {"state cannot be asked", "stallClose", "refuse", false, 1, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess kasaSim;
        QString error;
        ASSERT_TRUE(kasaSim.start(&error)) << error.toStdString();
        KasaBilgi kasaBilgi(state().yk,
            YazarKasaAyarlari {u"127.0.0.1"_s, kasaSim.port(), u"T1"_s, 1, u"1234"_s},
            booth.prompt);
        FisIslemleri islemler(state(), kasaBilgi);
        const qint64 op = satisKaydet({{{4901, 2, 40}}, 40});
        state().LastOperationId = int(op);
        state().FFisKesildi = false;
        booth.prompt.messages.clear();
        kasaSim.setFault(QString::fromUtf8(c.mode), {{u"then"_s, QString::fromUtf8(c.then)}});

        EXPECT_EQ(islemler.SatisFisiKes(), c.basildi) << kasaBilgi.log().toStdString();
        EXPECT_EQ(state().FFisKesildi, c.basildi);
        int kapanan = 0;
        int iptal = 0;
        for (const QJsonObject &entry : kasaSim.journal()) {
            kapanan += entry.value(u"durum"_s).toString() == u"Kapandi"_s;
            iptal += entry.value(u"durum"_s).toString() == u"Iptal"_s;
        }
        EXPECT_EQ(kapanan, c.kapanan);
        EXPECT_EQ(iptal, c.iptal);
        EXPECT_EQ(kayitlar(op).size(), c.basildi ? 1 : 0);
        EXPECT_EQ(messages().contains(FisIslemleri::belirsizMesaji()), c.belirsiz)
            << messages().join(u'\n').toStdString();
        if (c.belirsiz)
            continue;

        kasaSim.setFault(u"none"_s);
        state().FFisKesildi = false;
        EXPECT_TRUE(FisIslemleri(state(), kasaBilgi).SatisFisiKes())
            << kasaBilgi.log().toStdString();
        int sonra = 0;
        for (const QJsonObject &entry : kasaSim.journal())
            sonra += entry.value(u"durum"_s).toString() == u"Kapandi"_s;
        EXPECT_EQ(sonra, 1) << "the sale must end up on one receipt";
    }
}

TEST_F(KasaFisiTest, ReceiptWithoutLinesIsVoidedNotClosed)
{
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    kasa->KasiyerBaglan();
    KasaFisi bos(*kasa);
    ASSERT_TRUE(bos.baslat());
    // A free guest's line of zero is left out.
    ASSERT_TRUE(bos.satirlariGonder({{5, 0}}));
    EXPECT_EQ(bos.kapat(), KasaFisi::Kapanis::Basilmadi);
    EXPECT_EQ(islemler(),
        QStringList({u"Baglan"_s, u"KasiyerGiris"_s, u"FisBaslat"_s, u"FisiIptalEt"_s}));
    EXPECT_EQ(iptalSayisi(), 1);
    EXPECT_TRUE(fisler().isEmpty());
}

TEST_F(KasaFisiTest, FreeGuestAddsNoLineToAPaidReceipt)
{
    sepeteEkle(5, 1, 0);
    fisKes();
    EXPECT_TRUE(state().FFisKesildi) << kasa->log().toStdString();
    ASSERT_EQ(fisler().size(), 1);
    EXPECT_EQ(fisler()[0].satirlar, (FisSatirlari {{1, 17}, {3, 23}}));
}
