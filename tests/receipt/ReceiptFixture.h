#pragma once

#include "../fiscal/SimulatorProcess.h"

#include "fiscal/FisIslemleri.h"
#include "fiscal/FisSatiri.h"
#include "fiscal/KasaBilgi.h"
#include "fiscal/KesilenFis.h"
#include "sale/SatisEkrani.h"
#include "support/BoothFixture.h"

#include <QPair>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Booth 12 with the park database of this binary and a register simulator that knows
// cashier 1. The sale screen's logic holds the basket and the payments; nothing is shown.
class ReceiptFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    MainState &state() { return booth.state(); }
    Odeme &odeme() { return m_satis->odeme; }
    SatisEkrani &satis() { return *m_satis; }
    QStringList messages() const { return booth.prompt.messages; }

    // A basket row of a product with the PLU, quantity and unit price; the totals follow.
    void sepeteEkle(int plu, int miktar, double fiyat, bool kartmi = false);

    // A printed receipt as the register's journal has it. Receipts the register voided (one
    // left open when the booth connected again) are not among them.
    struct Fis
    {
        FisSatirlari satirlar;
        QList<QPair<int, double>> odemeler;
        double toplam = 0;
        double paraUstu = 0;
    };
    QList<Fis> fisler() const;
    // Receipts the register voided.
    int iptalSayisi() const;
    QStringList islemler() const { return sim.operations(); }
    // The park database's records of the operation's closed receipts, in their order.
    QList<KesilenFis> kayitlar(qint64 operationId);

    // A stored sale: one reservation row (with one guest and its own basket profile) per
    // entry, the payments on the first row, which is the operation. Returns the operation id.
    struct Rezervasyon
    {
        int urunId;
        int kisi;
        double toplam;
    };
    struct Satis
    {
        Satis(QList<Rezervasyon> satirlar_, double nakit_ = 0, double kart_ = 0, double acik_ = 0)
            : satirlar(std::move(satirlar_))
            , nakit(nakit_)
            , kart(kart_)
            , acik(acik_)
        {
        }

        QList<Rezervasyon> satirlar;
        double nakit = 0;
        double kart = 0;
        double acik = 0;
        int gise = 12;
        std::optional<int> acente;
        bool yenidenBasimIzni = false;
        // A sale of a migrated park whose payments need not add up: written past the park's
        // triggers, as a replica loads rows.
        bool eskiKayit = false;
    };
    static qint64 satisKaydet(const Satis &satis);
    // The UID of the guest of a reservation row written by satisKaydet.
    static QString misafirUid(qint64 resId);
    static void park(const QString &sql);

    SimulatorProcess sim;
    BoothFixture booth;
    std::unique_ptr<KasaBilgi> kasa;
    std::unique_ptr<FisIslemleri> fis;

private:
    std::unique_ptr<SatisEkrani> m_satis;
};

void PrintTo(const FisSatiri &satir, std::ostream *os);
void PrintTo(const KesilenFis &fis, std::ostream *os);
