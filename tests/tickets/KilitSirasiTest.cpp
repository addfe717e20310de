#include "TicketsFixture.h"

#include "booth/KisiTipi.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "data/ddset/TDDSet.h"
#include "support/TestDatabases.h"

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// One sale of one adult of each product, in the order given, by a booth's own logic.
bool sat(SaleLogic &sale, const QList<int> &urunler)
{
    for (const int urun : urunler) {
        sale.satis.urunSec(urun);
        sale.satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
    }
    sale.satis.btnSatisClick(1);
    sale.kayitlar.sayfayaGirildi();
    sale.satis.odeme.setAlan(Odeme::Alan::Nakit, sale.satis.state().FSepetToplam);
    const bool stored = sale.tamamlama.CompleteSale();
    sale.satis.sepet.yeniSatis();
    return stored;
}

class KilitSirasiTest : public TicketsFixture
{
protected:
    void TearDown() override
    {
        park(u"DROP TRIGGER IF EXISTS kilit_catismasi ON BASKET_PROFILE;"
             " DROP FUNCTION IF EXISTS kilit_catismasi(); DROP SEQUENCE IF EXISTS kilit_sayaci"_s);
    }

    // The first `kac` attempts to write a basket profile meet a deadlock, as a booth does when
    // the server picks it as the victim.
    static void catisma(int kac)
    {
        park(u"CREATE SEQUENCE kilit_sayaci;"
             " CREATE FUNCTION kilit_catismasi() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
             " IF nextval('kilit_sayaci') <= %1 THEN"
             " RAISE EXCEPTION 'deadlock detected' USING ERRCODE = '40P01'; END IF;"
             " RETURN NEW; END $$;"
             " CREATE TRIGGER kilit_catismasi BEFORE INSERT ON BASKET_PROFILE"
             " FOR EACH ROW EXECUTE FUNCTION kilit_catismasi()"_s.arg(kac));
    }
};

} // namespace

// A deadlock is tried again from the start, a few times, before the cashier hears of it;
// nothing of a failed attempt remains.
TEST_F(KilitSirasiTest, ADeadlockIsTriedAgainAndStoresTheSaleOnce)
{
    const struct
    {
        const char *name;
        int catismalar;
        bool kaydedilir;
    } cases[] = {
        {"one deadlock", 1, true},
        {"a deadlock on every attempt", SatisTamamlama::AzamiDeneme, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        catisma(c.catismalar);
        satis().sepet.yeniSatis();
        ekle(4901, KisiTipi::Yetiskin);
        ekle(4902, KisiTipi::Yetiskin);
        biletleVeOde();
        const QList<TBiletKaydi> once = kayitlar().TBilet;
        const int profiller = deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt();
        const int rezervasyonlar = deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt();
        booth.prompt.messages.clear();

        EXPECT_EQ(tamamlama().CompleteSale(), c.kaydedilir);
        const int yeni = c.kaydedilir ? 2 : 0;
        EXPECT_EQ(deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt(), profiller + yeni);
        EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt(),
            rezervasyonlar + yeni);
        if (c.kaydedilir) {
            EXPECT_TRUE(booth.prompt.messages.isEmpty())
                << booth.prompt.messages.join(u'\n').toStdString();
            paraDengesi(state().LastOperationId);
        } else {
            ASSERT_EQ(booth.prompt.messages.size(), 1);
            EXPECT_TRUE(booth.prompt.messages[0].contains(u"deadlock"_s));
            EXPECT_EQ(kayitlar().TBilet, once);
            EXPECT_EQ(state().LastOperationId, 0);
        }
    }
}

// The products are locked in id order before the first procedure call: while the sale is
// being stored, a second booth cannot take the lock of the product of its second line.
TEST_F(KilitSirasiTest, TheProductsAreLockedBeforeTheFirstCall)
{
    ekle(4902, KisiTipi::Yetiskin);
    ekle(4901, KisiTipi::Yetiskin);
    biletleVeOde();
    Connection diger(u"DigerGise"_s);
    diger.setConnectionString(TestDatabases::instance().parkConnectionString());
    QStringList kilitliler;
    tamamlama().ilerleme = [&] {
        if (tamamlama().lblSatisComplete.isEmpty() || !kilitliler.isEmpty())
            return;
        for (const int urun : {4901, 4902}) {
            Transaction t(diger);
            try {
                diger.execute(
                    u"SELECT ID FROM PACKAGETOUR WHERE ID = ? FOR UPDATE NOWAIT"_s, {urun});
                kilitliler << u"%1 serbest"_s.arg(urun);
            } catch (const DbError &) {
                kilitliler << u"%1 kilitli"_s.arg(urun);
            }
        }
    };
    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(kilitliler, (QStringList {u"4901 kilitli"_s, u"4902 kilitli"_s}));
}

// Two booths selling the same two products in opposite order, back to back, each pausing
// between its procedure calls so that their sales overlap: every sale is stored, none refused.
TEST_F(KilitSirasiTest, TwoBoothsSellingInOppositeOrderBothStoreEverySale)
{
    constexpr int Satislar = 6;
    tamamlama().bekleme = 50ms;
    satis().setUrunGrubu(1);
    std::atomic<bool> hazir = false;
    std::atomic<bool> basla = false;
    int digerKaydedilen = 0;
    QStringList digerMesajlar;
    std::thread digerGise([&] {
        BoothFixture b;
        b.prepareBooth12();
        const bool girdi = b.startAndLogIn();
        SaleLogic sale(b.state());
        sale.satis.setUrunGrubu(1);
        sale.tamamlama.bekleme = 50ms;
        hazir = true;
        while (!basla)
            std::this_thread::sleep_for(1ms);
        for (int i = 0; girdi && i < Satislar; ++i)
            digerKaydedilen += sat(sale, {4902, 4901}) ? 1 : 0;
        digerMesajlar = b.prompt.messages;
    });
    while (!hazir)
        std::this_thread::sleep_for(1ms);
    // The other booth's state made itself the datasets' default connection; this booth's
    // datasets are open already and keep their own.
    basla = true;
    int kaydedilen = 0;
    for (int i = 0; i < Satislar; ++i)
        kaydedilen += sat(sale(), {4901, 4902}) ? 1 : 0;
    digerGise.join();
    TDDSet::setDefaultConnection(&state().connections.DB);

    EXPECT_EQ(kaydedilen, Satislar) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(digerKaydedilen, Satislar) << digerMesajlar.join(u'\n').toStdString();
}
