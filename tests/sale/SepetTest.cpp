/*
 * Checks the sale basket: how a press becomes a row, when presses merge or are refused, and how
 * quantities, validity, reasons and clearing behave. Most tests press through ekle(), which ends
 * in btnKisiSec(), and then read rows, total and guest count from the shared MainState and the
 * texts from the prompt. Rows are told apart by their key, so a basket can be compared as a list
 * of keys and quantities. Yes/no questions take their reply from booth.prompt.answers, which has
 * to be filled before the call that asks.
 */
#include "SaleFixture.h"

#include "app/MainState.h"
#include "booth/KisiTipi.h"
#include "sale/TSepetModel.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

namespace {

using SepetTest = SaleFixture;

// Gives texts such as "4901__1____1_0 x3", so one comparison covers the rows, their order and
// their quantities.
QStringList anahtarlar(const MainState &s)
{
    QStringList keys;
    for (const TSepetKaydi &satir : s.TSepet)
        keys << satir.ANAHTAR + u" x"_s + QString::number(satir.MIKTAR);
    return keys;
}

TEST_F(SepetTest, TheKeysJoinProductAgencyOriginCampaignTicketTypeAndUnit)
{
    MainState &s = state();
    s.secim.misafir = 1;
    s.secim.biletTipiId = 84;
    // Empty parts keep their underscore, so each part has a fixed place: 4926, no agency, origin
    // 1, no campaign code, no campaign id, ticket type 84, unit 1.
    EXPECT_EQ(satis().sepet.sepetAnahtari(4926, 1), u"4926__1___84_1"_s);
    // The guest type is added by anahtar() alone; rows of the same choice for different guests
    // therefore share the shorter SEPETANAHTARI.
    EXPECT_EQ(Sepet::anahtar(satis().sepet.sepetAnahtari(4926, 1), 0), u"4926__1___84_1_0"_s);
    s.secim.acenteId = 501;
    s.secim.misafir = 0;
    s.secim.kampanyaKodu = u"AILE4"_s;
    s.secim.kampanyaId = 3;
    s.secim.biletTipiId.reset();
    EXPECT_EQ(satis().sepet.sepetAnahtari(4901, 2), u"4901_501_0_AILE4_3__2"_s);
}

TEST_F(SepetTest, PressesMergeByKeyAndOtherGuestTypesOrOriginsOpenRows)
{
    MainState &s = state();
    // Three presses with the same key make one row with quantity 3.
    for (int i = 0; i < 3; ++i)
        ekle(4901, KisiTipi::Yetiskin);
    ekle(4901, KisiTipi::Cocuk);
    // Changes the origin part of the key, so the next adult opens a row of its own instead of
    // joining the first.
    satis().setMisafir(0);
    ekle(4901, KisiTipi::Yetiskin);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(anahtarlar(s),
        (QStringList {u"4901__1____1_0 x3"_s, u"4901__1____1_1 x1"_s, u"4901__0____1_0 x1"_s}));
    const TSepetKaydi &yetiskin = s.TSepet[0];
    EXPECT_EQ(yetiskin.ACIKLAMA(), u"Günlük Giriş Bileti (Yetişkin)"_s);
    EXPECT_EQ(yetiskin.FIYAT, 450);
    EXPECT_EQ(yetiskin.GELIRLESTIRME_SEKLI, 2);
    EXPECT_EQ(yetiskin.MISAFIRTIPACIKLAMA(), u"Yerli"_s);
    EXPECT_EQ(yetiskin.SEPETANAHTARI, u"4901__1____1"_s);
    EXPECT_EQ(yetiskin.TARIH, s.secim.ziyaretTarihi);
    // The child pays the child price; the foreign guest the foreign market's price.
    EXPECT_EQ(s.TSepet[1].FIYAT, 300);
    EXPECT_EQ(s.TSepet[2].FIYAT, 600);
    EXPECT_EQ(s.TSepet[2].MISAFIRTIPACIKLAMA(), u"Yabancı"_s);
    // 1350 + 300 + 600 = 2250 over the three rows.
    EXPECT_DOUBLE_EQ(s.FSepetToplam, 3 * 450 + 300 + 600);
    EXPECT_TRUE(s.FSepetDegisti);
    EXPECT_EQ(s.TUrun.last().ID, 4901);
    // The product's counter runs across its rows: 3 adults, 1 child and 1 foreign guest.
    EXPECT_EQ(s.TUrun.last().sayac, 5);
}

TEST_F(SepetTest, RefusalsComeInTheirOrderAndLeaveTheBasketAlone)
{
    MainState &s = state();
    // The first two cases also arrange the fault of the next one, so the message proves the order
    // of the checks: receipt before origin, origin before PLU.
    const struct
    {
        const char *name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"receipt issued",
            [&] {
                s.FFisKesildi = true;
                s.secim.misafir = -1;
            },
            u"Fiş kesildikten sonra aynı satışa yeni ürün ekleyemezsiniz!"_s},
        {"no origin",
            [&] {
                s.secim.misafir = -1;
                s.TUrun.first().PLU = 0;
            },
            u"Lütfen misafiniz yerli mi yabancı mı seçin."_s},
        {"no PLU", [&] { s.TUrun.first().PLU = 0; },
            u"PLU Tanımlı değil. Lütfen daha önce Tur Tanımları ekranından PLU tanımlayın."_s},
        // The baby price of this product is not defined.
        {"no price",
            [&] {
                s.FSeciliUrunId = 4905;
                s.TUrun.first().ID = 4905;
            },
            u"Ürün fiyatı tanımlı değil!"_s},
    };
    for (const auto &c : cases) {
        // Loads the products afresh, because the cases overwrite the PLU and ID of the first one.
        // Without it the PLU of 0 would still be there in the last case and hide the price
        // message.
        satis().setUrunGrubu(1);
        s.FFisKesildi = false;
        s.secim.misafir = 1;
        s.FSeciliUrunId = 0;
        booth.prompt.messages.clear();
        c.arrange();
        satis().sepet.btnKisiSec(KisiTipi::Bebek);
        EXPECT_EQ(messages(), QStringList {c.message}) << c.name;
        EXPECT_TRUE(s.TSepet.isEmpty()) << c.name;
    }
}

