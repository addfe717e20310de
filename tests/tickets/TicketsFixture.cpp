/*
 * Drives a sale on a booth through the program's own logic objects and checks what it stored by
 * SQL. SetUp must succeed first, because the sale object is built from the state of a logged-in
 * booth. A test then adds products, tickets and pays the basket, compares the stored money, and
 * calls yeniSatis before selling again on the same booth.
 */
#include "TicketsFixture.h"

#include "support/TestDatabases.h"

using namespace Qt::StringLiterals;

void TicketsFixture::SetUp()
{
    booth.prepareBooth12();
    ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
    m_sale = std::make_unique<SaleLogic>(booth.state());
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
}

void TicketsFixture::park(const QString &sql)
{
    TestDatabases::run(TestDatabases::instance().parkCatalog(), sql);
}

QVariant TicketsFixture::deger(const QString &sql, const QVariantList &parameters)
{
    QSqlQuery q = state().connections.DB.execute(sql, parameters);
    return q.next() ? q.value(0) : QVariant();
}

void TicketsFixture::ekle(int urunId, int kisiTipi)
{
    // The tile's product group is switched to first, and only if another is active: 4903 while
    // group 2 is showing calls setUrunGrubu(1). Other ids are looked for in the current group.
    if (state().secim.urunGrubu != 2 && (urunId == 4925 || urunId == 4926 || urunId == 4927))
        satis().setUrunGrubu(2);
    else if (state().secim.urunGrubu != 1 && urunId >= 4901 && urunId <= 4906)
        satis().setUrunGrubu(1);
    satis().urunSec(urunId);
    satis().sepet.btnKisiSec(kisiTipi);
}

void TicketsFixture::biletleVeOde(double nakit)
{
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(satis().btnSatisClick(1));
    kayitlar().sayfayaGirildi();
    satis().odeme.setAlan(Odeme::Alan::Nakit, nakit < 0 ? state().FSepetToplam : nakit);
}

void TicketsFixture::paraDengesi(int operationId)
{
    const double toplamlar = deger(u"SELECT SUM(TOTAL) FROM PACKAGETOUR_RESERVATION"
                                   " WHERE OPERATIONID = ? AND ISDELETED = 0"_s,
        {operationId})
                                 .toDouble();
    // The payments sit on the one reservation whose ID equals the operation's id.
    const double odemeler = deger(u"SELECT COALESCE(PAYMENTCASH, 0) + COALESCE(PAYMENTCARD, 0)"
                                  " + COALESCE(PAYMENTOPEN, 0) FROM PACKAGETOUR_RESERVATION"
                                  " WHERE ID = ?"_s,
        {operationId})
                                .toDouble();
    // Half a hundredth absorbs the rounding of summed doubles.
    EXPECT_NEAR(toplamlar, odemeler, 0.005) << "operation " << operationId;
    EXPECT_NEAR(toplamlar, state().FSepetToplam, 0.005) << "operation " << operationId;
}

int TicketsFixture::rezervasyonSayisi(int operationId)
{
    return deger(
        u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s, {operationId})
        .toInt();
}

int TicketsFixture::rezervasyonlar()
{
    return deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt();
}

void TicketsFixture::yeniSatis()
{
    satis().sepet.yeniSatis();
    kayitlar().yeniSatis();
    tamamlama().yeniSatis();
    booth.prompt.messages.clear();
}
