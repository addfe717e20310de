// Whole sales worked through the main window, checked where they land: the park database, the
// register's journal and the printed PDF.
#include "SaleRoad.h"

#include "app/MainState.h"
#include "support/TestDatabases.h"
#include "tickets/BiletKartKayitlari.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Satir
{
    int plu;
    double tutar;
};

// The sale lines and payments of one journalled receipt.
QList<Satir> satirlar(const QJsonObject &fis)
{
    QList<Satir> list;
    for (const QJsonValue &v : fis.value(u"satirlar"_s).toArray())
        list.append({v[u"plu"_s].toInt(), v[u"tutar"_s].toDouble()});
    return list;
}

QList<Satir> odemeler(const QJsonObject &fis)
{
    QList<Satir> list;
    for (const QJsonValue &v : fis.value(u"odemeler"_s).toArray())
        list.append({v[u"tip"_s].toInt(), v[u"tutar"_s].toDouble()});
    return list;
}

void satirlarAyni(const QList<Satir> &gelen, const QList<Satir> &beklenen)
{
    ASSERT_EQ(gelen.size(), beklenen.size());
    for (qsizetype i = 0; i < gelen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gelen[i].plu, beklenen[i].plu);
        EXPECT_NEAR(gelen[i].tutar, beklenen[i].tutar, 0.005);
    }
}

using SalesTest = SaleRoad;

TEST_F(SalesTest, TwoAdultsAndAChildPayCashInLiraWithChange)
{
    urunSec(4901);
    kisi(u"btnYetiskin"_s, 2);
    kisi(u"btnCocuk"_s);
    resim(u"first-sale-basket"_s);

    click(u"btnBiletle"_s);
    ASSERT_EQ(page(), u"shtYazdir"_s);
    resim(u"first-sale-tickets"_s);
    // A ticket sale shows no cards tab; the page still belongs to the window and goes with it.
    auto *kartlar = form->findChild<QWidget *>(u"tsKartlar"_s);
    ASSERT_NE(kartlar, nullptr);
    EXPECT_FALSE(kartlar->isVisible());
    click(u"btnOdemeAl"_s);
    ASSERT_EQ(page(), u"shtOdeme"_s);
    yaz(u"txtCurrNakit"_s, u"1500"_s);
    EXPECT_EQ(find<QLabel>(u"lblParaUstu"_s)->text(), u"Para Üstü :"_s);
    EXPECT_EQ(find<QLineEdit>(u"txtParaUstu"_s)->text().trimmed(), u"-300,00"_s);
    resim(u"first-sale-payment"_s);

    fisKes();
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
    EXPECT_EQ(booth.prompt.questions, QStringList {u"Fiş kesilecek emin misiniz ?"_s});
    const int op = booth.state().LastOperationId;
    ASSERT_GT(op, 0);

    // One line of one product: one reservation for the three guests, the cash net of change.
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s, {op}),
        1);
    QSqlQuery r = booth.state().connections.DB.execute(
        u"SELECT PACKAGETOURID, ADULT, CHILD, BABY, PAYMENTCASH, PAYMENTCARD, PAYMENTOPEN, PNR"
        " FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
        {op});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toInt(), 4901);
    EXPECT_EQ(r.value(1).toInt(), 2);
    EXPECT_EQ(r.value(2).toInt(), 1);
    EXPECT_EQ(r.value(3).toInt(), 0);
    EXPECT_DOUBLE_EQ(r.value(4).toDouble(), 1200.0);
    EXPECT_DOUBLE_EQ(r.value(5).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(r.value(6).toDouble(), 0.0);
    const QString pnr = r.value(7).toString();
    ASSERT_FALSE(pnr.isEmpty());
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST WHERE RESID = ?"_s, {op}),
        3);

    // 8.5 per person on the ticket department, the rest on department 3; the cash kept.
    const QList<QJsonObject> fisler = kapaliFisler();
    ASSERT_EQ(fisler.size(), 1);
    satirlarAyni(satirlar(fisler[0]), {{1, 17.0}, {3, 883.0}, {1, 8.5}, {3, 291.5}});
    satirlarAyni(odemeler(fisler[0]), {{0, 1200.0}});
    resim(u"first-sale-stored"_s);

    // "Yazdır": the three tickets at once, each with the sale's PNR.
    click(u"btnYazdir"_s);
    EXPECT_TRUE(acilanModaller.isEmpty()) << acilanModaller.join(u' ').toStdString();
    const QStringList pdf = pdfler();
    ASSERT_EQ(pdf.size(), 1) << mesajlar().toStdString();
    EXPECT_EQ(pdfSayfaSayisi(pdf[0]), 3);
    const QStringList sayfalar = pdfSayfalari(pdf[0]);
    ASSERT_EQ(sayfalar.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sayfalar[i].contains(u"PNR: "_s + pnr)) << sayfalar[i].toStdString();
        EXPECT_TRUE(sayfalar[i].contains(u"Sıra No: %1/3"_s.arg(i + 1)))
            << sayfalar[i].toStdString();
    }
    EXPECT_TRUE(sayfalar[2].contains(u"Çocuk"_s));
}