TEST_F(SepetTest, AMissingPriceKeepsTheExistingRowsQuantity)
{
    MainState &s = state();
    ekle(4901, KisiTipi::Yetiskin);
    ASSERT_EQ(s.TSepet.size(), 1);
    // Takes the price away between two presses. The second press looks it up again and is refused,
    // so the row must not have been counted up to 2 before that.
    park(u"UPDATE PACKAGETOUR_EXCURSIONRATES SET ADULTPRICE = NULL WHERE PACKAGETOURID = 4901 "
         "AND PORTALSELLERID IS NULL AND MARKETID IS NULL AND TICKETTYPEID IS NULL "
         "AND CAMPAIGNID IS NULL"_s);
    ekle(4901, KisiTipi::Yetiskin);
    // Put back ahead of the checks: a failing ASSERT leaves the test at once, and the price would
    // stay empty for the tests after it.
    park(u"UPDATE PACKAGETOUR_EXCURSIONRATES SET ADULTPRICE = 450 WHERE PACKAGETOURID = 4901 "
         "AND PORTALSELLERID IS NULL AND MARKETID IS NULL AND TICKETTYPEID IS NULL "
         "AND CAMPAIGNID IS NULL"_s);
    EXPECT_EQ(messages(), QStringList {u"Ürün fiyatı tanımlı değil!"_s});
    ASSERT_EQ(s.TSepet.size(), 1);
    EXPECT_EQ(s.TSepet[0].MIKTAR, 1);
    EXPECT_DOUBLE_EQ(s.FSepetToplam, 450);
}

