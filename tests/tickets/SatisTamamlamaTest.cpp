/*
 * Takes sales from the basket to the park database and compares what the completion returns, what
 * the booth keeps in memory and what the tables hold. The booth tests add products, create and pay
 * the tickets, then call CompleteSale, in that order, because the completion works on the ticket
 * and card records made before it. Tests of a refusal take the records and row counts beforehand
 * and expect the same afterwards. Some hook into the progress callback to act while a completion
 * is running. The XML test needs no booth and checks the people list by itself.
 */
#include "TicketsFixture.h"

#include "sale/KisiListesiXml.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using SatisTamamlamaTest = TicketsFixture;

namespace {

// The fields of a card that vary between cases, with the exact text expected. The whole string is
// compared, so attribute order and runs of spaces count too.
struct XmlCase
{
    const char *name;
    QString ad;
    QDate gecerlilik;
    QDate dogum;
    double fiyat;
    QString expected;
};

} // namespace

TEST(PeopleXml, CardsThenTicketsWithEntitiesDatesAndAmounts)
{
    TSatisKaydi satir;
    satir.SEPETANAHTARI = u"4925_1"_s;
    const QString uid = u"6f1c2a3b-0000-4000-8000-000000000001"_s;
    // A missing birth date is written as 1899-12-30, while a missing validity drops the VALIDEND
    // attribute altogether. Values stand between apostrophes, so an apostrophe, & and < are
    // escaped and > stays as it is. Amounts have at least two decimals and at most ten: 150
    // becomes 150.00 and 1.0 / 3 becomes 0.3333333333.
    const QList<XmlCase> cases {
        {"apostrophe, no validity, no birth date", u"O'Neil & <Co>"_s, {}, {}, 150,
            u"<PEOPLE><PERSON UID='"_s + uid
                + u"'        TYPE='ADULT'        NAME='O&apos;Neil &amp; &lt;Co>'        DEPART=''"
                  "        AUTHOR='r&amp;d'        IDNO='12345678901'        EMAIL=''        "
                  "PHONE=''"
                  "        SURNAME='Kaya'        CARDNO=''        PERSON_TOTAL_AMOUNT='150.00'"
                  "        SORTORDER='1'        BIRTHDATE='1899-12-30'></PERSON></PEOPLE>"_s},
        {"validity and birth date, ten decimals at most", u"Ali"_s, QDate(2027, 3, 1),
            QDate(1990, 5, 17), 1.0 / 3,
            u"<PEOPLE><PERSON UID='"_s + uid
                + u"'        TYPE='ADULT'        NAME='Ali'        DEPART=''        "
                  u"AUTHOR='r&amp;d'"
                  "        IDNO='12345678901'        EMAIL=''        PHONE=''        SURNAME='Kaya'"
                  "        CARDNO=''        PERSON_TOTAL_AMOUNT='0.3333333333' "
                  "VALIDEND='2027-03-01'"
                  "        SORTORDER='1'        BIRTHDATE='1990-05-17'></PERSON></PEOPLE>"_s},
    };
    for (const XmlCase &c : cases) {
        TKartKaydi k;
        k.GUID = uid;
        k.KISITIPI = u"ADULT"_s;
        k.AD = c.ad;
        k.SOYAD = u"Kaya"_s;
        k.BILETTIPIYETKILI = u"r&d"_s;
        k.VATNO = u"12345678901"_s;
        k.FIYATI = c.fiyat;
        k.GECERLILIK = c.gecerlilik;
        k.DOGUMTARIHI = c.dogum;
        k.SEPETANAHTARI = satir.SEPETANAHTARI;
        SatisCagrisi cagri;
        // The call names its cards by their index in the list handed to olustur, with the amounts
        // in a parallel list, so both need the same length and order.
        cagri.kartlar = {0};
        cagri.kartTutarlari = {c.fiyat};
        EXPECT_EQ(KisiListesiXml::olustur({k}, {}, cagri, 1), c.expected) << c.name;
    }

    TBiletKaydi b;
    b.GUID = uid;
    b.KISITIPI = u"CHILD"_s;
    b.AD = u"Can"_s;
    b.SOYAD = u"D'Or"_s;
    b.FIYATI = 30;
    b.SEPETANAHTARI = satir.SEPETANAHTARI;
    // A copy that differs only in its basket key, so nothing but the key can keep it out of the
    // line's call. It stands first in the list, and b is still expected with SORTORDER 2.
    TBiletKaydi baska = b;
    baska.SEPETANAHTARI = u"other"_s;
    const QString bilet = u"<PERSON         UID    ='"_s + uid
        + u"'        TYPE   ='CHILD'        NAME   ='Can'        DEPART =''        AUTHOR =''"
          "        PERSON_TOTAL_AMOUNT='30.00'        SORTORDER='2'        SURNAME='D&apos;Or'"
          "></PERSON>"_s;
    const QList<TBiletKaydi> biletler {baska, b};
    satir.FIYAT = 30;
    const SatisCagrisi cagri = SatisCagrisi::satirCagrilari(satir, {}, biletler, false).first();
    EXPECT_EQ(KisiListesiXml::olustur({}, biletler, cagri, 1), u"<PEOPLE>"_s + bilet + u"</PEOPLE>"_s);
    // A call without people gives an empty text, not an empty PEOPLE element.
    EXPECT_TRUE(KisiListesiXml::olustur({}, {baska}, SatisCagrisi {}, 1).isEmpty());
    // Large amounts must come out with a point, without grouping and without an exponent, which a
    // default six-digit number format would give here.
    EXPECT_EQ(KisiListesiXml::tutarMetni(1234567.5), u"1234567.50"_s);
}

