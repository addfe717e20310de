/*
 * Checks how the basket becomes ticket and card records, and how changes to the records act back
 * on the basket. Tests add units with ekle and let biletleVeOde build the records, one per unit,
 * in TBilet and TKart. From then on sayfayaGirildi rebuilds them only if the basket has changed,
 * and removing or adding a card changes the quantity of its basket line. Questions to the user are
 * answered from booth.prompt.answers, which has to be filled before the call that asks.
 */
#include "TicketsFixture.h"

#include "tickets/TBiletModel.h"
#include "tickets/TKartModel.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

using BiletKartKayitlariTest = TicketsFixture;

TEST_F(BiletKartKayitlariTest, ThreeAdultTicketsOfOneLineGiveThreeNumberedRecords)
{
    for (int i = 0; i < 3; ++i)
        ekle(4901, 0);
    ASSERT_EQ(state().TSepet.size(), 1);
    // All three units share one line, and FIYAT is the price of a single unit: each record below
    // carries it in full.
    const double fiyat = state().TSepet[0].FIYAT;
    biletleVeOde();

    ASSERT_EQ(kayitlar().TBilet.size(), 3);
    EXPECT_TRUE(kayitlar().TKart.isEmpty());
    TBiletModel model(kayitlar());
    // In this mode a breach of the item model rules aborts the test run instead of only being
    // logged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList guidler;
    for (int row = 0; row < 3; ++row) {
        const TBiletKaydi &b = kayitlar().TBilet[row];
        EXPECT_DOUBLE_EQ(b.FIYATI, fiyat);
        EXPECT_DOUBLE_EQ(b.BILETBEDELI, 8.5);
        // The service fee is what the price leaves above the ticket's own 8.5.
        EXPECT_DOUBLE_EQ(b.HIZMETBEDELI, fiyat - 8.5);
        EXPECT_EQ(b.KISITIPI, u"ADULT"_s);
        EXPECT_EQ(b.OPERATIONID, 0);
        EXPECT_TRUE(b.ISLEMONYAKODU.isEmpty());
        EXPECT_EQ(b.DUZENLEYEN, state().FUserName);
        EXPECT_EQ(model.index(row, TBiletModel::SIRANO).data().toString(),
            QString::number(row + 1) + u"/3"_s);
        guidler << b.GUID;
    }
    guidler.removeDuplicates();
    EXPECT_EQ(guidler.size(), 3);
    EXPECT_TRUE(kayitlar().biletlerGorunur);
    EXPECT_FALSE(kayitlar().kartlarGorunur);
    EXPECT_EQ(kayitlar().aktifSekme, 0);
}

TEST_F(BiletKartKayitlariTest, RecordsAreRebuiltOnlyAfterABasketChange)
{
    ekle(4901, 0);
    biletleVeOde();
    kayitlar().TBilet[0].AD = u"Ayşe"_s;
    // Moving between pages does not change the basket, so the typed name must outlive the next
    // entry.
    ASSERT_TRUE(satis().btnSatisClick(0));
    ASSERT_TRUE(satis().btnSatisClick(1));
    kayitlar().sayfayaGirildi();
    EXPECT_EQ(kayitlar().TBilet[0].AD, u"Ayşe"_s);

    // One more unit does change it: the rebuild replaces all records, and the typed name is lost
    // with them.
    satis().sepet.arti(0);
    kayitlar().sayfayaGirildi();
    ASSERT_EQ(kayitlar().TBilet.size(), 2);
    EXPECT_TRUE(kayitlar().TBilet[0].AD.isEmpty());

    // An emptied basket builds nothing; the new sale empties the records.
    satis().sepet.temizle(false);
    kayitlar().sayfayaGirildi();
    EXPECT_EQ(kayitlar().TBilet.size(), 2);
    kayitlar().yeniSatis();
    EXPECT_TRUE(kayitlar().TBilet.isEmpty());
    EXPECT_FALSE(kayitlar().sayfaGorunur);
}

