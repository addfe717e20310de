#include "admin/KaraListeKaydi.h"
#include "data/NeskError.h"
#include "sale/KaraListe.h"
#include "support/BoothFixture.h"
#include "support/SaleLogic.h"
#include "support/TestDatabases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A booth logged in with a sale on its ticketing page: two cards of product 4925.
class KaraListeKaydiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        booth.prepareBooth12();
        ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
        sale = std::make_unique<SaleLogic>(booth.state());
        sale->satis.setUrunGrubu(2);
        for (int i = 0; i < 2; ++i) {
            sale->satis.urunSec(4925);
            sale->satis.sepet.btnKisiSec(0);
        }
        ASSERT_TRUE(sale->satis.btnSatisClick(1));
        sale->kayitlar.sayfayaGirildi();
        ASSERT_EQ(sale->kayitlar.TKart.size(), 2);
        booth.prompt.messages.clear();
    }

    Connection &db() { return booth.state().connections.DB; }
    qint64 misafir(const QString &tcNo)
    {
        QSqlQuery q
            = db().execute(u"INSERT INTO HOTEL_GUEST (PORTALID, NAME, SURNAME,"
                           " NATIONALIDNO, BLACKLISTREASON) VALUES (282, 'Kara', 'Liste', ?,"
                           " 'eski not') RETURNING ID"_s,
                {tcNo});
        return q.next() ? q.value(0).toLongLong() : 0;
    }

    BoothFixture booth;
    std::unique_ptr<SaleLogic> sale;
};

// The flag written by the operations window is the one the sale's blacklist check reads: the
// guest's card is refused from then on, and taking the guest off the list gives it again while
// the reason stays.
TEST_F(KaraListeKaydiTest, TheSaleRefusesAGuestPutOnTheListAndTakesHimBackOnceRemoved)
{
    const QString tcNo = u"99999999982"_s;
    const qint64 id = misafir(tcNo);
    ASSERT_GT(id, 0);
    KaraListeKaydi kayit(db());
    ASSERT_TRUE(kayit.oku(id));
    EXPECT_FALSE(kayit.blackList());
    EXPECT_EQ(kayit.sebep(), u"eski not"_s);

    kayit.kaydet(true, u"Sahte kart kullandı"_s);
    EXPECT_TRUE(kayit.blackList());
    EXPECT_EQ(kayit.sebep(), u"Sahte kart kullandı"_s);
    EXPECT_TRUE(KaraListe(db(), tcNo));
    EXPECT_FALSE(sale->kayitlar.setVatNo(0, tcNo));
    EXPECT_EQ(booth.prompt.messages, QStringList {KaraListeMesaji(tcNo)});
    EXPECT_EQ(sale->kayitlar.TKart.size(), 1);

    booth.prompt.messages.clear();
    kayit.kaydet(false, kayit.sebep());
    KaraListeKaydi okunan(db());
    ASSERT_TRUE(okunan.oku(id));
    EXPECT_FALSE(okunan.blackList());
    EXPECT_EQ(okunan.sebep(), u"Sahte kart kullandı"_s);
    EXPECT_TRUE(sale->kayitlar.setVatNo(0, tcNo));
    EXPECT_TRUE(booth.prompt.messages.isEmpty());
}

TEST_F(KaraListeKaydiTest, AMissingGuestAndAnOverlongReasonAreRefused)
{
    KaraListeKaydi kayit(db());
    EXPECT_FALSE(kayit.oku(-1));
    EXPECT_THROW(kayit.kaydet(true, u"x"_s), NeskError);

    const qint64 id = misafir(u"99999999983"_s);
    ASSERT_TRUE(kayit.oku(id));
    EXPECT_THROW(kayit.kaydet(true, QString(KaraListeKaydi::SebepUzunlugu + 1, u'x')), NeskError);
    ASSERT_TRUE(kayit.oku(id));
    EXPECT_FALSE(kayit.blackList());
    kayit.kaydet(true, QString(KaraListeKaydi::SebepUzunlugu, u'ş'));
    EXPECT_EQ(kayit.sebep().size(), KaraListeKaydi::SebepUzunlugu);

    // A row that went after it was read is not reported as saved.
    db().execute(u"DELETE FROM HOTEL_GUEST WHERE ID = ?"_s, {id});
    EXPECT_THROW(kayit.kaydet(false, {}), NeskError);
}

} // namespace
