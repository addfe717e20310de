#include "TicketsFixture.h"

#include "booth/KisiTipi.h"
#include "sale/SatisCagrisi.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

TBiletKaydi bilet(const QString &anahtar, const QString &tip, double fiyat)
{
    TBiletKaydi b;
    b.SEPETANAHTARI = anahtar;
    b.KISITIPI = tip;
    b.FIYATI = fiyat;
    return b;
}

} // namespace

// What each call of a line carries: one call with everything, or in split mode one call per
// guest whose amounts add up to the line's price to the kuruş. Either way every guest is
// charged its share to the kuruş, the remainder on the first, so that a refunded guest pays
// back what it was charged.
TEST(SatisCagrisi, SplitModeGivesEachGuestItsOwnCallAndShare)
{
    const struct
    {
        const char *name;
        double fiyat;
        QList<TBiletKaydi> biletler;
        bool bolunmus;
        QList<double> tutarlar;
        // Adults, children, babies, disabled and guides of each call, as "a/c/b/d/g".
        QStringList sayilar;
        // The guests' amounts in the people lists, in order; the calls' amounts when empty.
        QList<double> paylar = {};
    } cases[] = {
        {"not split: one call with the line's counts and price", 90,
            {bilet(u"L"_s, u"ADULT"_s, 40), bilet(u"L"_s, u"ADULT"_s, 40),
                bilet(u"L"_s, u"CHILD"_s, 10)},
            false, {90}, {u"2/1/0/0/0"_s}, {40, 40, 10}},
        {"split: each guest counted by its type and charged its price", 90,
            {bilet(u"L"_s, u"ADULT"_s, 40), bilet(u"L"_s, u"CHILD"_s, 10),
                bilet(u"L"_s, u"DISABLED"_s, 20), bilet(u"L"_s, u"GUIDE"_s, 20)},
            true, {40, 10, 20, 20},
            {u"1/0/0/0/0"_s, u"0/1/0/0/0"_s, u"0/0/0/1/0"_s, u"0/0/0/0/1"_s}},
        {"split: the rounding remainder goes to the first", 100,
            {bilet(u"L"_s, u"ADULT"_s, 100.0 / 3), bilet(u"L"_s, u"ADULT"_s, 100.0 / 3),
                bilet(u"L"_s, u"ADULT"_s, 100.0 / 3)},
            true, {33.34, 33.33, 33.33}, {u"1/0/0/0/0"_s, u"1/0/0/0/0"_s, u"1/0/0/0/0"_s}},
        {"not split: the guests' shares of an uneven line", 100,
            {bilet(u"L"_s, u"ADULT"_s, 100.0 / 3), bilet(u"L"_s, u"ADULT"_s, 100.0 / 3),
                bilet(u"L"_s, u"ADULT"_s, 100.0 / 3)},
            false, {100}, {u"3/0/0/0/0"_s}, {33.34, 33.33, 33.33}},
        {"not split: a line priced to a fraction of a kuruş is stored to the kuruş", 100.004,
            {bilet(u"L"_s, u"ADULT"_s, 50.002), bilet(u"L"_s, u"ADULT"_s, 50.002)}, false, {100},
            {u"2/0/0/0/0"_s}, {50, 50}},
        {"split: a line of one guest is one call", 40,
            {bilet(u"L"_s, u"BABY"_s, 40), bilet(u"other"_s, u"ADULT"_s, 40)}, true, {40},
            {u"0/0/1/0/0"_s}},
    };
    for (const auto &c : cases) {
        TSatisKaydi satir;
        satir.SEPETANAHTARI = u"L"_s;
        satir.FIYAT = c.fiyat;
        for (const TBiletKaydi &b : c.biletler) {
            if (b.SEPETANAHTARI != satir.SEPETANAHTARI)
                continue;
            int &sayi = b.KISITIPI == u"ADULT"_s ? satir.YETISKIN
                : b.KISITIPI == u"CHILD"_s       ? satir.COCUK
                : b.KISITIPI == u"BABY"_s        ? satir.BEBEK
                : b.KISITIPI == u"DISABLED"_s    ? satir.SP1
                                                 : satir.SP2;
            ++sayi;
        }
        const QList<SatisCagrisi> cagrilar
            = SatisCagrisi::satirCagrilari(satir, {}, c.biletler, c.bolunmus);
        ASSERT_EQ(cagrilar.size(), c.tutarlar.size()) << c.name;
        double toplam = 0;
        QList<qsizetype> misafirler;
        QList<double> paylar;
        for (qsizetype i = 0; i < cagrilar.size(); ++i) {
            const SatisCagrisi &k = cagrilar[i];
            ASSERT_EQ(k.biletTutarlari.size(), k.biletler.size()) << c.name;
            paylar += k.biletTutarlari;
            EXPECT_DOUBLE_EQ(k.tutar, c.tutarlar[i]) << c.name << " call " << i;
            EXPECT_EQ(
                u"%1/%2/%3/%4/%5"_s.arg(k.YETISKIN).arg(k.COCUK).arg(k.BEBEK).arg(k.SP1).arg(k.SP2),
                c.sayilar[i])
                << c.name << " call " << i;
            toplam += k.tutar;
            misafirler += k.biletler;
        }
        EXPECT_NEAR(toplam, std::round(c.fiyat * 100) / 100, 1e-9) << c.name;
        EXPECT_EQ(paylar, c.paylar.isEmpty() ? c.tutarlar : c.paylar) << c.name;
        // Every guest of the line is carried exactly once.
        std::sort(misafirler.begin(), misafirler.end());
        QList<qsizetype> beklenen;
        for (qsizetype i = 0; i < c.biletler.size(); ++i) {
            if (c.biletler[i].SEPETANAHTARI == u"L"_s)
                beklenen << i;
        }
        EXPECT_EQ(misafirler, beklenen) << c.name;
    }
}

