// A sale stored for its receipt waits for it in the park database: the booth stores no other
// sale meanwhile, and it stops waiting when its receipt is recorded or a supervisor refunds it
// whole.
#include "TicketsFixture.h"

#include "data/NeskError.h"
#include "sale/BekleyenSatis.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class BekleyenSatisTest : public TicketsFixture
{
protected:
    void satisHazirla()
    {
        yeniSatis();
        ekle(4901, 0);
        biletleVeOde();
    }
};

TEST_F(BekleyenSatisTest, ASaleWaitingForItsReceiptBlocksTheNextUntilItIsDone)
{
    const struct
    {
        const char *name;
        std::function<void(int op)> bitir;
    } cases[] = {
        {"its receipt is out", [this](int op) { BekleyenSatis(state()).kapat(op); }},
        {"a supervisor refunded it whole",
            [this](int op) {
                BekleyenSatis bekleyenler(state());
                const int seviye = state().FAdminLevel;
                try {
                    bekleyenler.iadeIleKapat(op, u"Fiş kesilemedi"_s);
                    ADD_FAILURE() << "a cashier ended a waiting sale";
                } catch (const NeskError &e) {
                    EXPECT_EQ(
                        e.text(), u"Yetki Seviyeniz yeterli değildir-Bekleyen Satış İadesi"_s);
                }
                ASSERT_TRUE(bekleyenler.bul().has_value());
                state().FAdminLevel = 5;
                EXPECT_TRUE(
                    bekleyenler.iadeIleKapat(op, u"Fiş kesilemedi"_s).contains(u"iade edildi"_s));
                state().FAdminLevel = seviye;
                QSqlQuery log = state().connections.dbLog.execute(
                    u"SELECT AFTERDATA FROM STDLOGATTEMPT WHERE ACTION = ? AND RECID = ?"_s,
                    {u"BekleyenSatisIade"_s, QString::number(op)});
                ASSERT_TRUE(log.next());
                EXPECT_EQ(log.value(0).toString(), u"Fiş kesilemedi"_s);
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        satisHazirla();
        ASSERT_TRUE(tamamlama().CompleteSale(SatisTamamlama::Belge::Fis))
            << booth.prompt.messages.join(u'\n').toStdString();
        const int op = state().LastOperationId;
        EXPECT_TRUE(BekleyenSatis::ekrandaBekliyor(state()));
        const auto bekleyen = BekleyenSatis(state()).bul();
        ASSERT_TRUE(bekleyen.has_value());
        EXPECT_EQ(bekleyen->operationId, op);
        EXPECT_DOUBLE_EQ(bekleyen->toplam, state().FSepetToplam);

        // The screen is cleared by force (a crash does it too): the next sale is refused.
        state().FRezOlusturudu = false;
        satisHazirla();
        const int once = rezervasyonlar();
        EXPECT_FALSE(tamamlama().CompleteSale());
        EXPECT_EQ(booth.prompt.messages, QStringList {SatisTamamlama::bekleyenSatisMesaji(op)});
        EXPECT_EQ(rezervasyonlar(), once);

        c.bitir(op);
        EXPECT_FALSE(BekleyenSatis(state()).bul().has_value());
        booth.prompt.messages.clear();
        EXPECT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
        EXPECT_EQ(rezervasyonlar(), once + 1);
    }
}

// A sale stored for no receipt (a booth without a register, "Biletleri Oluştur") does not wait.
TEST_F(BekleyenSatisTest, ASaleStoredWithoutAReceiptDoesNotWait)
{
    satisHazirla();
    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_FALSE(BekleyenSatis::ekrandaBekliyor(state()));
    EXPECT_FALSE(BekleyenSatis(state()).bul().has_value());
}

} // namespace
