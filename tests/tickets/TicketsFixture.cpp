#include "TicketsFixture.h"

#include "support/TestDatabases.h"

using namespace Qt::StringLiterals;

void TicketsFixture::SetUp()
{
    booth.prepareBooth12();
    ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
    MainState &s = booth.state();
    m_satis = std::make_unique<SatisEkrani>(s);
    m_satis->FormShow();
    m_kayitlar = std::make_unique<BiletKartKayitlari>(s, m_satis->odeme);
    m_tamamlama = std::make_unique<SatisTamamlama>(s, *m_satis, *m_kayitlar);
    m_tamamlama->bekleme = std::chrono::milliseconds(0);
    m_satis->CheckCardHolders = [this] { return m_kayitlar->CheckCardHolders(); };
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
    if (state().secim.urunGrubu != 2 && (urunId == 4925 || urunId == 4926 || urunId == 4927))
        m_satis->setUrunGrubu(2);
    else if (state().secim.urunGrubu != 1 && urunId >= 4901 && urunId <= 4906)
        m_satis->setUrunGrubu(1);
    m_satis->urunSec(urunId);
    m_satis->sepet.btnKisiSec(kisiTipi);
}

void TicketsFixture::biletleVeOde(double nakit)
{
    ASSERT_TRUE(m_satis->btnSatisClick(1));
    m_kayitlar->sayfayaGirildi();
    m_satis->odeme.setAlan(Odeme::Alan::Nakit, nakit < 0 ? state().FSepetToplam : nakit);
}