TEST_F(SepetTest, TheCampaignMaximumRefusesTheGuestBeyondIt)
{
    MainState &s = state();
    s.secim.kampanyaLimitleri = true;
    s.secim.kampanyaMinKisi = 3;
    s.secim.kampanyaMaxKisi = 4;
    for (int i = 0; i < 4; ++i)
        ekle(4901, KisiTipi::Yetiskin);
    EXPECT_EQ(s.FUcretliAdet, 4);
    // The fifth guest is refused although the child would open a new row: the maximum counts
    // guests over the whole basket.
    ekle(4901, KisiTipi::Cocuk);
    EXPECT_EQ(messages(), QStringList {u"Kampanya Kişi Sayısı Tamamlandı."_s});
    EXPECT_EQ(anahtarlar(s), QStringList {u"4901__1____1_0 x4"_s});
    EXPECT_EQ(s.FUcretliAdet, 4);

    // Removing one adult frees a place: 4 - 1 = 3, and the child brings it back to 4. Deleting the
    // adult row then takes its three guests off, which leaves 1.
    satis().sepet.eksi(0);
    EXPECT_EQ(s.FUcretliAdet, 3);
    ekle(4901, KisiTipi::Cocuk);
    EXPECT_EQ(s.TSepet.size(), 2);
    booth.prompt.answers << true;
    satis().sepet.sil(0);
    EXPECT_EQ(s.FUcretliAdet, 1);
}

TEST_F(SepetTest, WithoutACampaignPlusThenAnotherGuestSucceeds)
{
    MainState &s = state();
    ekle(4903, KisiTipi::Yetiskin);
    // Plus and press both add to the same row: 1 + 1 + 1 = 3. The guest count stays 0 because no
    // campaign limits are on.
    satis().sepet.arti(0);
    ekle(4903, KisiTipi::Yetiskin);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(s.TSepet[0].MIKTAR, 3);
    EXPECT_EQ(s.FUcretliAdet, 0);
    // Four steps down from 3: the last one must stop at 0 instead of going negative.
    satis().sepet.eksi(0);
    satis().sepet.eksi(0);
    satis().sepet.eksi(0);
    satis().sepet.eksi(0);
    // A row may stay with nothing in it.
    EXPECT_EQ(s.TSepet[0].MIKTAR, 0);
    EXPECT_DOUBLE_EQ(s.FSepetToplam, 0);
    // The question comes even for a row with quantity 0, and a "no" keeps that row.
    booth.prompt.answers << false;
    satis().sepet.sil(0);
    EXPECT_EQ(s.TSepet.size(), 1);
    booth.prompt.answers << true;
    satis().sepet.sil(0);
    EXPECT_TRUE(s.TSepet.isEmpty());
    EXPECT_EQ(booth.prompt.questions, QStringList(2, u"Silmek istediğinizden emin misiniz?"_s));
}