// Guests of one product share a line even when their types differ: three tickets end as one TSatis
// row with counts of 2 and 1, and as one reservation.
TEST_F(SatisTamamlamaTest, TwoAdultsAndAChildOfOneProductAreOneLineAndOneCall)
{
    ekle(4901, 0);
    ekle(4901, 0);
    ekle(4901, 1);
    const double toplam = state().FSepetToplam;
    biletleVeOde(toplam + 50);
    // Changed after the tickets were created, so finding the name in the guest row shows that the
    // completion reads TBilet when it stores.
    kayitlar().TBilet[0].AD = u"Ayşe"_s;

    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    ASSERT_EQ(tamamlama().TSatis.size(), 1);
    const TSatisKaydi &satir = tamamlama().TSatis[0];
    EXPECT_EQ(satir.YETISKIN, 2);
    EXPECT_EQ(satir.COCUK, 1);
    const int op = state().LastOperationId;
    // The operation takes the id of its first line's reservation, which is why op serves below
    // both as OPERATIONID and as ID.
    EXPECT_EQ(op, satir.RESID);
    EXPECT_TRUE(state().FRezOlusturudu);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s, {op})
                  .toInt(),
        1);
    // Packs the three guest counts into one number: 2 adults, 1 child and no baby give 2 * 100 + 1
    // * 10 + 0 = 210.
    EXPECT_EQ(deger(u"SELECT ADULT * 100 + CHILD * 10 + BABY FROM PACKAGETOUR_RESERVATION"
                    " WHERE ID = ?"_s,
                  {op})
                  .toInt(),
        210);
    // Cash above the total is stored net of the change.
    EXPECT_DOUBLE_EQ(
        deger(u"SELECT PAYMENTCASH FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}).toDouble(),
        toplam);
    const QString pnr
        = deger(u"SELECT PNR FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}).toString();
    // The operation id and the PNR are written back to each ticket in memory, not only to the
    // database.
    for (const TBiletKaydi &b : kayitlar().TBilet) {
        EXPECT_EQ(b.OPERATIONID, op);
        EXPECT_EQ(b.ISLEMONYAKODU, pnr);
    }
    EXPECT_EQ(deger(u"SELECT NAME FROM PACKAGETOUR_RESERVATION_GUEST WHERE UID = ?"_s,
                  {kayitlar().TBilet[0].GUID})
                  .toString(),
        u"Ayşe"_s);
}

// Changing the guest's origin between two additions of the same product splits them into two
// lines. Each line gets its own reservation and basket profile, tied together by the first one's
// id as OPERATIONID.
TEST_F(SatisTamamlamaTest, DomesticAndForeignAreTwoLinesAndOnlyTheFirstCarriesThePayments)
{
    ekle(4925, 0);
    satis().setMisafir(0);
    ekle(4925, 0);
    biletleVeOde();
    ASSERT_EQ(kayitlar().TKart.size(), 2);
    // Holds the characters that the people XML has to escape; the guest row read below must show
    // them unescaped again.
    kayitlar().TKart[0].AD = u"D'Artagnan & <Sons>"_s;
    const int profilOnce = deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt();

    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    ASSERT_EQ(tamamlama().TSatis.size(), 2);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt(), profilOnce + 2);
    const int op = state().LastOperationId;
    const int ikinci = tamamlama().TSatis[1].RESID;
    EXPECT_NE(ikinci, op);
    EXPECT_EQ(
        deger(u"SELECT OPERATIONID FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {ikinci}).toInt(),
        op);
    // The second line's cash is null, not zero; the sale's payment stands on the first reservation
    // alone, so it is not counted twice for the operation.
    EXPECT_TRUE(deger(u"SELECT PAYMENTCASH FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {ikinci})
                    .isNull());
    EXPECT_FALSE(
        deger(u"SELECT PAYMENTCASH FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}).isNull());
    const TKartKaydi &k = kayitlar().TKart[0];
    EXPECT_GT(k.GUESTID, 0);
    EXPECT_FALSE(k.ISLEMONYAKODU.isEmpty());
    // GUESTID was filled in by the completion, so this lookup also proves that it points at the
    // right guest row.
    EXPECT_EQ(deger(u"SELECT NAME FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {k.GUESTID})
                  .toString(),
        u"D'Artagnan & <Sons>"_s);
    EXPECT_EQ(
        deger(u"SELECT TCCITIZEN FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {ikinci}).toInt(),
        0);
}

// A refusal must undo the booth's records as well as the tables, so that the same sale can simply
// be completed again once the cause is gone.
TEST_F(SatisTamamlamaTest, ARefusedSecondLineLeavesNothingAndARetryStoresTrueValues)
{
    ekle(4901, 0);
    ekle(4902, 0);
    ekle(4903, 0);
    biletleVeOde();
    // Whole records are compared later, so an operation id or PNR left on a ticket by the failed
    // attempt would show up.
    const QList<TBiletKaydi> once = kayitlar().TBilet;
    const int profilOnce = deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt();
    const int rezOnce = deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt();
    // A quota equal to the reservations already counted leaves no room. The full product is the
    // middle one of three, so the refusal has a line on either side of it.
    park(u"UPDATE PACKAGETOUR SET QUOTA = RESCOUNT WHERE ID = 4902"_s);
    bool partner = false;
    // The partner step may run only for a stored sale: the flag must still be false after the
    // refusal and true after the retry.
    tamamlama().partnerTamamlama = [&] { partner = true; };

    EXPECT_FALSE(tamamlama().CompleteSale());
    ASSERT_EQ(booth.prompt.messages.size(), 1);
    EXPECT_TRUE(booth.prompt.messages[0].startsWith(u"Kontenjan yetersiz."_s));
    EXPECT_FALSE(partner);
    EXPECT_FALSE(state().FRezOlusturudu);
    EXPECT_EQ(state().LastOperationId, 0);
    EXPECT_EQ(kayitlar().TBilet, once);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt(), profilOnce);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt(), rezOnce);

    park(u"UPDATE PACKAGETOUR SET QUOTA = RESCOUNT + 100 WHERE ID = 4902"_s);
    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_TRUE(partner);
    const int op = state().LastOperationId;
    // Each ticket is checked against the PNR of its own reservation, reached through its guest
    // row. A value kept from the refused attempt would not match.
    for (const TBiletKaydi &b : kayitlar().TBilet) {
        EXPECT_EQ(b.OPERATIONID, op);
        EXPECT_EQ(deger(u"SELECT R.PNR FROM PACKAGETOUR_RESERVATION_GUEST G"
                        " JOIN PACKAGETOUR_RESERVATION R ON R.ID = G.RESID WHERE G.UID = ?"_s,
                      {b.GUID})
                      .toString(),
            b.ISLEMONYAKODU);
    }
}

TEST_F(SatisTamamlamaTest, CardPhotoGoesToThePhotoRowAndFileAndANonImageIsRefused)
{
    QTemporaryDir photos;
    // Points the booth at a temporary folder, so the stored photo lands there and is removed with
    // it when the test ends.
    state().PhotoFolder = photos.path();
    ekle(4925, 0);
    biletleVeOde();
    const QString resim = photos.filePath(u"yuz.png"_s);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(resim));
    // Has an image's extension but plain text inside, so the refusal has to come from reading the
    // content and not from the name.
    const QString metin = photos.filePath(u"notlar.png"_s);
    {
        QFile f(metin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }
    // The prompt hands out the files in this order: the first resimSec gets the text file and is
    // refused, the second gets the real picture for the same card.
    booth.prompt.files << metin << resim;
    EXPECT_FALSE(kayitlar().resimSec(true, 0));
    EXPECT_EQ(booth.prompt.messages, QStringList {u"Seçilen dosya bir resim değil: notlar.png"_s});
    EXPECT_TRUE(kayitlar().resimSec(true, 0));

    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    const QString uid = kayitlar().TKart[0].GUID;
    EXPECT_GT(deger(u"SELECT LENGTH(PHOTO) FROM PACKAGETOUR_RESERVATION_TEMPDATA"
                    " WHERE GUESTUID = ?"_s,
                  {uid})
                  .toInt(),
        0);
    // QImage is null for a missing file as well as for an unreadable one, so this covers both. The
    // file is named after the card's GUID and is a .jpg although a .png was chosen.
    EXPECT_FALSE(QImage(photos.filePath(uid + u".jpg"_s)).isNull());
}

TEST_F(SatisTamamlamaTest, ADatabaseLostInTheLoopRollsEverythingBackAndSaysSo)
{
    ekle(4901, 0);
    ekle(4902, 0);
    biletleVeOde();
    const QList<TBiletKaydi> once = kayitlar().TBilet;
    const int profilOnce = deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt();
    const int rezOnce = deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt();
    // The session to be ended must be the one the sale is stored on, so its id is read before the
    // completion starts.
    const int pid = deger(u"SELECT pg_backend_pid()"_s).toInt();
    bool kesildi = false;
    tamamlama().ilerleme = [&] {
        // Waits until the completion has set its progress label, so the cut falls inside the work.
        // The flag limits it to one cut, as the callback can run again.
        if (!kesildi && !tamamlama().lblSatisComplete.isEmpty()) {
            kesildi = true;
            park(u"SELECT pg_terminate_backend(%1)"_s.arg(pid));
        }
    };

    // The lost connection has to come back as a plain false with one message, not as an exception
    // that leaves CompleteSale.
    EXPECT_FALSE(tamamlama().CompleteSale());
    EXPECT_TRUE(kesildi);
    ASSERT_EQ(booth.prompt.messages.size(), 1);
    EXPECT_TRUE(booth.prompt.messages[0].startsWith(u"Bağlantı koptu"_s))
        << booth.prompt.messages[0].toStdString();
    EXPECT_FALSE(state().FRezOlusturudu);
    EXPECT_EQ(state().LastOperationId, 0);
    EXPECT_EQ(kayitlar().TBilet, once);
    // The connection comes back on the next use; the server dropped the open transaction.
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt(), profilOnce);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt(), rezOnce);
}

TEST_F(SatisTamamlamaTest, NoSecondCompletionStartsWhileOneRuns)
{
    ekle(4901, 0);
    biletleVeOde();
    // Stays -1 if the callback never gets to try, becomes 0 when the inner completion is refused
    // and 1 if it stores. Expecting 0 therefore also proves that the attempt was made.
    int ic = -1;
    tamamlama().ilerleme = [&] {
        // Starts a completion from inside the running one, as a second click during a progress
        // update could. The -1 check keeps it to a single inner attempt.
        if (ic == -1 && tamamlama().calisiyor())
            ic = tamamlama().CompleteSale() ? 1 : 0;
    };
    EXPECT_TRUE(tamamlama().CompleteSale());
    EXPECT_EQ(ic, 0);
    EXPECT_FALSE(tamamlama().calisiyor());
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s,
                  {state().LastOperationId})
                  .toInt(),
        1);
}

