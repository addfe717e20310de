#pragma once

#include "sale/SatisEkrani.h"
#include "support/BoothFixture.h"

#include <gtest/gtest.h>
#include <memory>

// Booth 12 of the demo park after start-up and a login, with the sale screen's logic shown
// (products of the "Bilet" group, today's rates). Messages of the set-up are cleared.
class SaleFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    // Takes out what hazirla() put into the park, newest first.
    void TearDown() override;
    // Settings written before start-up.
    virtual void configure() { }

    MainState &state() { return booth.state(); }
    SatisEkrani &satis() { return *m_satis; }
    // Runs SQL on this binary's park database, outside the program.
    static void park(const QString &sql);
    // Runs set-up SQL on the park now and its undo after the test.
    void hazirla(const QString &sql, const QString &geriAl);
    // Chooses the product tile and presses a guest button.
    void ekle(int urunId, int kisiTipi);
    QStringList messages() const { return booth.prompt.messages; }

    BoothFixture booth;

private:
    std::unique_ptr<SatisEkrani> m_satis;
    QStringList m_geriAl;
};
