/*
 * Tests the extension and the renewal of a season card from an earlier card found by national id.
 * Both run through calistir(), which copies the holder into the sale's card record. An extension
 * also carries over the number, the photo and the validity, while a renewal leaves number and
 * validity alone and asks for a new card through a callback. The fixture fixes the current date
 * and keeps photos in a temporary folder, and earlierCard() gives the chosen stored card a known
 * validity end.
 */
#include "CardPanelFixture.h"

#include "finder/KartUzatma.h"
#include "support/TestDatabases.h"
#include "tickets/KartNoAtama.h"
#include "tickets/ui/BiletlemeSayfasi.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The days are added to the earlier end or to today, whichever is later. With today at 2026-12-15,
// an end of yesterday plus 365 gives 2027-12-15, and an end of 2027-03-01 gives 2028-02-29. A null
// date counts from today, so 30 days give 2027-01-14. Without a day count there is no new date,
// even if the earlier card is still valid.
TEST(CardExtensionValidity, ContinuesTheEarlierValidityOrStartsToday)
{
    const QDate today(2026, 12, 15);
    const struct
    {
        const char *name;
        QDate earlier;
        std::optional<int> days;
        std::optional<QDate> expected;
    } cases[] = {
        {"ended yesterday", today.addDays(-1), 365, today.addDays(365)},
        {"ends today", today, 365, today.addDays(365)},
        {"valid until a future date", QDate(2027, 3, 1), 365, QDate(2027, 3, 1).addDays(365)},
        {"no earlier validity", QDate(), 30, today.addDays(30)},
        {"product without a day count", QDate(2027, 3, 1), std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KartUzatma::yeniGecerlilik(c.earlier, c.days, today), c.expected) << c.name;
}

class CardExtension : public CardPanelFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: it logs the booth in and creates the sale and the finder that
        // KartUzatma is built on.
        CardPanelFixture::SetUp();
        ASSERT_TRUE(photos.isValid());
        state().PhotoFolder = photos.path();
        uzatma = std::make_unique<KartUzatma>(state(), kayitlar(), *kartBul);
        // A fixed date keeps the expected validity dates the same on whatever day the tests run.
        uzatma->bugun = [] { return QDate(2026, 12, 15); };
        // Counts the requests for a new card, so a test can also prove that none was made.
        uzatma->yeniKartOkutIstendi = [this] { ++yeniKartOkut; };
    }

    struct Earlier
    {
        QString idNo, name, surname, email, phone, cardNo, uid;
        QDate birth;
    };
    // The card the finder focuses for a national id: the newest of its holder, with a chosen
    // validity.
    Earlier earlierCard(int offset, const QDate &validEnd)
    {
        // The offset lets each test work on a different row, since the validity end is changed in
        // the database.
        const QString idNo
            = query(u"SELECT IDNO FROM VW_TOURCARDLIST WHERE ISDISABLED IS NULL"
                    " AND CARDNO <> '' AND LENGTH(IDNO) = 11 ORDER BY ID OFFSET ? LIMIT 1"_s,
                {offset})
                  .value(0)
                  .toString();
        // The newest card of that holder can be another one than the row that supplied the id, so
        // all the other values are read from here.
        QSqlQuery q = query(u"SELECT NAME, SURNAME, EMAIL, PHONE, CARDNO, UID, BIRTHDATE, ID"
                            " FROM VW_TOURCARDLIST WHERE IDNO = ? ORDER BY RESID DESC LIMIT 1"_s,
            {idNo});
        TestDatabases::run(TestDatabases::instance().parkCatalog(),
            u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET VALIDEND = '%1' WHERE ID = %2"_s.arg(
                validEnd.toString(Qt::ISODate), q.value(7).toString()));
        return {idNo, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
            q.value(6).toDate()};
    }
    // Checks just what extension and renewal have in common. Number, photo and validity differ
    // between them and are compared in the tests.
    void expectHolder(const TKartKaydi &k, const Earlier &e)
    {
        EXPECT_EQ(k.AD, e.name);
        EXPECT_EQ(k.SOYAD, e.surname);
        EXPECT_EQ(k.DOGUMTARIHI, e.birth);
        EXPECT_EQ(k.EMAIL, e.email);
        EXPECT_EQ(k.PHONE, e.phone);
    }

    QTemporaryDir photos;
    // Destroyed before the base class members, so the finder and the sale it was built on outlive
    // it.
    std::unique_ptr<KartUzatma> uzatma;
    int yeniKartOkut = 0;
};

