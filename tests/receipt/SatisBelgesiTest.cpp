/*
 * Tests the two actions that end a sale, issuing a receipt and issuing an invoice, from the checks
 * on payment and limit through the question or the dialog to the completion and the register. The
 * completion and the invoice dialog are replaced by lambdas that count their calls and succeed or
 * fail as a test asks, while the register part runs against the simulator. The flags
 * FRezOlusturudu, FFisKesildi and FFaturaKesildi in the shared state carry the outcome from one
 * step to the next. Most tests therefore check both what was done and how far a stopped action
 * got.
 */
#include "ReceiptFixture.h"

#include "fiscal/FisKurallari.h"
#include "fiscal/SatisBelgesi.h"
#include "sale/Odeme.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Soru = u"Fiş kesilecek emin misiniz ?"_s;

// "Fiş Kes" and "Fatura Kes" with a stand-in for the completion, which is not built yet: it
// stores nothing, only sets what the real one sets (FRezOlusturudu and the operation id),
// and counts its calls. In split mode the operation is one written to the database first.
class SatisBelgesiTest : public ReceiptFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp creates the state, the sale screen and fis, which SatisBelgesi is built
        // on, so it has to run first.
        ReceiptFixture::SetUp();
        belge = std::make_unique<SatisBelgesi>(state(), odeme(), *fis);
        // A failing completion leaves the state untouched, and a successful one sets
        // FRezOlusturudu. That flag is what lets a later click skip the completion.
        belge->CompleteSale = [this](bool) {
            ++tamamlama;
            if (!tamamlamaBasarili)
                return false;
            state().FRezOlusturudu = true;
            state().LastOperationId = int(operasyon);
            return true;
        };
        // The details reach the state before the dialog reports success, and a dialog that is left
        // writes nothing, the same contract the real one keeps with TFatura.
        belge->faturaDialogu = [this] {
            ++faturaDialogu;
            if (faturaKaydedilir)
                state().TFatura = fatura;
            return faturaKaydedilir;
        };
    }

    // A basket of two entry tickets at 20, paid in cash.
    void nakitSatis()
    {
        // Two tickets at 20 make 40, and 40 in cash leaves neither a rest nor change, so the
        // payment check lets the sale through.
        sepeteEkle(1, 2, 20);
        odeme().setAlan(Odeme::Alan::CurrNakit, 40);
    }

    std::unique_ptr<SatisBelgesi> belge;
    int tamamlama = 0;
    bool tamamlamaBasarili = true;
    // Stays 0 in tests without a stored sale. Those that need one assign the id from satisKaydet
    // before the click, because the completion copies it into LastOperationId.
    qint64 operasyon = 0;
    int faturaDialogu = 0;
    bool faturaKaydedilir = true;
    // The values follow the order of the struct's members, so a member added in the middle shifts
    // them. The phone, the number 12345678901 and the final 3 come back as TAXPHONE, TAXNO and
    // TAXFORMAT in the basket profile test.
    TFaturaKaydi fatura {u"Ayşe"_s, u"Yılmaz"_s, u"05321234567"_s, u"Deniz Cad. 5"_s, u"Kat 2"_s,
        u"İzmir"_s, u"Konak"_s, u"12345678901"_s, u"ayse@example.com"_s, {}, {}, {}, {}, 1, 3};
};

} // namespace

TEST_F(SatisBelgesiTest, FisKesAsksCompletesAndPrints)
{
    nakitSatis();
    // Answers are queued before the click, one for the question that is expected.
    booth.prompt.answers << true;
    belge->fisKesClick();

    EXPECT_EQ(booth.prompt.questions, QStringList {Soru});
    EXPECT_EQ(tamamlama, 1);
    EXPECT_TRUE(state().FFisKesildi);
    ASSERT_EQ(fisler().size(), 1);
    // The entry row of 2 x 20 = 40 is split: 2 x 8.5 = 17 stays on PLU 1 and the remaining 23 goes
    // to PLU 3.
    EXPECT_EQ(fisler()[0].satirlar, (FisSatirlari {{1, 17}, {3, 23}}));
    EXPECT_FALSE(belge->btnSatisEnabled());
    EXPECT_FALSE(belge->lblTotalEnabled());
    EXPECT_TRUE(state().secim.yazdirEnabled);
    EXPECT_TRUE(state().secim.yeniEnabled);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();

    const BelgeEylemleri e = belge->eylemleriGuncelle();
    EXPECT_FALSE(e.fisKesEnabled);
    EXPECT_FALSE(e.faturaKesEnabled);

    // After a receipt the sale button stays off until a new sale is begun.
    belge->yeniSatis();
    EXPECT_TRUE(belge->btnSatisEnabled());
}