TEST_F(SepetTest, TheAdministratorsQuantityBox)
{
    MainState &s = state();
    s.secim.adetKutusu = true;
    const struct
    {
        const char *name;
        int urun;
        // How many PNRs to open. For the card, 3 gives three rows whose unit part runs from 1 to
        // 3.
        int sbAdet;
        // Tickets for one PNR. With pnr1 off, 4 gives a quantity of 4; with it on, the row gets 1.
        int biletAdet;
        bool pnr1;
        // Empty when no question may appear. The two cases with equal counts, 5 and 5, ask first:
        // "yes" gives a quantity of 5, "no" gives 1.
        std::optional<bool> answer;
        QStringList rows;
    } cases[] = {
        {"three card PNRs", 4925, 3, 1, true, {},
            {u"4925__1____1_0 x1"_s, u"4925__1____2_0 x1"_s, u"4925__1____3_0 x1"_s}},
        {"tickets per PNR", 4901, 1, 4, false, {}, {u"4901__1____1_0 x4"_s}},
        {"KartPNR 1", 4901, 1, 4, true, {}, {u"4901__1____1_0 x1"_s}},
        {"same count, yes", 4901, 5, 5, true, true, {u"4901__1____1_0 x5"_s}},
        {"same count, no", 4901, 5, 5, true, false, {u"4901__1____1_0 x1"_s}},
    };
    for (const auto &c : cases) {
        // Clears without asking, so no queued answer is used up. The settings follow it, so that
        // clearing cannot undo them.
        satis().sepet.temizle(false);
        s.secim.adetKutusu = true;
        booth.prompt.messages.clear();
        booth.prompt.questions.clear();
        s.secim.sbAdet = c.sbAdet;
        s.secim.biletAdet = c.biletAdet;
        s.secim.cbPNR1 = c.pnr1;
        if (c.answer)
            booth.prompt.answers << *c.answer;
        ekle(c.urun, KisiTipi::Yetiskin);
        EXPECT_EQ(anahtarlar(s), c.rows) << c.name;
        EXPECT_EQ(booth.prompt.questions.size(), c.answer ? 1 : 0) << c.name;
        if (c.answer) {
            EXPECT_EQ(booth.prompt.questions.first(),
                u"5 Adet PNR Satış İşlemi Tamamlandığında Oluşturulacak Devam Edilsin mi?"_s);
        }
    }
}

TEST_F(SepetTest, ValidityCountsFromTheVisitDateWithTheOneWeekCardException)
{
    MainState &s = state();
    // Three days ahead, so that a validity counted from today would give a different date.
    const QDate visit = QDate::currentDate().addDays(3);
    satis().setZiyaretTarihi(visit);
    ekle(4925, KisiTipi::Yetiskin);
    s.secim.biletTipiId = 89;
    s.secim.biletTipi = u"Haftalık Kart"_s;
    ekle(4925, KisiTipi::Yetiskin);
    ekle(4926, KisiTipi::Yetiskin);
    ASSERT_EQ(s.TSepet.size(), 3) << messages().join(u'\n').toStdString();
    // The visit day is the first valid day, so 364 days later makes 365 days in all.
    EXPECT_EQ(s.TSepet[0].GECERLILIK, visit.addDays(364));
    EXPECT_EQ(s.TSepet[0].GUNSAYISI, 364);
    EXPECT_EQ(s.TSepet[0].GELIRLESTIRME_SEKLI, 0);
    // Same product, but ticket type 89 ends six days after the visit, seven days with the visit
    // day, and the row has no day count.
    EXPECT_EQ(s.TSepet[1].GECERLILIK, visit.addDays(6));
    EXPECT_EQ(s.TSepet[1].GUNSAYISI, std::nullopt);
    EXPECT_EQ(s.TSepet[1].FIYAT, 700);
    EXPECT_EQ(s.TSepet[1].BILETTIPI, u"Haftalık Kart"_s);
    // Ticket type 89 is still selected here, yet 4926 keeps its own 179 days: the exception does
    // not follow the ticket type to this product.
    EXPECT_EQ(s.TSepet[2].GECERLILIK, visit.addDays(179));
    // No earlier day than today, and no change while the basket has rows.
    satis().setZiyaretTarihi(QDate::currentDate());
    EXPECT_EQ(s.secim.ziyaretTarihi.date(), visit);
}

TEST_F(SepetTest, AnEarlierVisitDateIsRefused)
{
    MainState &s = state();
    satis().setZiyaretTarihi(QDate::currentDate().addDays(-1));
    EXPECT_EQ(s.secim.ziyaretTarihi.date(), QDate::currentDate());
}

