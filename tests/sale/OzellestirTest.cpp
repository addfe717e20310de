/*
 * Checks the dialog that overrides price, name, income type, validity and coupon of a basket line.
 * doldur() copies a line into the dialog's fields, a test changes them, and tamam() either writes
 * them to the basket or refuses with a message. Two parameterised suites compare the basket before
 * and after as text from alanlar(): one covers which lines take which fields, the other the search
 * for a sale in the park database that already uses the coupon.
 */
#include "SaleFixture.h"

#include "app/MainState.h"
#include "booth/KisiTipi.h"
#include "data/SqlDialect.h"

using namespace Qt::StringLiterals;

namespace {

// Three lines in the basket: adult and child tickets and a card.
class OzellestirTest : public SaleFixture
{
protected:
    // The base set-up has to come first, since it creates the sale screen that ekle() works on.
    // The child line then gets values unlike its neighbours', so a test can tell that the dialog
    // was filled from that line.
    void SetUp() override
    {
        SaleFixture::SetUp();
        ekle(4901, KisiTipi::Yetiskin);
        ekle(4901, KisiTipi::Cocuk);
        ekle(4925, KisiTipi::Yetiskin);
        // Guards the access to row 1 below; a fatal failure here also keeps the test body from
        // running.
        ASSERT_EQ(state().TSepet.size(), 3);
        TSepetKaydi &cocuk = state().TSepet[1];
        cocuk.GORUNEN_FIYAT = 250;
        cocuk.GORUNEN_URUNADI = u"Çocuk Özel"_s;
        cocuk.GELIRLESTIRME_SEKLI = 1;
        cocuk.PROMOCODE = u"ESKİ"_s;
        booth.prompt.messages.clear();
    }
    Ozellestir &o() { return satis().ozellestir; }
    // The five fields of every line.
    QStringList alanlar()
    {
        // The coupon has to stay the last of the five parts: the tests below replace it by keeping
        // parts 0 to 3 and appending a new one.
        QStringList result;
        for (const TSepetKaydi &s : booth.state().TSepet) {
            result << QStringList {QString::number(s.GORUNEN_FIYAT), s.GORUNEN_URUNADI,
                QString::number(s.GELIRLESTIRME_SEKLI), s.GECERLILIK.toString(Qt::ISODate),
                s.PROMOCODE}
                          .join(u'|');
        }
        return result;
    }
};

TEST_F(OzellestirTest, TheDialogIsFilledFromTheClickedLine)
{
    // The basket has rows 0 to 2, so 3 is the first index past the end.
    EXPECT_FALSE(o().doldur(3));
    ASSERT_TRUE(o().doldur(1));
    const TSepetKaydi &cocuk = state().TSepet[1];
    EXPECT_EQ(o().satir(), 1);
    EXPECT_DOUBLE_EQ(o().txtUrunFiyati, 250);
    EXPECT_EQ(o().txtUrunAdi, u"Çocuk Özel"_s);
    EXPECT_EQ(o().txtGelirlestirme, 1);
    EXPECT_EQ(o().dBitis, cocuk.GECERLILIK);
    EXPECT_EQ(o().tePromoCode(), u"ESKİ"_s);
    EXPECT_EQ(Ozellestir::gelirlestirmeSekilleri(),
        (QStringList {u"Satış ve Gelir Satışta"_s, u"Satış ve Gelir Girişte"_s,
            u"Satış Satışta, Gelir Girişte veya Bitiş Tarihinde"_s,
            u"Satış ve Gelir Girişte veya Bitiş Tarihinde"_s}));
}

TEST_F(OzellestirTest, TheUpperGroupNeedsAnAuthorityAboveFour)
{
    // 4 and 5 are the two sides of the limit.
    const struct
    {
        int level;
        bool visible;
    } cases[] = {{0, false}, {4, false}, {5, true}, {10, true}};
    for (const auto &c : cases) {
        state().FAdminLevel = c.level;
        EXPECT_EQ(o().ustGrupVisible(), c.visible) << c.level;
    }
}

struct UygulamaDurumu
{
    const char *ad;
    bool tamamina;
    // An empty coupon is applied too: in the "OneLine" case it wipes the old code of the child
    // line.
    QString kupon;
    // The lines (by index) that take the dialog's fields.
    QList<int> degisenler;
    // What the lines hold afterwards, which can be shorter than what was typed:
    // "KUPON-1234567890-UZUN" has 21 characters and keeps the first 15.
    QString saklanan;
    // 5 shows the dialog's upper group, 1 hides it.
    int seviye = 5;
};

// GoogleTest finds this by argument type, so it has to share the namespace of the struct. Failures
// then show the case name instead of raw bytes.
void PrintTo(const UygulamaDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class OzellestirUygulama : public OzellestirTest,
                           public ::testing::WithParamInterface<UygulamaDurumu>
{
};

TEST_P(OzellestirUygulama, GoesToTheLineOrToTheWholeBasket)
{
    const UygulamaDurumu &d = GetParam();
    state().FAdminLevel = d.seviye;
    // Taken before the dialog opens, as the reference for fields that must not change.
    const QStringList once = alanlar();
    ASSERT_TRUE(o().doldur(1));
    o().txtUrunFiyati = 99.5;
    o().txtUrunAdi = u"Yeni Ad"_s;
    o().txtGelirlestirme = 3;
    o().dBitis = QDate(2030, 1, 31);
    o().sepetinTamaminaUygula = d.tamamina;
    o().setTePromoCode(d.kupon);
    EXPECT_TRUE(o().tamam());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    // A coupon turns the whole-basket option on by itself: "YAZKUPON" with the option off ends
    // with it on.
    EXPECT_EQ(o().sepetinTamaminaUygula, d.tamamina || !d.kupon.isEmpty());
    const QString yeni = u"99.5|Yeni Ad|3|2030-01-31|"_s + d.saklanan;
    const QStringList sonra = alanlar();
    for (int row = 0; row < sonra.size(); ++row) {
        // Three outcomes for a line: listed lines take all five new fields, others keep their old
        // text, and with a coupon the others keep four fields and change the fifth. The
        // hidden-group case lists no line, so there the third outcome applies to all of them.
        QString beklenen = d.degisenler.contains(row) ? yeni : once[row];
        // A coupon goes to every line, whatever else stays.
        if (!d.kupon.isEmpty() && !d.degisenler.contains(row))
            beklenen = beklenen.section(u'|', 0, 3) + u'|' + d.saklanan;
        EXPECT_EQ(sonra[row], beklenen) << row;
    }
    EXPECT_TRUE(state().FSepetDegisti);
}

// The names become part of the test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(Satirlar, OzellestirUygulama,
    ::testing::Values(UygulamaDurumu {"OneLine", false, {}, {1}, {}},
        UygulamaDurumu {"WholeBasket", true, {}, {0, 1, 2}, {}},
        UygulamaDurumu {
            "ACouponGoesToTheWholeBasket", false, u"YAZKUPON"_s, {0, 1, 2}, u"YAZKUPON"_s},
        UygulamaDurumu {"ALongCouponIsCutToFifteen", false, u"KUPON-1234567890-UZUN"_s, {0, 1, 2},
            u"KUPON-123456789"_s},
        UygulamaDurumu {
            "QuotesAndTurkishLetters", false, u"ÖZEL'ĞÜŞİ"_s, {0, 1, 2}, u"ÖZEL'ĞÜŞİ"_s},
        // Without the upper group the card keeps its validity and income type: the coupon
        // alone travels, also from the line the dialog was opened on.
        UygulamaDurumu {
            "HiddenUpperGroupCopiesTheCouponOnly", false, u"YAZKUPON"_s, {}, u"YAZKUPON"_s, 1}),
    [](const auto &info) { return std::string(info.param.ad); });

struct KuponDurumu
{
    const char *ad;
    QString hazirlik;
    QString geriAl;
    // The message of a refusal; accepted when empty.
    QString mesaj;
    // True when mesaj is just a part of the expected text, as for a database error, whose full
    // wording is not fixed here.
    bool icerir = false;
};

void PrintTo(const KuponDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class KuponKontrolu : public OzellestirTest, public ::testing::WithParamInterface<KuponDurumu>
{
};

// The demo park has a live sale that carries the coupon KUPON100.
TEST_P(KuponKontrolu, RefusesACouponOfALiveSaleAndLeavesTheBasket)
{
    const KuponDurumu &d = GetParam();
    // Queues the undo as well, so the park is restored in TearDown() even when an ASSERT below
    // ends the test early.
    hazirla(d.hazirlik, d.geriAl);
    const QStringList once = alanlar();
    ASSERT_TRUE(o().doldur(0));
    // A marker that must not show up in the basket when the coupon is refused: a refusal has to
    // leave all five fields of the lines as they were.
    o().txtUrunAdi = u"Değişmemeli"_s;
    o().setTePromoCode(u"KUPON100"_s);
    const bool kabul = o().tamam();
    EXPECT_EQ(kabul, d.mesaj.isEmpty());
    if (d.mesaj.isEmpty()) {
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
        for (const TSepetKaydi &satir : std::as_const(state().TSepet))
            EXPECT_EQ(satir.PROMOCODE, u"KUPON100"_s);
        // The checks below are for refusals.
        return;
    }
    ASSERT_EQ(messages().size(), 1);
    if (d.icerir)
        EXPECT_TRUE(messages().first().contains(d.mesaj)) << messages().first().toStdString();
    else
        EXPECT_EQ(messages().first(), d.mesaj);
    EXPECT_EQ(alanlar(), once);
    EXPECT_FALSE(o().sepetinTamaminaUygula);
}

// Selects by coupon, which the two updates using it do not touch, so the undo finds the same rows
// again.
const QString kuponluSatis
    = u"(SELECT ID FROM PACKAGETOUR_RESERVATION WHERE PROMOCODE = 'KUPON100')"_s;

// Deleting or cancelling the sale frees its coupon. Renaming the column makes the lookup itself
// fail, and that counts as a refusal: a coupon that cannot be checked is not accepted.
INSTANTIATE_TEST_SUITE_P(Kuponlar, KuponKontrolu,
    ::testing::Values(
        KuponDurumu {"CarriedByALiveSale", {}, {}, u"KUPON100 Kupon daha Önce Kullanılmış."_s},
        KuponDurumu {"ItsSaleDeleted",
            u"UPDATE PACKAGETOUR_RESERVATION SET ISDELETED = 1 WHERE ID IN "_s + kuponluSatis,
            u"UPDATE PACKAGETOUR_RESERVATION SET ISDELETED = 0 WHERE ID IN "_s + kuponluSatis, {}},
        KuponDurumu {"ItsSaleCancelled",
            u"UPDATE PACKAGETOUR_RESERVATION SET RESSTATEID = 2 WHERE ID IN "_s + kuponluSatis,
            u"UPDATE PACKAGETOUR_RESERVATION SET RESSTATEID = 0 WHERE ID IN "_s + kuponluSatis, {}},
        KuponDurumu {"LookupFails",
            u"ALTER TABLE PACKAGETOUR_RESERVATION RENAME COLUMN PROMOCODE TO PROMOCODE_YOK"_s,
            u"ALTER TABLE PACKAGETOUR_RESERVATION RENAME COLUMN PROMOCODE_YOK TO PROMOCODE"_s,
            u"promocode"_s, true}),
    [](const auto &info) { return std::string(info.param.ad); });

// Needs no booth or database, as it compares text only, down to the double space. The coupon is a
// bound parameter, not part of the text.
TEST(OzellestirSorgusu, TheTSqlTextKeepsTheParksWording)
{
    EXPECT_EQ(Ozellestir::kuponSorgusu(SqlDialect(SqlDialect::Kind::TSql)),
        u"SELECT TOP 1 ID FROM PACKAGETOUR_RESERVATION PR WITH (NOLOCK) WHERE ISDELETED = 0 AND "
        "RESSTATEID =0  AND PROMOCODE =?"_s);
}

} // namespace