TEST_F(SatisBelgesiTest, AnsweringNoStopsBeforeTheCompletion)
{
    nakitSatis();
    booth.prompt.answers << false;
    belge->fisKesClick();
    EXPECT_EQ(tamamlama, 0);
    // An empty list of operations shows that the register was not even connected to before the
    // question was answered.
    EXPECT_TRUE(islemler().isEmpty());
    EXPECT_FALSE(state().FFisKesildi);
    EXPECT_TRUE(belge->btnSatisEnabled());
}

TEST_F(SatisBelgesiTest, IncompletePaymentStopsTheAction)
{
    sepeteEkle(1, 2, 20);
    // 30 of 40 is paid. Both actions have to stop on the same check, which is why the same message
    // is expected twice, and neither the question nor the dialog may come first.
    odeme().setAlan(Odeme::Alan::CurrNakit, 30);
    belge->fisKesClick();
    belge->faturaKesClick();
    EXPECT_EQ(messages(),
        QStringList({u"Lütfen daha önce ödeme işlemini tamamlayın!"_s,
            u"Lütfen daha önce ödeme işlemini tamamlayın!"_s}));
    EXPECT_TRUE(booth.prompt.questions.isEmpty());
    EXPECT_EQ(tamamlama, 0);
    EXPECT_EQ(faturaDialogu, 0);
    EXPECT_TRUE(islemler().isEmpty());
}

TEST_F(SatisBelgesiTest, LimitIsCheckedOnlyWithoutSplitMode)
{
    // The limit itself still passes: 1200.00 is printed and 1200.01 is refused. In split mode the
    // same check is off, so 1500 goes through although it is above the limit.
    const struct
    {
        const char *name;
        bool bolunmus;
        double toplam;
        bool kesilir;
    } cases[] = {
        {"at the limit", false, 1200.00, true},
        {"a kuruş above", false, 1200.01, false},
        {"split mode above", true, 1500, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MainState &s = state();
        // The cases share one fixture, so the basket, the flags, the recorded prompts and the
        // counter are cleared by hand. A leftover FFisKesildi, for example, would make the next
        // case look printed.
        s.TSepet.clear();
        s.FFisKesildi = false;
        s.FRezOlusturudu = false;
        booth.prompt.messages.clear();
        booth.prompt.questions.clear();
        tamamlama = 0;
        s.ReceiptLimit = 1200;
        s.SplitReceiptsByLimit = c.bolunmus;
        sepeteEkle(5, 1, c.toplam);
        odeme().setAlan(Odeme::Alan::CurrNakit, c.toplam);
        // Split mode works from the stored operation, so the sale is written with the same total
        // and payment as the basket.
        if (c.bolunmus)
            operasyon = satisKaydet({{{4931, 1, c.toplam}}, c.toplam});
        // The simulator's journal keeps the receipts of earlier cases, so the check is on the
        // growth and not on the size.
        const qsizetype onceki = fisler().size();
        // The refused case gets no answer, because it must end before the question is asked.
        if (c.kesilir)
            booth.prompt.answers << true;

        belge->fisKesClick();

        EXPECT_EQ(s.FFisKesildi, c.kesilir);
        EXPECT_EQ(tamamlama, c.kesilir ? 1 : 0);
        if (c.kesilir) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
            ASSERT_EQ(fisler().size(), onceki + 1);
            EXPECT_EQ(fisler().last().toplam, c.toplam);
        } else {
            EXPECT_EQ(messages(), QStringList {FisKurallari::limitMesaji(1200)});
            EXPECT_TRUE(booth.prompt.questions.isEmpty());
            EXPECT_EQ(fisler().size(), onceki);
        }
    }
}