TEST_F(SepetTest, ATypedQuantityMustBeAWholeNumberOfZeroOrMore)
{
    MainState &s = state();
    ekle(4901, KisiTipi::Yetiskin);
    // The cases run in order on one row, so a refused value has to show the quantity of the case
    // before it: 7 stays through four refusals. Text is read in Turkish notation, where "1.000" is
    // one thousand and "2,5" a fraction; spaces around a number are ignored.
    const struct
    {
        QVariant value;
        bool accepted;
        int miktar;
    } cases[] = {
        {u"7"_s, true, 7},
        {u"2,5"_s, false, 7},
        {u"-1"_s, false, 7},
        {u"iki"_s, false, 7},
        {2.5, false, 7},
        {0, true, 0},
        {u" 3 "_s, true, 3},
        {qQNaN(), false, 3},
        {u"1.000"_s, true, 1000},
    };
    for (const auto &c : cases) {
        booth.prompt.messages.clear();
        EXPECT_EQ(satis().sepet.setMiktar(0, c.value), c.accepted)
            << c.value.toString().toStdString();
        EXPECT_EQ(s.TSepet[0].MIKTAR, c.miktar) << c.value.toString().toStdString();
        EXPECT_EQ(messages(), c.accepted ? QStringList() : QStringList {Sepet::adetMesaji()});
    }
    // The total follows the last accepted quantity, 1000.
    EXPECT_DOUBLE_EQ(s.FSepetToplam, 1000 * 450.0);
}

TEST_F(SepetTest, ATicketTypeWithReasonsOpensTheReasonDialog)
{
    MainState &s = state();
    QList<int> shown;
    // Stands in for the dialog and notes the row it is asked to open for.
    satis().sepet.sebepDialogu = [&](int row) { shown << row; };
    // The third argument lists the possible reasons, separated by commas.
    satis().setBiletTipi(91, u"Öğrenci"_s, u"Öğrenci Belgesi,Okul Kartı,Veli Beyanı"_s);
    ekle(4901, KisiTipi::Yetiskin);
    EXPECT_EQ(shown, QList<int> {0});
    // An adult pays 300 instead of 450 with this ticket type.
    EXPECT_EQ(s.TSepet[0].FIYAT, 300);
    // Both the reason and the authorising person are required, and blanks count as empty. A
    // refusal leaves the row's fields as they were.
    EXPECT_FALSE(satis().sepet.setSebep(0, u"Okul Kartı"_s, u"  "_s));
    EXPECT_FALSE(satis().sepet.setSebep(0, QString(), u"Müdür Yardımcısı"_s));
    EXPECT_EQ(messages(), QStringList(2, u"Lütfen alanları doldurunuz!"_s));
    EXPECT_EQ(s.TSepet[0].BILETTIPISECENEK, QString());
    EXPECT_TRUE(satis().sepet.setSebep(0, u"Okul Kartı"_s, u"Müdür Yardımcısı"_s));
    EXPECT_EQ(s.TSepet[0].BILETTIPISECENEK, u"Okul Kartı"_s);
    EXPECT_EQ(s.TSepet[0].BILETTIPIYETKILI, u"Müdür Yardımcısı"_s);
}

TEST_F(SepetTest, RowAmountsShowTheWholePartAndTheCentsApart)
{
    // The two parts must not round into each other: 999999.99 stays "999.999" and ",99" instead of
    // becoming a million, and 12.004 shows ",00". An infinite amount shows as zero.
    const struct
    {
        double miktarFiyat;
        QString net;
        QString kusur;
    } cases[] = {
        {1234.5, u"1.234"_s, u",50"_s},
        {0, u"0"_s, u",00"_s},
        {999999.99, u"999.999"_s, u",99"_s},
        {12.004, u"12"_s, u",00"_s},
        {qInf(), u"0"_s, u",00"_s},
    };
    for (const auto &c : cases) {
        // A row outside the basket is enough, as both texts come from its own quantity and price.
        TSepetKaydi satir;
        satir.MIKTAR = 1;
        satir.FIYAT = c.miktarFiyat;
        EXPECT_EQ(satir.TUTARNET(), c.net) << c.miktarFiyat;
        EXPECT_EQ(satir.TUTARKUSUR(), c.kusur) << c.miktarFiyat;
    }
}

