#pragma once

#include "ReaderFixture.h"
#include "finder/KartBul.h"
#include "support/SaleLogic.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

// Booth 12 of the demo park logged in, with the reader simulator beside the program (connected,
// no card) and a sale of two season cards whose records a test fills by hand.
class CardPanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        booth.prepareBooth12();
        booth.writeConfig(QStringLiteral("KartOkuyucu"), QStringLiteral("KeyboardEmulation"),
            QStringLiteral("0"));
        SimulatedReader::installInto(booth.appFolder());
        SimulatedReader::set(booth.appFolder(), true);
        ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
        ASSERT_TRUE(booth.prompt.messages.isEmpty())
            << booth.prompt.messages.join(u'\n').toStdString();
        sale = std::make_unique<SaleLogic>(state());
        kartBul = std::make_unique<KartBul>(state());
        for (int i = 0; i < 2; ++i) {
            TKartKaydi kart;
            kart.ANAHTAR = QStringLiteral("4926__1___84");
            kart.GUNSAYISI = 365;
            kayitlar().TKart.append(kart);
        }
    }

    MainState &state() { return booth.state(); }
    BiletKartKayitlari &kayitlar() { return sale->kayitlar; }
    void layCard(const QString &card) { SimulatedReader::set(booth.appFolder(), true, card); }
    QSqlQuery query(const QString &sql, const QVariantList &parameters = {})
    {
        QSqlQuery q = state().connections.DB.execute(sql, parameters);
        q.next();
        return q;
    }

    BoothFixture booth;
    std::unique_ptr<SaleLogic> sale;
    std::unique_ptr<KartBul> kartBul;
};