TEST_F(SatisBelgesiTest, NoReceiptBoothCompletesWithoutAQuestion)
{
    // Without a fiscal receipt there is nothing to confirm, so no answer is queued. The sale still
    // has to be completed once and locked like a printed one.
    state().NoFiscalReceipt = true;
    nakitSatis();
    belge->fisKesClick();
    EXPECT_TRUE(booth.prompt.questions.isEmpty());
    EXPECT_EQ(tamamlama, 1);
    EXPECT_EQ(messages(), QStringList {u"Satış Kaydedildi."_s});
    EXPECT_TRUE(islemler().isEmpty());
    EXPECT_FALSE(belge->btnSatisEnabled());
    EXPECT_TRUE(state().secim.yazdirEnabled);
}

TEST_F(SatisBelgesiTest, FailedReceiptKeepsTheReservationAndTheRetryDoesNotStoreItAgain)
{
    nakitSatis();
    // The register turns the booth away after the completion has run. The sale is then stored
    // without a receipt, and the action must stay enabled so that the user can try again.
    sim.setFault(u"refuse"_s);
    booth.prompt.answers << true;
    belge->fisKesClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(u"Fiş yazdırılamadı!!\nBağlantı Kurulamadı. Hata: "_s))
        << messages()[0].toStdString();
    EXPECT_TRUE(state().FRezOlusturudu);
    EXPECT_FALSE(state().FFisKesildi);
    EXPECT_TRUE(belge->btnSatisEnabled());
    EXPECT_TRUE(belge->eylemleriGuncelle().fisKesEnabled);

    // The second click asks again but finds FRezOlusturudu set, so the completion count stays at 1
    // and the sale is not stored twice. The success message belongs to this retry; a receipt that
    // prints at the first click shows none.
    sim.setFault(u"none"_s);
    booth.prompt.answers << true;
    belge->fisKesClick();
    EXPECT_EQ(booth.prompt.questions, QStringList({Soru, Soru}));
    EXPECT_EQ(messages().last(), u"Fiş yazdırıldı."_s);
    EXPECT_EQ(tamamlama, 1);
    EXPECT_TRUE(state().FFisKesildi);
    EXPECT_EQ(fisler().size(), 1);
}

TEST_F(SatisBelgesiTest, CompletionThatStoredNothingEndsWithoutAMessage)
{
    nakitSatis();
    // A completion that returns false must end the action before the register is used, and without
    // a further message from here.
    tamamlamaBasarili = false;
    booth.prompt.answers << true;
    belge->fisKesClick();
    EXPECT_EQ(tamamlama, 1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(islemler().isEmpty());
    EXPECT_TRUE(belge->btnSatisEnabled());
}

TEST_F(SatisBelgesiTest, RegisterFailureInTheMiddleEndsTheActionWithItsError)
{
    nakitSatis();
    // Unlike a refused connection, this fault strikes while a line is being sent, so the message
    // names SatisYap. The sale is stored by then, and FRezOlusturudu has to stay set for a retry.
    sim.setFault(u"drop"_s);
    booth.prompt.answers << true;
    belge->fisKesClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(u"Yazarkasa hatası (SatisYap)"_s))
        << messages()[0].toStdString();
    EXPECT_FALSE(state().FFisKesildi);
    EXPECT_TRUE(state().FRezOlusturudu);
    EXPECT_TRUE(belge->btnSatisEnabled());
}