TEST_F(SepetTest, ClearingAsksAndPutsTheSaleBack)
{
    MainState &s = state();
    satis().setAcente(501, u"GEZGIN TURIZM"_s);
    satis().setKomisyonsuz(true);
    ekle(4901, KisiTipi::Yetiskin);
    satis().setMisafir(0);
    // Written straight into the state, past the payment rules, just to have something for the
    // clearing to reset.
    s.odeme.txtKKarti = 100;
    s.acikHesapmi = true;

    booth.prompt.answers << false;
    satis().sepet.temizle(true);
    EXPECT_EQ(s.TSepet.size(), 1);

    booth.prompt.answers << true;
    satis().sepet.temizle(true);
    EXPECT_EQ(booth.prompt.questions, QStringList(2, u"Temizlemek istediğinizden emin misiniz?"_s));
    // Clearing resets more than the rows: payment, labels, agency, commission option, open account
    // flag and the product's counter go back as well, and the origin returns to 1.
    EXPECT_TRUE(s.TSepet.isEmpty());
    EXPECT_EQ(s.FSepetToplam, 0);
    EXPECT_EQ(s.odeme.txtKKarti, 0);
    EXPECT_EQ(s.odeme.lblToplam, QString());
    EXPECT_EQ(s.odeme.lblTotal2, QString());
    EXPECT_EQ(s.secim.acenteId, std::nullopt);
    EXPECT_FALSE(s.secim.komisyonsuz);
    EXPECT_FALSE(s.secim.komisyonsuzEnabled);
    EXPECT_EQ(s.secim.misafir, 1);
    EXPECT_FALSE(s.acikHesapmi);
    EXPECT_EQ(s.TUrun.last().sayac, 0);
}

TEST_F(SepetTest, ANewSaleAsksOnlyWhenSomethingIsUnprinted)
{
    MainState &s = state();
    bool unprinted = true;
    // Reads the variable at each call, so changing it later in the test changes the answer.
    satis().sepet.yazdirilmamisVar = [&] { return unprinted; };
    ekle(4901, KisiTipi::Yetiskin);
    s.FFisKesildi = true;
    s.secim.sayfa = 2;
    booth.prompt.answers << false;
    satis().sepet.yeniSatis();
    EXPECT_EQ(s.TSepet.size(), 1);
    // With nothing unprinted the sale is dropped without a question, though it still has a row.
    // The single recorded question is the one answered "no" above.
    unprinted = false;
    satis().sepet.yeniSatis();
    EXPECT_TRUE(s.TSepet.isEmpty());
    EXPECT_EQ(s.secim.sayfa, 0);
    EXPECT_FALSE(s.FFisKesildi);
    EXPECT_EQ(booth.prompt.questions, QStringList {u"Devam etmek istiyor musunuz ?"_s});
}

TEST_F(SepetTest, TheGridModelShowsTheBasketAndEditsTheQuantity)
{
    // Created before the rows are added, so the tester also watches the insertions.
    TSepetModel model(satis());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ekle(4901, KisiTipi::Yetiskin);
    ekle(4901, KisiTipi::Cocuk);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(
        model.index(1, TSepetModel::ACIKLAMA).data().toString(), u"Günlük Giriş Bileti (Çocuk)"_s);
    EXPECT_EQ(model.index(1, TSepetModel::TUTARNET).data().toString(), u"300"_s);
    EXPECT_EQ(model.index(1, TSepetModel::TUTARKUSUR).data().toString(), u",00"_s);
    EXPECT_TRUE(model.flags(model.index(0, TSepetModel::MIKTAR)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, TSepetModel::ACIKLAMA)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(0, TSepetModel::MIKTAR), 3));
    // 3 x 450 = 1350, shown with the thousands separator.
    EXPECT_EQ(model.index(0, TSepetModel::TUTARNET).data().toString(), u"1.350"_s);
    // The model keeps to the same rule as setMiktar(): a negative quantity is refused.
    EXPECT_FALSE(model.setData(model.index(0, TSepetModel::MIKTAR), -3));
}

} // namespace