TEST_F(CardExtension, OnlyRenewableCardsWithANationalIdAreLookedUp)
{
    using Sonuc = KartUzatma::Sonuc;
    // The first case has an id of full length but a product key that is not renewable, so it ends
    // without a lookup or a message. Ten digits make the program ask for the id. An id of 11
    // digits without an earlier card changes nothing and stays silent.
    const struct
    {
        const char *name;
        QString key;
        QString idNo;
        Sonuc expected;
        QStringList messages;
    } cases[] = {
        {"not a renewable card", u"4925__1___12"_s, u"12345678901"_s, Sonuc::Degismedi, {}},
        {"national id of 10 digits", u"4926__1___84"_s, u"1234567890"_s, Sonuc::TCKimlikNoIste,
            {KartUzatma::tcKimlikNoMesaji()}},
        {"no earlier card", u"4926__1___97"_s, u"99999999990"_s, Sonuc::Degismedi, {}},
    };
    for (const auto &c : cases) {
        booth.prompt.messages.clear();
        TKartKaydi &k = kayitlar().TKart[0];
        k.ANAHTAR = c.key;
        k.VATNO = c.idNo;
        // A copy of the whole record, so a change to any field that its comparison covers is
        // noticed.
        const TKartKaydi before = k;
        for (const auto islem : {KartUzatma::Islem::Uzatma, KartUzatma::Islem::Yenileme}) {
            EXPECT_EQ(uzatma->calistir(0, islem), c.expected) << c.name;
            EXPECT_EQ(kayitlar().TKart[0], before) << c.name;
        }
        // Both operations run per case, so each expected message appears twice.
        EXPECT_EQ(booth.prompt.messages.size(), c.messages.size() * 2) << c.name;
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(booth.prompt.messages.first(), c.messages.first()) << c.name;
        }
    }
    EXPECT_EQ(yeniKartOkut, 0);
}

TEST_F(CardExtension, ExtensionCarriesNumberPhotoAndValidityOver)
{
    // The first card has lapsed and counts from the fixed today, giving 2027-12-15. The second is
    // still valid and continues from its own end, giving 2028-02-29.
    const struct
    {
        const char *name;
        int offset;
        QDate validEnd;
        QDate expected;
    } cases[] = {
        {"ended yesterday", 0, QDate(2026, 12, 14), QDate(2026, 12, 15).addDays(365)},
        {"valid until spring", 1, QDate(2027, 3, 1), QDate(2027, 3, 1).addDays(365)},
    };
    for (const auto &c : cases) {
        const Earlier e = earlierCard(c.offset, c.validEnd);
        // The photo is looked up by the earlier card's UID with the ending .jpg, so the file has
        // to be there before the call.
        QImage photo(8, 8, QImage::Format_RGB32);
        photo.fill(Qt::red);
        ASSERT_TRUE(photo.save(QDir(photos.path()).filePath(e.uid + u".jpg"_s)));
        TKartKaydi &k = kayitlar().TKart[0];
        // Resets the record, so values from the previous case cannot make this one pass.
        k = TKartKaydi {};
        k.ANAHTAR = u"4926__1___84"_s;
        k.GUNSAYISI = 365;
        k.VATNO = e.idNo;
        ASSERT_EQ(uzatma->calistir(0, KartUzatma::Islem::Uzatma), KartUzatma::Sonuc::Yapildi)
            << booth.prompt.messages.join(u'\n').toStdString();
        const TKartKaydi &after = kayitlar().TKart[0];
        expectHolder(after, e);
        EXPECT_EQ(after.KARTID, e.cardNo) << c.name;
        EXPECT_EQ(after.UZATILAN_UID, e.uid) << c.name;
        EXPECT_EQ(after.GECERLILIK, c.expected) << c.name;
        EXPECT_FALSE(QImage::fromData(after.RESIM).isNull()) << c.name;
        EXPECT_TRUE(booth.prompt.messages.isEmpty())
            << booth.prompt.messages.join(u'\n').toStdString();
    }
    EXPECT_EQ(yeniKartOkut, 0);

    // The page draws from the records alone, so the visibility flags and the active tab are set by
    // hand before yenile().
    kayitlar().sayfaGorunur = true;
    kayitlar().kartlarGorunur = true;
    kayitlar().aktifSekme = 1;
    BiletlemeSayfasi page(kayitlar(), booth.prompt);
    page.resize(1000, 640);
    page.yenile();
    page.show();
    auto *number = page.findChild<QLineEdit *>(u"txtKARTID"_s);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), kayitlar().TKart[0].KARTID);
    saveScreenshot(page, u"card-panel-after-extension"_s);
}