TEST_F(SatisBelgesiTest, AvailabilityFollowsTotalAgencyOpenAccountAndFlags)
{
    // Each case sets the inputs and lists the seven results in the order given below. The pairs
    // show what decides: with an agency, an open amount of 50 hides both documents while 0 shows
    // them, and an open-account sale shows the receipt but not the invoice. Hidden actions can
    // still be enabled, whereas a document already issued leaves its actions visible but disabled.
    const struct
    {
        const char *name;
        double toplam;
        bool acente;
        double diger;
        bool acikHesap;
        bool fisKesildi;
        bool faturaKesildi;
        BelgeEylemleri beklenen;
    } cases[] = {
        // fis visible/enabled, fatura visible/enabled, < Biletle, Biletleri Oluştur, txtDiger
        {"plain sale", 100, false, 0, false, false, false,
            {true, true, true, true, true, false, false}},
        {"agency with open amount", 100, true, 50, false, false, false,
            {false, true, false, true, true, true, true}},
        {"agency without open amount", 100, true, 0, false, false, false,
            {true, true, true, true, true, false, true}},
        {"open-account sale", 100, true, 100, true, false, false,
            {true, true, false, true, true, false, true}},
        {"empty basket", 0, false, 0, false, false, false,
            {false, true, false, true, true, true, false}},
        {"empty basket, open account", 0, false, 0, true, false, false,
            {false, true, false, true, true, false, false}},
        {"receipt issued", 100, false, 0, false, true, false,
            {true, false, true, false, false, false, false}},
        {"invoice issued", 100, false, 0, false, false, true,
            {true, false, true, false, false, false, false}},
    };
    for (const auto &c : cases) {
        MainState &s = state();
        // The total is written straight into the state with no basket behind it, so the result
        // depends on eylemleriGuncelle alone. All six inputs are set in each case, so nothing
        // carries over.
        s.FSepetToplam = c.toplam;
        s.secim.acenteId = c.acente ? std::optional<int>(501) : std::nullopt;
        s.odeme.txtDiger = c.diger;
        s.acikHesapmi = c.acikHesap;
        s.FFisKesildi = c.fisKesildi;
        s.FFaturaKesildi = c.faturaKesildi;
        EXPECT_EQ(belge->eylemleriGuncelle(), c.beklenen) << c.name;
    }
}

TEST_F(SatisBelgesiTest, OpenAccountAmountIsEmptiedWithoutAnAgency)
{
    sepeteEkle(5, 1, 100);
    // The 30 is set without an agency. Updating the actions must both empty it and work out the
    // rest anew, so that the full 100 is open again.
    state().odeme.txtDiger = 30;
    odeme().CalcRemaining();
    EXPECT_FALSE(belge->eylemleriGuncelle().txtDigerEnabled);
    EXPECT_EQ(state().odeme.txtDiger, 0);
    EXPECT_EQ(state().odeme.txtParaUstu, 100);
}

TEST_F(SatisBelgesiTest, FaturaKesSavesTheDetailsAndCompletes)
{
    nakitSatis();
    belge->faturaKesClick();
    EXPECT_EQ(faturaDialogu, 1);
    EXPECT_EQ(tamamlama, 1);
    EXPECT_TRUE(state().FFaturaKesildi);
    EXPECT_FALSE(state().FFisKesildi);
    EXPECT_FALSE(belge->btnSatisEnabled());
    EXPECT_TRUE(state().secim.yazdirEnabled);
    EXPECT_TRUE(state().secim.yeniEnabled);
    // An invoice sends nothing to the register, yet it locks the sale just as a receipt does and
    // also disables the receipt action.
    EXPECT_TRUE(islemler().isEmpty());
    EXPECT_FALSE(belge->eylemleriGuncelle().fisKesEnabled);
}

TEST_F(SatisBelgesiTest, FaturaKesStopsWhenTheDialogIsLeftOrTheCompletionFails)
{
    nakitSatis();
    // Leaving the dialog must stop the action before the completion. The counter is not reset
    // between the two halves, so the 1 expected later comes from the second click alone.
    faturaKaydedilir = false;
    belge->faturaKesClick();
    EXPECT_EQ(tamamlama, 0);
    EXPECT_FALSE(state().FFaturaKesildi);

    faturaKaydedilir = true;
    tamamlamaBasarili = false;
    belge->faturaKesClick();
    EXPECT_EQ(tamamlama, 1);
    EXPECT_FALSE(state().FFaturaKesildi);
    EXPECT_TRUE(belge->btnSatisEnabled());
}