TEST_F(BiletKartKayitlariTest, CardsOnlyShowTheCardTabAndMinusOnTheOnlyCardRemovesTheLine)
{
    ekle(4925, 0);
    biletleVeOde();
    ASSERT_EQ(kayitlar().TKart.size(), 1);
    TKartModel model(kayitlar());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(kayitlar().biletlerGorunur);
    EXPECT_TRUE(kayitlar().kartlarGorunur);
    EXPECT_EQ(kayitlar().aktifSekme, 1);

    // A "no" must leave the card alone; only the "yes" further down removes it, and the basket
    // line with it.
    booth.prompt.answers << false;
    kayitlar().kartEksiTikla(0);
    EXPECT_EQ(kayitlar().TKart.size(), 1);
    booth.prompt.answers << true;
    kayitlar().kartEksiTikla(0);
    // The record was removed behind the model's back, so the model has to be told to read the
    // records again.
    model.yenile();
    EXPECT_TRUE(kayitlar().TKart.isEmpty());
    EXPECT_TRUE(state().TSepet.isEmpty());
    EXPECT_EQ(state().FSepetToplam, 0);
    EXPECT_EQ(booth.prompt.questions,
        QStringList({u"Seçili Kart Silinsin mi?"_s, u"Seçili Kart Silinsin mi?"_s}));

    ekle(4925, 0);
    kayitlar().sayfayaGirildi();
    booth.prompt.answers << true;
    kayitlar().kartArtiTikla(0);
    EXPECT_EQ(kayitlar().TKart.size(), 2);
    EXPECT_EQ(state().TSepet[0].MIKTAR, 2);
}

TEST_F(BiletKartKayitlariTest, ABlacklistedNationalIdTakesTheCardAwayAndTheCopyStopsThere)
{
    // A guest row that is already there from an earlier run is kept instead of failing the insert.
    park(u"INSERT INTO HOTEL_GUEST (PORTALID, NAME, SURNAME, NATIONALIDNO, BLACKLIST)"
         " VALUES (282, 'Kara', 'Liste', '99999999990', 1)"
         " ON CONFLICT DO NOTHING"_s);
    for (int i = 0; i < 3; ++i)
        ekle(4925, 0);
    biletleVeOde();
    ASSERT_EQ(kayitlar().TKart.size(), 3);
    EXPECT_TRUE(kayitlar().setVatNo(0, u"12345678901"_s));
    EXPECT_TRUE(booth.prompt.messages.isEmpty());

    // Written straight into the record, past the check in setVatNo, so that the blacklisted number
    // is first met while copying to the second card. That card is removed, the quantity drops from
    // 3 to 2, and the former third card moves up to index 1 with no name.
    kayitlar().TKart[0].AD = u"Ali"_s;
    kayitlar().TKart[0].VATNO = u"99999999990"_s;
    booth.prompt.answers << false;
    kayitlar().ilkKartiKopyala();
    EXPECT_EQ(booth.prompt.messages,
        QStringList {u"99999999990 Nolu TC BLackList dedir. Kart Verilemez."_s});
    EXPECT_EQ(kayitlar().TKart.size(), 2);
    EXPECT_EQ(state().TSepet[0].MIKTAR, 2);
    // The refused card went; the one after it was never reached.
    EXPECT_TRUE(kayitlar().TKart[1].AD.isEmpty());
}

TEST_F(BiletKartKayitlariTest, HolderCheckAsksPhoneAndMailOnlyOfAdults)
{
    ekle(4925, 0);
    ekle(4925, 1);
    biletleVeOde();
    ASSERT_EQ(kayitlar().TKart.size(), 2);
    for (TKartKaydi &k : kayitlar().TKart) {
        k.AD = u"A"_s;
        k.SOYAD = u"B"_s;
        k.DOGUMTARIHI = QDate(2000, 1, 1);
        k.VATNO = u"12345678901"_s;
    }
    // Moving on to page 2 runs the holder check: phone and mail are still empty on both cards.
    EXPECT_FALSE(satis().btnSatisClick(2));
    EXPECT_EQ(booth.prompt.messages, QStringList {u"Lütfen kişi bilgilerini eksiksiz doldurun!"_s});
    // Only the adult gets them; the child's card passes with both left empty.
    kayitlar().TKart[0].PHONE = u"5321234567"_s;
    kayitlar().TKart[0].EMAIL = u"a@b.com"_s;
    EXPECT_TRUE(kayitlar().CheckCardHolders());
    // Ten digits instead of eleven fail, and on the child's card too.
    kayitlar().TKart[1].VATNO = u"1234567890"_s;
    EXPECT_FALSE(kayitlar().CheckCardHolders());
    // With the flag off, the same short number no longer matters.
    state().CardGuestFieldsRequired = false;
    EXPECT_TRUE(kayitlar().CheckCardHolders());
}