TEST_F(CardExtension, ExtensionKeepsNumberAndValidityWhereTheyCannotBeTaken)
{
    const Earlier e = earlierCard(2, QDate(2027, 1, 1));
    // Another card of this sale already carries the earlier card's number; the product gives
    // no day count; the photo file is no image.
    QFile broken(QDir(photos.path()).filePath(e.uid + u".jpg"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    kayitlar().TKart[1].KARTID = e.cardNo;
    TKartKaydi &k = kayitlar().TKart[0];
    k.VATNO = e.idNo;
    // Without a day count no new date can be worked out, so the record has to keep 2026-12-31 and
    // not take the earlier card's 2027-01-01.
    k.GUNSAYISI.reset();
    k.GECERLILIK = QDate(2026, 12, 31);
    // The result is still Yapildi: the holder is taken over even though number, photo and validity
    // are not.
    ASSERT_EQ(uzatma->calistir(0, KartUzatma::Islem::Uzatma), KartUzatma::Sonuc::Yapildi);
    const TKartKaydi &after = kayitlar().TKart[0];
    expectHolder(after, e);
    EXPECT_EQ(after.KARTID, QString());
    EXPECT_EQ(after.GECERLILIK, QDate(2026, 12, 31));
    EXPECT_TRUE(after.RESIM.isEmpty());
    // The list must have two entries before it is indexed. The order is fixed as well: the photo
    // is reported before the number.
    ASSERT_EQ(booth.prompt.messages.size(), 2) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_TRUE(booth.prompt.messages[0].startsWith(u"Fotoğraf yüklenemedi: "_s));
    EXPECT_EQ(booth.prompt.messages[1], KartNoAtama::tekrarMesaji(e.cardNo));
}

TEST_F(CardExtension, RenewalTakesTheHolderAndHandsOverToTheFinder)
{
    const Earlier e = earlierCard(3, QDate(2027, 1, 1));
    TKartKaydi &k = kayitlar().TKart[0];
    k.VATNO = e.idNo;
    k.GECERLILIK = QDate(2026, 12, 31);
    ASSERT_EQ(uzatma->calistir(0, KartUzatma::Islem::Yenileme), KartUzatma::Sonuc::Yapildi);
    const TKartKaydi &after = kayitlar().TKart[0];
    expectHolder(after, e);
    // The number stays empty because the replacement card is yet to be read, which is what the
    // callback asks for.
    EXPECT_EQ(after.KARTID, QString());
    EXPECT_EQ(after.GECERLILIK, QDate(2026, 12, 31));
    EXPECT_EQ(yeniKartOkut, 1);
    // The finder's card list stands on the holder's cards for the replacement.
    EXPECT_EQ(kartBul->GetKartTCNo(), e.idNo);
}