// A foreign guest pays in euros at today's rate and gets change: the stored lira is the price,
// the stored euros what the price is worth in euros, and the register keeps the lira.
TEST_F(SalesTest, AForeignGuestPaysCashInEurosWithChange)
{
    click(u"btnYabanci"_s);
    urunSec(4901);
    kisi(u"btnYetiskin"_s);
    click(u"btnBiletle"_s);
    click(u"btnOdemeAl"_s);
    ASSERT_EQ(page(), u"shtOdeme"_s);
    click(u"btnDovizEUR"_s);
    EXPECT_FALSE(enabled(u"txtKKarti"_s));
    yaz(u"txtCurrNakit"_s, u"20"_s);
    EXPECT_EQ(find<QLabel>(u"lblParaUstu"_s)->text(), u"Para Üstü :"_s);

    fisKes();
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
    const int op = booth.state().LastOperationId;
    ASSERT_GT(op, 0);
    const double kur = deger(u"SELECT EUR FROM STDEXCHANGERATES WHERE PORTALID = 282"
                             " AND DATE = CURRENT_DATE"_s)
                           .toDouble();
    ASSERT_GT(kur, 0.0);
    const double fiyat = 600.0; // the foreign market's adult price
    QSqlQuery r = booth.state().connections.DB.execute(
        u"SELECT PAYMENTCASH, PAYMENTCASH_CURR, PAYMENTCASH_CURRAMOUNT, PAYMENTCARD, TCCITIZEN,"
        " TOTAL FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
        {op});
    ASSERT_TRUE(r.next());
    EXPECT_NEAR(r.value(0).toDouble(), fiyat, 0.01);
    EXPECT_EQ(r.value(1).toInt(), 49);
    EXPECT_NEAR(r.value(2).toDouble(), fiyat * kur, 0.0001);
    EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 0.0);
    EXPECT_FALSE(r.value(4).toBool());
    EXPECT_NEAR(r.value(5).toDouble(), fiyat, 0.01);

    const QList<QJsonObject> fisler = kapaliFisler();
    ASSERT_EQ(fisler.size(), 1);
    satirlarAyni(satirlar(fisler[0]), {{1, 8.5}, {3, fiyat - 8.5}});
    satirlarAyni(odemeler(fisler[0]), {{0, fiyat}});
}

// The one-year card of the demo park printed with its back page.
class CardSaleTest : public SaleRoad
{
protected:
    void ayarlar() override
    {
        booth.writeDatabaseIni(u"KartBaski"_s, u"Kart.Fr3 2. Sayfa Basilsin"_s, u"1"_s);
        // The park's photo share is a folder of the test here.
        QDir().mkpath(resimKlasoru());
        TestDatabases::run(TestDatabases::instance().parkCatalog(),
            u"DELETE FROM PORTAL_CONFIG WHERE PORTALID = 282 AND KEYSTR = 'Resim Yolu';"
            " INSERT INTO PORTAL_CONFIG (PORTALID, KEYSTR, VALUESTR) VALUES (282, 'Resim Yolu', '%1')"_s
                .arg(resimKlasoru()));
    }
    QString resimKlasoru() const { return klasor.filePath(u"resimler"_s) + u'/'; }

