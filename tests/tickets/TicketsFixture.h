#pragma once

#include "support/BoothFixture.h"
#include "support/SaleLogic.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

// Booth 12 of the demo park after start-up and a login, with the sale screen's logic, the
// ticket and card records and the completion, the pause of the completion taken out.
class TicketsFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    MainState &state() { return booth.state(); }
    SatisEkrani &satis() { return m_sale->satis; }
    BiletKartKayitlari &kayitlar() { return m_sale->kayitlar; }
    SatisTamamlama &tamamlama() { return m_sale->tamamlama; }
    SaleLogic &sale() { return *m_sale; }
    // Runs SQL on this binary's park database, outside the program.
    static void park(const QString &sql);
    // First column of the first row of a query on the booth's own connection.
    QVariant deger(const QString &sql, const QVariantList &parameters = {});
    // Chooses the product tile and presses a guest button.
    void ekle(int urunId, int kisiTipi);
    // The ticketing page entered, cash covering the basket.
    void biletleVeOde(double nakit = -1);
    // Money of a stored sale adds up: the totals of its reservations equal the payments stored
    // on its first one and the basket total the cashier was shown.
    void paraDengesi(int operationId);
    // Reservations of an operation.
    int rezervasyonSayisi(int operationId);
    // All reservations of the park.
    int rezervasyonlar();
    // The next sale on the same booth: basket, records and completion as after "Yeni Satış",
    // the messages so far forgotten.
    void yeniSatis();

    BoothFixture booth;

private:
    std::unique_ptr<SaleLogic> m_sale;
};