// Once the sale is stored, the buttons that could store or change it go off, while printing and
// starting a new sale come on. The flags live in two places, the completion and the shared
// choices, and yeniSatis on the completion turns its own back on.
TEST_F(SatisTamamlamaTest, ButtonsAfterBiletleriOlustur)
{
    ekle(4901, 0);
    biletleVeOde();
    tamamlama().btnBiletOlusturClick();
    EXPECT_FALSE(tamamlama().btnSatisEnabled);
    EXPECT_FALSE(tamamlama().lblTotalEnabled);
    EXPECT_FALSE(tamamlama().btnBiletEnabled);
    EXPECT_FALSE(tamamlama().btnBiletOlusturEnabled);
    EXPECT_TRUE(state().secim.yazdirEnabled);
    EXPECT_TRUE(state().secim.yeniEnabled);
    tamamlama().yeniSatis();
    EXPECT_TRUE(tamamlama().btnSatisEnabled);
    EXPECT_TRUE(tamamlama().btnBiletOlusturEnabled);
}

// Cash is stored net of the change in both lira and the guest's currency; the change the page
// shows is in the guest's currency. Lira cash is the same amount whichever lira field took it.
TEST_F(SatisTamamlamaTest, CashIsStoredNetOfTheChangeInLiraAndInTheCurrency)
{
    const struct
    {
        QString doviz;
        Odeme::Alan alan;
    } cases[] = {{u"EUR"_s, Odeme::Alan::CurrNakit}, {u"TRY"_s, Odeme::Alan::CurrNakit},
        {u"TRY"_s, Odeme::Alan::Nakit}};
    for (const auto &c : cases) {
        SCOPED_TRACE(
            c.doviz.toStdString() + (c.alan == Odeme::Alan::Nakit ? " Nakit" : " CurrNakit"));
        // The cases share one booth, and the basket, the records and the completion each keep
        // state of their own, so all three are reset before the next sale.
        satis().sepet.yeniSatis();
        kayitlar().yeniSatis();
        tamamlama().yeniSatis();
        ekle(4901, 0);
        ASSERT_TRUE(satis().btnSatisClick(1));
        kayitlar().sayfayaGirildi();
        satis().odeme.setDovizKodu(c.doviz);
        // The rate is the amount of the guest's currency for one lira, since the total is
        // multiplied by it; lira needs no lookup and counts as 1.
        const double kur = c.doviz == u"TRY"_s ? 1.0 : *satis().kurlar.kur(c.doviz);
        const double toplam = state().FSepetToplam;
        // Rounding up and adding 5 makes sure that change is due at whatever rate applies. At a
        // rate of 0.03, for example, a total of 150 lira is 4.50, so 10 is paid and 5.50 goes
        // back.
        satis().odeme.setAlan(c.alan, std::ceil(toplam * kur) + 5);
        // Change due is held as a negative amount, so a value of zero or more would mean that the
        // case tests nothing.
        ASSERT_LT(state().odeme.txtParaUstu, 0) << "change is due";

        ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
        QSqlQuery r = state().connections.DB.execute(u"SELECT PAYMENTCASH, PAYMENTCASH_CURRAMOUNT"
                                                     " FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
            {state().LastOperationId});
        ASSERT_TRUE(r.next());
        // The hundredth of tolerance leaves room for rounding when an amount goes from one
        // currency to the other.
        EXPECT_NEAR(r.value(0).toDouble(), toplam, 0.01);
        EXPECT_NEAR(r.value(1).toDouble(), toplam * kur, 0.01);
        r.finish();
        paraDengesi(state().LastOperationId);
    }
}