    // A small portrait of one colour, as the camera folder would hold it.
    QString fotograf(const QString &name, QColor colour)
    {
        QImage image(60, 80, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = klasor.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    QTemporaryDir klasor;
};

TEST_F(CardSaleTest, TwoSeasonCardsWithHoldersPaidByCardInInstalments)
{
    struct Sahip
    {
        QString ad, soyad, tcKimlik;
        QDate dogum;
        QString telefon, email, kartNo, foto;
    };
    const QList<Sahip> sahipler {
        {u"Deniz"_s, u"Arslan"_s, u"52918364702"_s, QDate(1984, 3, 14), u"5321112233"_s,
            u"deniz@ornek.demo"_s, u"KV-4925-000101"_s, fotograf(u"deniz.jpg"_s, Qt::darkRed)},
        {u"Ece"_s, u"O'Neil Arslan"_s, u"63029475813"_s, QDate(1987, 11, 2), u"5334445566"_s,
            u"ece@ornek.demo"_s, u"KV-4925-000102"_s, fotograf(u"ece.jpg"_s, Qt::darkBlue)},
    };
    for (const Sahip &s : sahipler) {
        ASSERT_EQ(sayi(u"SELECT COUNT(*) FROM HOTEL_GUEST WHERE BLACKLIST = 1 AND NATIONALIDNO = ?"_s,
                      {s.tcKimlik}),
            0);
    }

    click(u"rbKart"_s);
    urunSec(4925);
    kisi(u"btnYetiskin"_s, 2);
    click(u"btnBiletle"_s);
    ASSERT_EQ(page(), u"shtYazdir"_s);
    ASSERT_EQ(form->kayitlar().TKart.size(), 2);

    // Without the holders the payment page stays closed.
    click(u"btnOdemeAl"_s);
    EXPECT_EQ(page(), u"shtYazdir"_s);
    ASSERT_EQ(booth.prompt.messages, QStringList {u"Lütfen kişi bilgilerini eksiksiz doldurun!"_s});
    booth.prompt.messages.clear();

    for (int n = 0; n < sahipler.size(); ++n) {
        SCOPED_TRACE(n);
        const Sahip &s = sahipler[n];
        kartSahibi(n, s.ad, s.soyad, s.tcKimlik, s.dogum, s.telefon, s.email);
        booth.prompt.files.enqueue(s.foto);
        cift(kartAlani(n, u"imgResim"_s));
        // No card reader answers the panel's read button on this machine: the number goes into
        // the record as the reader would put it.
        form->kayitlar().TKart[n].KARTID = s.kartNo;
        const TKartKaydi &k = form->kayitlar().TKart[n];
        EXPECT_EQ(k.AD, s.ad);
        EXPECT_EQ(k.SOYAD, s.soyad);
        EXPECT_EQ(k.VATNO, s.tcKimlik);
        EXPECT_EQ(k.DOGUMTARIHI, s.dogum);
        EXPECT_EQ(k.PHONE, s.telefon);
        EXPECT_EQ(k.EMAIL, s.email);
        EXPECT_FALSE(k.RESIM.isEmpty());
    }
    resim(u"card-sale-holders"_s);
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();

    click(u"btnOdemeAl"_s);
    ASSERT_EQ(page(), u"shtOdeme"_s) << mesajlar().toStdString();
    click(u"txtKKartiKalan"_s);
    taksit(3);
    fisKes();
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
    const int op = booth.state().LastOperationId;
    ASSERT_GT(op, 0);

    EXPECT_EQ(sayi(u"SELECT PAYMENTCARD FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}), 5000);
    EXPECT_EQ(sayi(u"SELECT B.INSTALLMENT FROM BASKET_PROFILE B JOIN PACKAGETOUR_RESERVATION R"
                   " ON R.BASKETPROFILEID = B.ID WHERE R.ID = ?"_s,
                  {op}),
        3);
    QSqlQuery g = booth.state().connections.DB.execute(
        u"SELECT G.NAME, G.SURNAME, G.IDNO, G.CARDNO, T.PHOTO FROM PACKAGETOUR_RESERVATION_GUEST G"
        " LEFT JOIN PACKAGETOUR_RESERVATION_TEMPDATA T ON T.GUESTUID = G.UID"
        " WHERE G.RESID = ? ORDER BY G.ID"_s,
        {op});
    for (const Sahip &s : sahipler) {
        SCOPED_TRACE(s.ad.toStdString());
        ASSERT_TRUE(g.next());
        EXPECT_EQ(g.value(0).toString(), s.ad);
        EXPECT_EQ(g.value(1).toString(), s.soyad);
        EXPECT_EQ(g.value(2).toString(), s.tcKimlik);
        EXPECT_EQ(g.value(3).toString(), s.kartNo);
        QFile foto(s.foto);
        ASSERT_TRUE(foto.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.value(4).toByteArray(), foto.readAll());
    }
    EXPECT_FALSE(g.next());
    EXPECT_EQ(QDir(resimKlasoru()).entryList(QDir::Files).size(), 2)
        << QDir(resimKlasoru()).entryList(QDir::Files).join(u' ').toStdString();

    // A card line goes whole on the card department; paid by card.
    const QList<QJsonObject> fisler = kapaliFisler();
    ASSERT_EQ(fisler.size(), 1);
    satirlarAyni(satirlar(fisler[0]), {{2, 5000.0}});
    satirlarAyni(odemeler(fisler[0]), {{1, 5000.0}});

    // "Yazdır" shows the cards in the preview; its print button prints each front followed by
    // its back.
    modalPencerede({u"btnYazdir"_s, u"btnKapat"_s});
    click(u"btnYazdir"_s);
    EXPECT_EQ(acilanModaller, QStringList {u"ReportPreviewWindow"_s});
    const QStringList pdf = pdfler();
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_EQ(pdfSayfaSayisi(pdf[0]), 4);
    const QStringList sayfalar = pdfSayfalari(pdf[0]);
    ASSERT_EQ(sayfalar.size(), 4);
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const QString &on = sayfalar[2 * n];
        const QString &arka = sayfalar[2 * n + 1];
        EXPECT_TRUE(on.contains(sahipler[n].ad)) << on.toStdString();
        EXPECT_TRUE(on.contains(u"Kart No: "_s + sahipler[n].kartNo)) << on.toStdString();
        EXPECT_FALSE(on.contains(u"KULLANIM KOŞULLARI"_s));
        EXPECT_TRUE(arka.contains(u"KULLANIM KOŞULLARI"_s)) << arka.toStdString();
        EXPECT_TRUE(arka.contains(sahipler[n].kartNo)) << arka.toStdString();
    }
    // Printed: the next sale starts without asking.
    click(u"btnYeni"_s);
    EXPECT_EQ(page(), u"shtSatis"_s);
    EXPECT_EQ(booth.prompt.questions,
        (QStringList {u"Resim Seç"_s, u"Resim Seç"_s, u"Fiş kesilecek emin misiniz ?"_s}));
}

// The database refuses the sale (the product's quota ran out after the tiles were loaded):
// nothing of it is stored and no receipt starts; once the quota is raised the same sale goes
// through once.
TEST_F(SalesTest, ASaleRefusedForItsQuotaIsStoredOnceAfterTheQuotaIsRaised)
{
    const QString park = TestDatabases::instance().parkCatalog();
    const int urun = 4903;
    urunSec(urun);
    kisi(u"btnYetiskin"_s, 2);
    click(u"btnBiletle"_s);
    click(u"btnOdemeAl"_s);
    click(u"txtCurrNakitKalan"_s);
    const QString rezervasyonlar
        = u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE PACKAGETOURID = %1"_s.arg(urun);
    const QString profiller = u"SELECT COUNT(*) FROM BASKET_PROFILE"_s;
    const int oncekiRezervasyon = sayi(rezervasyonlar);
    const int oncekiProfil = sayi(profiller);
    const int oncekiMisafir = sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s);
    TestDatabases::run(park, u"UPDATE PACKAGETOUR SET QUOTA = RESCOUNT + 1 WHERE ID = %1"_s.arg(urun));

    fisKes();
    EXPECT_EQ(booth.prompt.messages,
        QStringList {u"Kontenjan yetersiz. Kalan kontenjan: 1, istenen: 2."_s});
    EXPECT_FALSE(booth.state().FRezOlusturudu);
    EXPECT_FALSE(booth.state().FFisKesildi);
    EXPECT_EQ(sayi(rezervasyonlar), oncekiRezervasyon);
    EXPECT_EQ(sayi(profiller), oncekiProfil);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s), oncekiMisafir);
    EXPECT_TRUE(sim.journal().isEmpty()) << sim.operations().join(u' ').toStdString();
    EXPECT_TRUE(enabled(u"btnFisKes"_s));
    for (const TBiletKaydi &b : form->kayitlar().TBilet) {
        EXPECT_EQ(b.OPERATIONID, 0);
        EXPECT_TRUE(b.ISLEMONYAKODU.isEmpty());
    }