using BolunmusSatisTest = TicketsFixture;

// Split mode stores each guest under a PNR of its own, with its own share of the money: the
// reservations add up to the basket and to the payments, once.
TEST_F(BolunmusSatisTest, EveryGuestGetsItsOwnPnrAndTheMoneyIsStoredOnce)
{
    using Misafir = std::pair<int, int>;
    const Misafir yetiskin4901 {4901, KisiTipi::Yetiskin};
    const Misafir yetiskin4902 {4902, KisiTipi::Yetiskin};
    const struct
    {
        const char *name;
        int pnr;
        QList<Misafir> sepet;
        int misafir;
    } cases[] = {
        {"three adults of one product", 3, {yetiskin4901, yetiskin4901, yetiskin4901}, 3},
        {"two adults and a child of one product", 3,
            {yetiskin4901, yetiskin4901, {4901, KisiTipi::Cocuk}}, 3},
        {"two lines of two adults", 2, {yetiskin4901, yetiskin4901, yetiskin4902, yetiskin4902}, 4},
        // A card product adds one unit per PNR, each a line of its own.
        {"two cards, a line each", 2, {{4925, KisiTipi::Yetiskin}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        satis().sepet.temizle(false);
        kayitlar().yeniSatis();
        satis().setAdet(c.pnr, c.pnr, true);
        for (const auto &[urun, tip] : c.sepet)
            ekle(urun, tip);
        biletleVeOde();
        ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
        const int op = state().LastOperationId;
        EXPECT_EQ(rezervasyonSayisi(op), c.misafir);
        paraDengesi(op);

        QStringList pnrler;
        const auto misafir = [&](const QString &uid, const QString &pnr, double fiyat) {
            QSqlQuery r = state().connections.DB.execute(
                u"SELECT R.PNR, R.TOTAL, R.ADULT + R.CHILD + R.BABY + R.SP1 + R.SP2,"
                " (SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST X WHERE X.RESID = R.ID)"
                " FROM PACKAGETOUR_RESERVATION_GUEST G"
                " JOIN PACKAGETOUR_RESERVATION R ON R.ID = G.RESID WHERE G.UID = ?"_s,
                {uid});
            ASSERT_TRUE(r.next());
            EXPECT_EQ(r.value(0).toString(), pnr);
            EXPECT_NEAR(r.value(1).toDouble(), fiyat, 0.005);
            EXPECT_EQ(r.value(2).toInt(), 1) << "counted once, by its type";
            EXPECT_EQ(r.value(3).toInt(), 1) << "one guest per PNR";
            pnrler << pnr;
        };
        for (const TBiletKaydi &b : std::as_const(kayitlar().TBilet)) {
            EXPECT_EQ(b.OPERATIONID, op);
            misafir(b.GUID, b.ISLEMONYAKODU, b.FIYATI);
        }
        for (const TKartKaydi &k : std::as_const(kayitlar().TKart))
            misafir(k.GUID, k.ISLEMONYAKODU, k.FIYATI);
        pnrler.removeDuplicates();
        EXPECT_EQ(pnrler.size(), c.misafir);
    }
}