TEST_F(SatisBelgesiTest, FaturaKesAfterAFailedReceiptWritesTheStoredBasketProfiles)
{
    nakitSatis();
    // Two rows give the operation two basket profiles, which shows that the invoice details reach
    // both and not just the first.
    operasyon = satisKaydet({{{4901, 2, 20}, {4931, 1, 0}}, 20});
    sim.setFault(u"refuse"_s);
    booth.prompt.answers << true;
    belge->fisKesClick();
    // The rest makes sense only in this state, stored but without a receipt, so the test stops
    // here if it was not reached.
    ASSERT_TRUE(state().FRezOlusturudu);
    ASSERT_FALSE(state().FFisKesildi);

    // The sale is already stored, so the completion is not called again and the details have to be
    // written to the existing profiles.
    belge->faturaKesClick();
    EXPECT_EQ(tamamlama, 1);
    EXPECT_TRUE(state().FFaturaKesildi);
    const auto bp = state().queries.QRun(
        u"SELECT NAME, SURNAME, PHONE, TAXPHONE, CITY, TAXNAME, TAXTYPE, EMAIL, TAXEMAIL,"
        " TAXFORMAT, TAXNO, TAXPLACENAME, TAXADDRESS FROM BASKET_PROFILE WHERE ID IN"
        " (SELECT BASKETPROFILEID FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?)"
        " ORDER BY ID"_s,
        {operasyon});
    // With no rows the loop below would check nothing and pass, so the count has to be right
    // first.
    ASSERT_EQ(bp->recordCount(), 2);
    for (bp->first(); !bp->eof(); bp->next()) {
        EXPECT_EQ(bp->value(u"NAME"_s).toString(), u"Ayşe"_s);
        EXPECT_EQ(bp->value(u"SURNAME"_s).toString(), u"Yılmaz"_s);
        EXPECT_EQ(bp->value(u"TAXPHONE"_s).toString(), u"05321234567"_s);
        EXPECT_EQ(bp->value(u"CITY"_s).toString(), u"İzmir"_s);
        EXPECT_EQ(bp->value(u"TAXTYPE"_s).toInt(), 0);
        EXPECT_EQ(bp->value(u"TAXEMAIL"_s).toString(), u"ayse@example.com"_s);
        EXPECT_EQ(bp->value(u"TAXFORMAT"_s).toString(), u"3"_s);
        EXPECT_EQ(bp->value(u"TAXNO"_s).toString(), u"12345678901"_s);
        // The two address lines are joined with a space into one column.
        EXPECT_EQ(bp->value(u"TAXADDRESS"_s).toString(), u"Deniz Cad. 5 Kat 2"_s);
    }
}

TEST_F(SatisBelgesiTest, NeitherActionStartsAgainWhileOneRuns)
{
    nakitSatis();
    // Replaces the completion from SetUp with one that clicks both actions again while the first
    // is still running. The inner clicks must do nothing: the completion runs once, the dialog
    // stays closed and one question is asked.
    belge->CompleteSale = [this](bool) {
        ++tamamlama;
        // The completion lets the window handle clicks between its steps.
        const BelgeEylemleri e = belge->eylemleriGuncelle();
        EXPECT_FALSE(e.fisKesEnabled);
        EXPECT_FALSE(e.faturaKesEnabled);
        belge->fisKesClick();
        belge->faturaKesClick();
        // This lambda has to set the flag itself, as the one it replaces did.
        state().FRezOlusturudu = true;
        return true;
    };
    booth.prompt.answers << true;
    belge->fisKesClick();
    EXPECT_EQ(tamamlama, 1);
    EXPECT_EQ(faturaDialogu, 0);
    EXPECT_EQ(booth.prompt.questions.size(), 1);
    EXPECT_TRUE(state().FFisKesildi);
    EXPECT_EQ(fisler().size(), 1);
    EXPECT_FALSE(belge->eylemleriGuncelle().fisKesEnabled);
}