    booth.prompt.messages.clear();
    TestDatabases::run(park, u"UPDATE PACKAGETOUR SET QUOTA = RESCOUNT + 10 WHERE ID = %1"_s.arg(urun));
    fisKes();
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
    const int op = booth.state().LastOperationId;
    ASSERT_GT(op, 0);
    EXPECT_EQ(sayi(rezervasyonlar), oncekiRezervasyon + 1);
    EXPECT_EQ(sayi(profiller), oncekiProfil + 1);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST WHERE RESID = ?"_s, {op}),
        2);
    EXPECT_EQ(kapaliFisler().size(), 1);
    const QString pnr
        = deger(u"SELECT PNR FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {op}).toString();
    for (const TBiletKaydi &b : form->kayitlar().TBilet) {
        EXPECT_EQ(b.OPERATIONID, op);
        EXPECT_EQ(b.ISLEMONYAKODU, pnr);
    }
}

// An agency's guests through the campaign code bound to the agency's account: the code check
// chooses the agency and books the sale to its open account, the receipt carries the
// open-account payment and the code is used up.
TEST_F(SalesTest, AnAgencySaleThroughItsCampaignCodeGoesOnOpenAccount)
{
    const QString kod = u"GZG-1004"_s;
    auto *kutu = find<QLineEdit>(u"txtKampanya"_s);
    kutu->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(kutu, kod);
    booth.prompt.answers.enqueue(true);
    tab(kutu);
    ASSERT_EQ(booth.prompt.questions,
        QStringList {
            u"Satış Kampanya Kodunun Bağlı Olduğu Cari Hesaba Açık Hesap Olarak İşlensin mi?"_s});
    EXPECT_TRUE(booth.state().acikHesapmi);
    EXPECT_EQ(find<QComboBox>(u"cbAcente"_s)->currentData().toInt(), 501);
    EXPECT_EQ(find<QComboBox>(u"cbKampanya"_s)->currentData().toInt(), 4);
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();

    urunSec(4901);
    kisi(u"btnYetiskin"_s, 2);
    // The agency's campaign sets no person limit: both guests are taken.
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
    ASSERT_EQ(booth.state().TSepet.size(), 1);
    ASSERT_EQ(booth.state().TSepet[0].MIKTAR, 2);
    const double toplam = booth.state().FSepetToplam;
    ASSERT_GT(toplam, 0.0);

    click(u"btnBiletle"_s);
    click(u"btnOdemeAl"_s);
    ASSERT_EQ(page(), u"shtOdeme"_s);
    // The open account takes the whole total by itself.
    EXPECT_DOUBLE_EQ(find<QDoubleSpinBox>(u"txtDiger"_s)->value(), toplam);
    ASSERT_TRUE(find<QWidget>(u"btnFisKes"_s)->isVisible());
    fisKes();
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
    const int op = booth.state().LastOperationId;
    ASSERT_GT(op, 0);

    QSqlQuery r = booth.state().connections.DB.execute(
        u"SELECT PORTALSELLERID, CAMPAIGNID, CAMPAIGNCODE, PAYMENTOPEN, PAYMENTCASH, PAYMENTCARD"
        " FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
        {op});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toInt(), 501);
    EXPECT_EQ(r.value(1).toInt(), 4);
    EXPECT_EQ(r.value(2).toString(), kod);
    EXPECT_DOUBLE_EQ(r.value(3).toDouble(), toplam);
    EXPECT_DOUBLE_EQ(r.value(4).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(r.value(5).toDouble(), 0.0);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CODE = ? AND ISUSED = 1"_s,
                  {kod}),
        1);

    const QList<QJsonObject> fisler = kapaliFisler();
    ASSERT_EQ(fisler.size(), 1);
    satirlarAyni(satirlar(fisler[0]), {{1, 17.0}, {3, toplam - 17.0}});
    satirlarAyni(odemeler(fisler[0]), {{2, toplam}});
}

} // namespace
