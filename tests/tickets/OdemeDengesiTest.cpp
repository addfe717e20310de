// The money of a stored sale adds up, whichever button stores it: an underpaid sale is refused
// before anything is written, the park database refuses what the booth's own check let through,
// and every guest is charged its share to the kuruş.
#include "TicketsFixture.h"

#include "sale/Odeme.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using OdemeDengesiTest = TicketsFixture;

// "Biletleri Oluştur" stores without the payment page's check; the completion itself refuses a
// sale paid short in any field, with the payment page's message, and stores nothing.
TEST_F(OdemeDengesiTest, AnUnderpaidSaleIsRefusedBeforeAnythingIsStored)
{
    const struct
    {
        const char *name;
        std::function<void()> ode;
    } cases[] = {
        {"the agency's open account below the total",
            [this] { satis().odeme.setAlan(Odeme::Alan::Diger, 10); }},
        {"cash a kuruş short",
            [this] { satis().odeme.setAlan(Odeme::Alan::Nakit, state().FSepetToplam - 0.01); }},
        {"card and cash short together",
            [this] {
                satis().odeme.setAlan(Odeme::Alan::KKarti, 100);
                satis().odeme.setTaksitSayisi(0);
                satis().odeme.setAlan(Odeme::Alan::Nakit, state().FSepetToplam - 101);
            }},
        {"nothing paid", [] {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        yeniSatis();
        satis().setAcente(501, u"GEZGIN TURIZM"_s);
        ekle(4901, 0);
        ekle(4901, 0);
        ASSERT_TRUE(satis().btnSatisClick(1));
        kayitlar().sayfayaGirildi();
        c.ode();
        const int once = rezervasyonlar();

        tamamlama().btnBiletOlusturClick();
        EXPECT_EQ(booth.prompt.messages, QStringList {Odeme::eksikOdemeMesaji()});
        EXPECT_FALSE(state().FRezOlusturudu);
        EXPECT_EQ(rezervasyonlar(), once);
    }
}

// Should the booth ever store payments that do not cover what it sells, the park database
// refuses the whole sale at its commit; the cashier sees why and nothing is kept.
TEST_F(OdemeDengesiTest, TheParkDatabaseRefusesASaleWhosePaymentsDoNotAddUp)
{
    ekle(4901, 0);
    ekle(4902, 0);
    biletleVeOde();
    const QList<TBiletKaydi> once = kayitlar().TBilet;
    const int rezervasyonOnce = rezervasyonlar();
    // A fault of the booth's own arithmetic: the total it checked the payment against is 10
    // below what the lines store.
    state().FSepetToplam -= 10;
    satis().odeme.setAlan(Odeme::Alan::Nakit, state().FSepetToplam);

    EXPECT_FALSE(tamamlama().CompleteSale());
    ASSERT_EQ(booth.prompt.messages.size(), 1);
    EXPECT_TRUE(booth.prompt.messages[0].startsWith(
        u"İşlemin ödemeleri satılan ve iade edilen tutarla uyuşmuyor"_s))
        << booth.prompt.messages[0].toStdString();
    EXPECT_FALSE(state().FRezOlusturudu);
    EXPECT_EQ(state().LastOperationId, 0);
    EXPECT_EQ(kayitlar().TBilet, once);
    EXPECT_EQ(rezervasyonlar(), rezervasyonOnce);
}

// A line that does not divide into whole kuruş: every guest is charged its share to the kuruş,
// the remainder on the first, so refunding them all pays back exactly what was taken and leaves
// the reservation at zero, its operation in balance.
TEST_F(OdemeDengesiTest, GuestsAreChargedTheirKurusSharesAndARefundOfAllLeavesZero)
{
    ekle(4901, 0);
    ekle(4901, 0);
    ekle(4901, 0);
    ASSERT_EQ(state().TSepet.size(), 1);
    state().TSepet[0].FIYAT = 100.0 / 3;
    satis().odeme.RecalcTotals();
    EXPECT_DOUBLE_EQ(state().FSepetToplam, 100.0);
    biletleVeOde();
    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    const int op = state().LastOperationId;

    QSqlQuery q = state().connections.DB.execute(u"SELECT PERSON_AMOUNT FROM"
                                                 " PACKAGETOUR_RESERVATION_GUEST WHERE RESID = ?"
                                                 " ORDER BY SORTORDER"_s,
        {op});
    QList<double> paylar;
    while (q.next())
        paylar << q.value(0).toDouble();
    q.finish();
    EXPECT_EQ(paylar, (QList<double> {33.34, 33.33, 33.33}));
    paraDengesi(op);

    const QString iade = deger(u"SELECT MSJ FROM sp_cancel_packagetour_reservation("
                               "operationid => ?, reason => 'Yağmur', stduserid => ?,"
                               " boothno => 12)"_s,
        {op, state().FUserId})
                             .toString();
    EXPECT_TRUE(iade.startsWith(u"3 adet bilet/kart iade edildi. İade tutarı: 100,00 TL"_s))
        << iade.toStdString();
    EXPECT_EQ(
        deger(u"SELECT TOTAL FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}).toDouble(), 0.0);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM portal_ledger_difference(?)"_s, {op}).toInt(), 0);
}

} // namespace
