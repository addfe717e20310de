#include "ReceiptFixture.h"

#include "fiscal/KasaFisi.h"
#include "fiscal/SatisBelgesi.h"
#include "sale/Odeme.h"

#include <QJsonObject>
#include <QSqlQuery>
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
        belge->CompleteSale = [this](bool) {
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
        // The register's reason under the failure.
        EXPECT_EQ(messages(),
            QStringList {
                u"Fiş yazdırılamadı!!\nYazarkasa %1 işlemini reddetti (arıza modu)."_s.arg(op)});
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
// new connection; only a count one higher makes the receipt printed. When the register cannot
// tell either, the cashier looks at the paper ("Fiş yazıldı mı?") and the answer decides, logged.
// Only a printed receipt is recorded, so a retry prints exactly what is missing.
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
        // The cashier's answer when the register's state cannot tell.
        std::optional<bool> yazildi;
    } cases[] = {
        {"printed, the answer lost", "stallClose", "none", true, 1, 0, {}},
        {"lost at the close", "loseClose", "none", false, 0, 1, {}},
        {"state cannot be asked, the receipt is on the paper", "stallClose", "refuse", true, 1, 0,
            true},
        {"state cannot be asked, no receipt came out", "loseClose", "refuse", false, 0, 1, false},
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
        booth.prompt.questions.clear();
        if (c.yazildi)
            booth.prompt.answers << *c.yazildi;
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
        EXPECT_EQ(messages().contains(FisIslemleri::belirsizMesaji()), c.yazildi.has_value())
            << messages().join(u'\n').toStdString();
        EXPECT_EQ(booth.prompt.questions.contains(FisIslemleri::yazildiMiSorusu()),
            c.yazildi.has_value());
        if (c.yazildi) {
            EXPECT_TRUE(kasaBilgi.log().contains(u"%1 numaralı işlemin 1. fişi: Fiş yazıldı mı? %2"_s
                                                     .arg(op)
                                                     .arg(*c.yazildi ? u"Evet"_s : u"Hayır"_s)))
                << kasaBilgi.log().toStdString();
            QSqlQuery log = state().connections.dbLog.execute(
                u"SELECT AFTERDATA FROM STDLOGATTEMPT WHERE ACTION = ? AND RECID = ?"_s,
                {u"FIS KAPANISI BELIRSIZ"_s, QString::number(op)});
            ASSERT_TRUE(log.next());
            EXPECT_EQ(log.value(0).toString(), *c.yazildi ? u"Evet"_s : u"Hayır"_s);
        }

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

// A booth stopped while the question about an unknown close was open asks it again before the
// operation's next receipt: "yes" prints nothing more, "no" prints the receipt once.
TEST_F(KasaFisiTest, AnUnknownCloseLeftByARestartIsAskedBeforeTheNextReceipt)
{
    for (const bool yazildi : {true, false}) {
        SCOPED_TRACE(yazildi ? "printed" : "not printed");
        const qint64 op = satisKaydet({{{4901, 2, 40}}, 40});
        fis->kayitlar().belirsizKaydet({op, 1, 40, 40});
        EXPECT_TRUE(kayitlar(op).isEmpty()) << "an unknown close is not counted as printed";
        state().LastOperationId = int(op);
        state().FFisKesildi = false;
        const qsizetype once = fisler().size();
        booth.prompt.questions.clear();
        booth.prompt.answers << yazildi;

        EXPECT_TRUE(FisIslemleri(state(), *kasa).SatisFisiKes()) << kasa->log().toStdString();
        EXPECT_EQ(booth.prompt.questions, QStringList {FisIslemleri::yazildiMiSorusu()});
        EXPECT_EQ(fisler().size(), once + (yazildi ? 0 : 1));
        EXPECT_EQ(kayitlar(op).size(), 1);
        EXPECT_TRUE(fis->kayitlar().belirsizler(op).isEmpty());
    }
}