// A card extended from an earlier card carries its number: storing the sale takes the earlier
// card out of service in the same transaction. The same number without the extension belongs
// to another live holder: the database refuses it and nothing of the sale is stored.
TEST_F(SatisTamamlamaTest, AnExtendedCardTakesItsNumberFromTheEarlierCard)
{
    // Takes the live card with the lowest id from the data already in the database; without such a
    // card the test cannot say anything and stops here.
    const QVariant onceki = deger(u"SELECT ID FROM PACKAGETOUR_RESERVATION_GUEST"
                                  " WHERE ISDISABLED = 0 AND CARDNO <> '' ORDER BY ID LIMIT 1"_s);
    ASSERT_TRUE(onceki.isValid());
    const QString uid
        = deger(u"SELECT UID FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {onceki})
              .toString();
    const QString kartNo
        = deger(u"SELECT CARDNO FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {onceki})
              .toString();
    // Asks the database anew on each call. The number must have exactly one live holder both after
    // the refusal and after the extension.
    const auto canliSahipler = [&] {
        return deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"
                     " WHERE CARDNO = ? AND ISDISABLED = 0"_s,
            {kartNo})
            .toInt();
    };
    const int rezervasyonOnce = deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt();
    ekle(4925, 0);
    biletleVeOde();
    ASSERT_EQ(kayitlar().TKart.size(), 1);
    // Only the number is set at first, without saying which card it extends, so the first attempt
    // has to be refused.
    kayitlar().TKart[0].KARTID = kartNo;

    EXPECT_FALSE(tamamlama().CompleteSale());
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt(), rezervasyonOnce);
    EXPECT_EQ(canliSahipler(), 1);

    // The refusal left its message behind; clearing it means that a failure of the second attempt
    // shows only its own.
    booth.prompt.messages.clear();
    // Naming the earlier card by its UID is the single change between the two attempts, so it
    // alone makes the number acceptable.
    kayitlar().TKart[0].UZATILAN_UID = uid;
    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(
        deger(u"SELECT ISDISABLED FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {onceki})
            .toInt(),
        1);
    // Still one holder, but another one: the earlier card is disabled by now, and the query below
    // finds the number on the new card's guest row.
    EXPECT_EQ(canliSahipler(), 1);
    EXPECT_EQ(deger(u"SELECT CARDNO FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s,
                  {kayitlar().TKart[0].GUESTID})
                  .toString(),
        kartNo);
    paraDengesi(state().LastOperationId);
}
