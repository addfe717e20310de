#pragma once

#include "PartnerFixture.h"
#include "support/BoothFixture.h"
#include "support/SaleLogic.h"

#include <memory>

// Booth 12 of the demo park after start-up and a login, with the sale page, the ticket and card
// records and the completion, and the partner services built from the booth's own settings
// with every address on the partner simulator's HTTPS server.
class OrtakSatisFixture : public PartnerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    MainState &state() { return booth.state(); }
    SatisEkrani &satis() { return m_sale->satis; }
    KampanyaKoduKontrol &kod() { return m_sale->satis.kod; }
    SatisTamamlama &tamamlama() { return m_sale->tamamlama; }
    QStringList messages() const { return booth.prompt.messages; }

    // Reads the partner settings as the window does and hands the services to the sale page.
    // guvenilir: Config.ini names the authority that signed the simulator's certificate.
    void ortakBagla(bool guvenilir = true);
    // The cashier chooses the partner, types the code and leaves the code box.
    void kodGir(int webServis, const QString &code);
    // One adult ticket of the first product, the ticketing page, cash for the basket.
    void biletEkleVeOde();
    // First column of the first row of a query on the booth's own connection.
    QVariant deger(const QString &sql, const QVariantList &parameters = {});
    // Codes a case registers with the park; they are taken out again after it.
    void kodKaldir(const QString &code) { m_kodlar << code; }

    // The elements Msisdn, KeyText and ConfirmSale of a mobile-operator request.
    static QStringList katilim(const QJsonObject &entry);
    // The value of one query parameter of a journal entry.
    static QString parametre(const QJsonObject &entry, const QString &name);
    // The paths of every request received, oldest first.
    static QStringList yollar();
    // A portal setting of the park, as an installation writes it; read by ortakBagla().
    static void portalAyari(const QString &key, const QString &value);

    BoothFixture booth;

private:
    static void ortakAyarlariniSil();

    std::unique_ptr<SaleLogic> m_sale;
    std::unique_ptr<YakalaCo> m_ortak;
    QStringList m_kodlar;
};
