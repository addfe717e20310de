/*
 * Brings booth 12 up to the sale screen before a test and undoes the test's park changes after it.
 * The login comes first, because the screen is built on the state of the running booth.
 */
#include "SaleFixture.h"

#include "support/TestDatabases.h"

using namespace Qt::StringLiterals;

void SaleFixture::SetUp()
{
    booth.prepareBooth12();
    configure();
    ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
    MainState &s = booth.state();
    m_satis = std::make_unique<SatisEkrani>(s);
    m_satis->FormShow();
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
}

void SaleFixture::TearDown()
{
    for (auto it = m_geriAl.crbegin(); it != m_geriAl.crend(); ++it)
        park(*it);
}

void SaleFixture::park(const QString &sql)
{
    TestDatabases::run(TestDatabases::instance().parkCatalog(), sql);
}

void SaleFixture::hazirla(const QString &sql, const QString &geriAl)
{
    if (sql.isEmpty())
        return;
    park(sql);
    m_geriAl << geriAl;
}

void SaleFixture::ekle(int urunId, int kisiTipi)
{
    // Switches the product group only when the wanted id lies in the other one; ids outside both
    // ranges keep the current group.
    if (state().secim.urunGrubu != 2 && (urunId == 4925 || urunId == 4926 || urunId == 4927))
        m_satis->setUrunGrubu(2);
    else if (state().secim.urunGrubu != 1 && urunId >= 4901 && urunId <= 4906)
        m_satis->setUrunGrubu(1);
    m_satis->urunSec(urunId);
    m_satis->sepet.btnKisiSec(kisiTipi);
}
