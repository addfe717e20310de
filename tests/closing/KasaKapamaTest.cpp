#include "closing/KasaKapama.h"
#include "closing/KasaDovizModel.h"
#include "closing/KasaRaporu.h"
#include "closing/ui/TFKasaKapama.h"
#include "closing/ui/TFKasaSayimi.h"
#include "data/NeskError.h"
#include "finder/BiletIade.h"
#include "report/ReportError.h"
#include "report/ReportOutput.h"
#include "report/ui/ReportPreviewWindow.h"
#include "support/BoothFixture.h"
#include "support/LedgerBalance.h"
#include "support/SaleLogic.h"
#include "support/TestDatabases.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Where the cash report goes in a test: the prepared report is kept, and its preview page is
// photographed when $NESK_SCREENSHOT_DIR is set.
class OnizlemeYakalayici : public ReportOutput
{
public:
    QList<PreparedReport> onizlenenler;
    QStringList tasarlananlar;

    bool print(const PreparedReport &, const QList<int> &) override { return false; }
    bool preview(const PreparedReport &report, const QList<int> &) override
    {
        onizlenenler.append(report);
        return false;
    }
    void design(const ReportTemplate &report, const Prepare &prepare) override
    {
        tasarlananlar << QFileInfo(report.fileName()).fileName();
        prepare(report);
    }
};

// The count's edit form of the dialog, filled and some boxes typed over.
void sayimFormunuDoldur(TFKasaKapama &dialog, const QList<std::pair<QString, QString>> &girisler)
{
    dialog.sayimFormu().doldur();
    for (const auto &[kutu, metin] : girisler)
        dialog.sayimFormu().findChild<QLineEdit *>(kutu)->setText(metin);
}

// Booth 12 after a login, on a day that starts empty: the day's sales, refunds, expense slips
// and closings of earlier tests are out of the way.
class KasaKapamaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        park(
            u"UPDATE PACKAGETOUR_RESERVATION SET ISDELETED = 1 WHERE CREATIONDATE = CURRENT_DATE"_s);
        // Refunds stay with their sales, which they balance; only their day moves away.
        park(u"UPDATE PACKAGETOUR_RESERVATION_REFUND SET CREATEDATE = CREATEDATE - INTERVAL '400 days'"_s);
        park(u"DELETE FROM PORTAL_EXPENSERECEIPT"_s);
        park(u"DELETE FROM PACKAGETOUR_CASHIER_CLOSE"_s);
        booth.prepareBooth12();
        ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
        m_sale = std::make_unique<SaleLogic>(state());
        booth.prompt.messages.clear();
    }

    MainState &state() { return booth.state(); }
    SatisEkrani &satis() { return m_sale->satis; }

    static void park(const QString &sql)
    {
        TestDatabases::run(TestDatabases::instance().parkCatalog(), sql);
    }
    QVariant deger(const QString &sql, const QVariantList &parameters = {})
    {
        QSqlQuery q = state().connections.DB.execute(sql, parameters);
        return q.next() ? q.value(0) : QVariant();
    }

    // One adult of the ticket product 4901 on the ticketing and payment pages.
    void yetiskinSepeti()
    {
        if (state().secim.urunGrubu != 1)
            satis().setUrunGrubu(1);
        satis().urunSec(4901);
        satis().sepet.btnKisiSec(0);
        ASSERT_TRUE(satis().btnSatisClick(1));
        m_sale->kayitlar.sayfayaGirildi();
        satis().odeme.setDovizKodu(u"TRY"_s);
    }
    // Completes the sale and starts the next one; the operation id.
    int sat()
    {
        EXPECT_TRUE(m_sale->tamamlama.CompleteSale())
            << booth.prompt.messages.join(u'\n').toStdString();
        const int operation = state().LastOperationId;
        m_sale->tamamlama.yeniSatis();
        EXPECT_TRUE(satis().sepet.yeniSatis());
        return operation;
    }
    // A guest paying lira cash and getting 50 back; the lira kept.
    double liraNakitSat()
    {
        yetiskinSepeti();
        const double toplam = state().FSepetToplam;
        satis().odeme.setAlan(Odeme::Alan::CurrNakit, toplam + 50);
        EXPECT_NEAR(state().odeme.txtParaUstu, -50, 0.001);
        m_liraOperasyonu = sat();
        return toplam;
    }
    double kartlaSat()
    {
        yetiskinSepeti();
        const double toplam = state().FSepetToplam;
        satis().odeme.setAlan(Odeme::Alan::KKarti, toplam);
        satis().odeme.setTaksitSayisi(0);
        m_kartOperasyonu = sat();
        return toplam;
    }
    // A guest paying euros with notes above the total; the euros kept after the change.
    double euroNakitSat()
    {
        yetiskinSepeti();
        satis().odeme.setDovizKodu(u"EUR"_s);
        const double kur = *satis().kurlar.kur(u"EUR"_s);
        const double verilen = std::ceil(state().FSepetToplam * kur) + 5;
        satis().odeme.setAlan(Odeme::Alan::CurrNakit, verilen);
        const double paraUstu = state().odeme.txtParaUstu;
        EXPECT_LT(paraUstu, 0) << "change is given in euros";
        m_euroOperasyonu = sat();
        return verilen + paraUstu;
    }
    // A lira cash refund of part of a line, its total lowered by the same amount in the same
    // statement, so that the sale's ledger holds.
    void iadeEt(int operation, double tutar)
    {
        park(u"WITH R AS (UPDATE PACKAGETOUR_RESERVATION SET TOTAL = TOTAL - %1 WHERE ID = %3"
             " RETURNING ID) INSERT INTO PACKAGETOUR_RESERVATION_REFUND (PORTALID, RESID,"
             " RESGUESTID, AMOUNT, REASON, USERID, BOOTHNO) SELECT 282, R.ID, G.ID, %1, 'İade',"
             " %2, 12 FROM R JOIN PACKAGETOUR_RESERVATION_GUEST G ON G.RESID = R.ID"
             " ORDER BY G.ID LIMIT 1"_s.arg(tutar)
                 .arg(state().FUserId)
                 .arg(operation));
        EXPECT_TRUE(LedgerBalance::holds(state().connections.DB, operation)) << operation;
    }
    void giderPusulasi(double tutar, const QString &doviz)
    {
        park(u"INSERT INTO PORTAL_EXPENSERECEIPT (PORTALID, EXPLANATION, AMOUNT, CURRENCY,"
             " VATPERCENT, CREATORID, BOOTHID) VALUES (282, 'Gider', %1, '%2', 20, %3, %4)"_s
                 .arg(tutar)
                 .arg(doviz)
                 .arg(state().FUserId)
                 .arg(state().FNeskID));
    }
    const KasaDovizSatiri *doviz(const KasaKapama &kapama, const QString &kod)
    {
        for (const KasaDovizSatiri &s : kapama.dovizler())
            if (s.CURRENCY == kod)
                return &s;
        return nullptr;
    }

    // Every guest of an operation refunded at the booth, as "Bilet İade" does it.
    void satisIadeEt(int operation)
    {
        Connection &db = state().connections.DB;
        QList<qint64> misafirler;
        QSqlQuery q = db.execute(u"SELECT G.ID FROM PACKAGETOUR_RESERVATION_GUEST G"
                                 " JOIN PACKAGETOUR_RESERVATION R ON R.ID = G.RESID"
                                 " WHERE R.OPERATIONID = ? ORDER BY G.ID"_s,
            {operation});
        while (q.next())
            misafirler << q.value(0).toLongLong();
        q.finish();
        ASSERT_FALSE(misafirler.isEmpty());
        for (qint64 misafir : misafirler) {
            QSqlQuery iade = db.execute(BiletIade::sorgu(db.dialect()),
                {misafir, u"İade"_s, state().FUserId, state().FNeskNo});
            ASSERT_TRUE(iade.next());
        }
        EXPECT_TRUE(LedgerBalance::holds(db, operation)) << operation;
    }

    BoothFixture booth;
    int m_liraOperasyonu = 0;
    int m_kartOperasyonu = 0;
    int m_euroOperasyonu = 0;

private:
    std::unique_ptr<SaleLogic> m_sale;
};

// A day of lira cash with change, a card sale and euro cash with change given in euros, less a
// lira refund and expense slips in lira and euros: the lira drawer counts lira only, the euro
// drawer the euros kept, each to the cent, on the first "Hesapla" of the day.
TEST_F(KasaKapamaTest, ExpectedCashPerCurrencyOfADayOfSales)
{
    const double lira = liraNakitSat();
    const double kart = kartlaSat();
    const double euro = euroNakitSat();
    iadeEt(m_liraOperasyonu, 45.5);
    giderPusulasi(100, u"TRY"_s);
    giderPusulasi(10, u"EUR"_s);

    KasaKapama kapama(state());
    kapama.acBugun();
    EXPECT_EQ(kapama.kayit().ID, 0) << "a new day's row is stored by the first Hesapla";
    ASSERT_TRUE(kapama.sayimGir(0, u"2"_s));
    ASSERT_TRUE(kapama.tutarGir(KasaKapama::Tutar::CREDIT, u"%1"_s.arg(kart, 0, 'f', 2)));
    ASSERT_TRUE(kapama.dovizEkle(u"USD"_s));
    ASSERT_TRUE(kapama.dovizGir(int(kapama.dovizler().size()) - 1, false, u"20"_s));
    ASSERT_TRUE(kapama.Hesapla()) << booth.prompt.messages.join(u'\n').toStdString();

    const KasaKapamaKaydi &k = kapama.kayit();
    EXPECT_NE(k.ID, 0);
    const double liraBeklenen = lira - 45.5 - 80;
    ASSERT_TRUE(k.ZCASH && k.ZCREDIT);
    EXPECT_NEAR(*k.ZCASH, liraBeklenen, 0.005);
    EXPECT_NEAR(*k.ZCREDIT, kart, 0.005);
    EXPECT_NEAR(*k.CASHDIFF, 400 - liraBeklenen, 0.005);
    EXPECT_NEAR(*k.CREDITDIFF, 0, 0.005);

    const KasaDovizSatiri *eur = doviz(kapama, u"EUR"_s);
    ASSERT_NE(eur, nullptr);
    ASSERT_TRUE(eur->EXPECTED);
    EXPECT_NEAR(*eur->EXPECTED, std::round((euro - 8) * 100) / 100, 0.0001);
    EXPECT_NEAR(*eur->DIFFERENCE, -*eur->EXPECTED, 0.0001);
    const KasaDovizSatiri *try_ = doviz(kapama, u"TRY"_s);
    ASSERT_NE(try_, nullptr);
    EXPECT_EQ(&kapama.dovizler().first(), try_);
    EXPECT_NEAR(try_->COUNTED, 400, 0.0001);
    EXPECT_NEAR(*try_->EXPECTED, std::round(liraBeklenen * 100) / 100, 0.0001);
    const KasaDovizSatiri *usd = doviz(kapama, u"USD"_s);
    ASSERT_NE(usd, nullptr) << "a currency counted without sales stays";
    EXPECT_NEAR(usd->COUNTED, 20, 0.0001);
    EXPECT_NEAR(*usd->EXPECTED, 0, 0.0001);
    EXPECT_NEAR(*usd->DIFFERENCE, 20, 0.0001);

    // The database's lira row agrees with the closing.
    EXPECT_NEAR(deger(u"SELECT DIFFERENCE FROM PACKAGETOUR_CASHIER_CLOSE_CURRENCY"
                      " WHERE CLOSEID = ? AND CURRENCY = 'TRY'"_s,
                    {k.ID})
                    .toDouble(),
        *k.CASHDIFF, 0.005);
}

// Refunds count where their money went back: a card sale's against the card total, a euro-cash
// sale's against the euro drawer (all of the euros kept), neither against the lira drawer.
TEST_F(KasaKapamaTest, RefundsOfCardAndEuroSalesCountWhereTheMoneyWentBack)
{
    const double lira = liraNakitSat();
    kartlaSat();
    euroNakitSat();
    satisIadeEt(m_kartOperasyonu);
    satisIadeEt(m_euroOperasyonu);
    EXPECT_DOUBLE_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_REFUND"
                           " WHERE METHOD = 1 AND CURR = 142 AND CREATEDATE >= CURRENT_DATE"_s)
                         .toDouble(),
        0);

    KasaKapama kapama(state());
    kapama.acBugun();
    ASSERT_TRUE(kapama.Hesapla()) << booth.prompt.messages.join(u'\n').toStdString();
    const KasaKapamaKaydi &k = kapama.kayit();
    ASSERT_TRUE(k.ZCASH && k.ZCREDIT);
    EXPECT_NEAR(*k.ZCASH, lira, 0.005);
    EXPECT_NEAR(*k.ZCREDIT, 0, 0.005);
    const KasaDovizSatiri *eur = doviz(kapama, u"EUR"_s);
    ASSERT_NE(eur, nullptr);
    ASSERT_TRUE(eur->EXPECTED);
    EXPECT_NEAR(*eur->EXPECTED, 0, 0.0001);
}

// Days whose sales are gone go back to 0 instead of keeping an earlier calculation; a cashier
// who sold nothing finds himself in the list and closes a day of zeros.
TEST_F(KasaKapamaTest, ADayWithoutSalesComesToZero)
{
    KasaKapama kapama(state());
    const auto kullanicilar = kapama.kullanicilar(QDate::currentDate());
    EXPECT_TRUE(std::any_of(kullanicilar.cbegin(), kullanicilar.cend(),
        [this](const KasaKapama::KullaniciSecenegi &k) { return k.Id == state().FUserId; }));
    kapama.acBugun();
    ASSERT_TRUE(kapama.Hesapla());
    EXPECT_EQ(kapama.kayit().ZCASH, 0.0);
    EXPECT_EQ(kapama.kayit().ZCREDIT, 0.0);

    liraNakitSat();
    euroNakitSat();
    ASSERT_TRUE(kapama.Hesapla());
    EXPECT_GT(*kapama.kayit().ZCASH, 0);
    ASSERT_NE(doviz(kapama, u"EUR"_s), nullptr);
    EXPECT_GT(*doviz(kapama, u"EUR"_s)->EXPECTED, 0);

    park(u"UPDATE PACKAGETOUR_RESERVATION SET ISDELETED = 1 WHERE CREATIONDATE = CURRENT_DATE"_s);
    ASSERT_TRUE(kapama.Hesapla());
    EXPECT_EQ(kapama.kayit().ZCASH, 0.0);
    EXPECT_EQ(kapama.kayit().ZCREDIT, 0.0);
    EXPECT_EQ(*doviz(kapama, u"EUR"_s)->EXPECTED, 0.0);
}

// Only a level above 9 chooses another day or cashier; below, the dialog's group is disabled
// and the logic refuses it too.
TEST_F(KasaKapamaTest, OnlyLevelTenChoosesTheDateAndTheUser)
{
    struct Case
    {
        int level;
        bool secebilir;
    };
    for (const Case c : {Case {9, false}, Case {10, true}}) {
        SCOPED_TRACE(c.level);
        state().FAdminLevel = c.level;
        TFKasaKapama dialog(state());
        dialog.hazirla();
        EXPECT_EQ(dialog.findChild<QGroupBox *>(u"gbTarihKullanici"_s)->isEnabled(), c.secebilir);
        EXPECT_EQ(dialog.kapama().kullaniciId(), state().FUserId);
        EXPECT_EQ(dialog.kapama().tarih(), QDate::currentDate());
        const QDate dun = QDate::currentDate().addDays(-1);
        if (c.secebilir) {
            EXPECT_NO_THROW(dialog.kapama().ac(dun, state().FUserId));
            EXPECT_NO_THROW(dialog.kapama().ac(QDate::currentDate(), 1));
            EXPECT_EQ(dialog.kapama().kullaniciId(), 1);
        } else {
            EXPECT_THROW(dialog.kapama().ac(dun, state().FUserId), NeskError);
            EXPECT_THROW(dialog.kapama().ac(QDate::currentDate(), 1), NeskError);
            EXPECT_EQ(dialog.kapama().kullaniciId(), state().FUserId);
        }
    }
}

// Counts are whole and not negative, amounts not negative with at most two decimals, and
// nothing beyond what the columns hold; a refused entry is named and changes nothing.
TEST_F(KasaKapamaTest, BadEntriesAreRefusedWithAMessage)
{
    KasaKapama kapama(state());
    kapama.acBugun();
    ASSERT_TRUE(kapama.dovizEkle(u"EUR"_s));
    struct Case
    {
        const char *ad;
        std::function<bool()> gir;
        bool kabul;
        QString mesaj;
    };
    using T = KasaKapama::Tutar;
    const Case cases[] = {
        {"count", [&] { return kapama.sayimGir(1, u"7"_s); }, true, {}},
        {"negative count", [&] { return kapama.sayimGir(1, u"-1"_s); }, false,
            u"100 TL: sayım eksi olamaz."_s},
        {"fractional count", [&] { return kapama.sayimGir(1, u"2,5"_s); }, false,
            u"100 TL: sayım tam sayı olmalıdır."_s},
        {"count beyond the column", [&] { return kapama.sayimGir(1, u"3000000000"_s); }, false,
            u"100 TL: sayım en fazla 2.147.483.647 olabilir."_s},
        {"not a number", [&] { return kapama.sayimGir(1, u"on"_s); }, false,
            u"100 TL: geçerli bir sayı giriniz."_s},
        {"amount", [&] { return kapama.tutarGir(T::A001, u"1.250,50"_s); }, true, {}},
        {"negative amount", [&] { return kapama.tutarGir(T::A001, u"-5"_s); }, false,
            u"Ara Teslimat 1: tutar eksi olamaz."_s},
        {"third decimal", [&] { return kapama.tutarGir(T::ADVANCE, u"1,005"_s); }, false,
            u"Kasa Avansı: tutar en fazla iki ondalık basamak alabilir."_s},
        {"amount beyond the column", [&] { return kapama.tutarGir(T::CREDIT, u"1000000000000"_s); },
            false, u"Pos Kredi Kartı Tutarı: tutar en fazla 999.999.999.999,99 olabilir."_s},
        {"negative foreign count", [&] { return kapama.dovizGir(1, false, u"-3"_s); }, false,
            u"Sayılan EUR: tutar eksi olamaz."_s},
        {"lira row is not edited here", [&] { return kapama.dovizGir(0, false, u"3"_s); }, false,
            {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ad);
        booth.prompt.messages.clear();
        EXPECT_EQ(c.gir(), c.kabul);
        if (c.mesaj.isEmpty())
            EXPECT_TRUE(booth.prompt.messages.isEmpty());
        else
            EXPECT_EQ(booth.prompt.messages, QStringList {c.mesaj});
    }
    EXPECT_EQ(kapama.kayit().sayim[1], 7);
    EXPECT_EQ(kapama.kayit().A001, 1250.5);
    EXPECT_EQ(kapama.kayit().ADVANCE, 0.0);

    // The grid refuses the same way and keeps the old value.
    KasaDovizModel model(kapama);
    EXPECT_FALSE(model.setData(model.index(1, KasaDovizModel::Sayilan), u"-1"_s));
    EXPECT_TRUE(model.setData(model.index(1, KasaDovizModel::Sayilan), u"12,50"_s));
    EXPECT_EQ(model.data(model.index(1, KasaDovizModel::Sayilan)).toString(), u"12,50"_s);
    EXPECT_FALSE(model.flags(model.index(0, KasaDovizModel::Sayilan)) & Qt::ItemIsEditable);
}

// Two booths saving the same cashier's day: the second is told, gets the stored closing, and
// nothing of the first is overwritten.
TEST_F(KasaKapamaTest, TheSecondOfTwoSavesIsToldAndReloads)
{
    KasaKapama birinci(state());
    KasaKapama ikinci(state());
    birinci.acBugun();
    ikinci.acBugun();
    ASSERT_TRUE(birinci.sayimGir(0, u"3"_s));
    ASSERT_TRUE(ikinci.sayimGir(1, u"9"_s));
    ASSERT_TRUE(birinci.Hesapla());
    EXPECT_FALSE(ikinci.Hesapla()) << "both started the day's new row";
    EXPECT_EQ(booth.prompt.messages, QStringList {KasaKapama::cakismaMesaji()});
    EXPECT_EQ(ikinci.kayit().ID, birinci.kayit().ID);
    EXPECT_EQ(ikinci.kayit().sayim[0], 3);
    EXPECT_EQ(ikinci.kayit().sayim[1], 0);

    booth.prompt.messages.clear();
    ASSERT_TRUE(ikinci.sayimGir(1, u"9"_s));
    ASSERT_TRUE(birinci.sayimGir(2, u"4"_s));
    ASSERT_TRUE(birinci.Hesapla());
    EXPECT_FALSE(ikinci.Hesapla()) << "the stored row changed since it was read";
    EXPECT_EQ(booth.prompt.messages, QStringList {KasaKapama::cakismaMesaji()});
    EXPECT_EQ(
        deger(u"SELECT B100 FROM PACKAGETOUR_CASHIER_CLOSE WHERE ID = ?"_s, {birinci.kayit().ID})
            .toInt(),
        0);
    EXPECT_EQ(ikinci.kayit().sayim[2], 4);

    booth.prompt.messages.clear();
    ASSERT_TRUE(ikinci.sayimGir(1, u"9"_s));
    EXPECT_TRUE(ikinci.Hesapla()) << "after the reload the save goes through";
    EXPECT_EQ(deger(u"SELECT B200 + B100 + B050 FROM PACKAGETOUR_CASHIER_CLOSE WHERE ID = ?"_s,
                  {birinci.kayit().ID})
                  .toInt(),
        16);
    EXPECT_TRUE(booth.prompt.messages.isEmpty());
}

// The database's sessions begin in a zone far from the booth's (TestDatabases): one booth's
// saves follow each other without being taken for another booth's, and the save time stored is
// the booth's wall clock.
TEST_F(KasaKapamaTest, OneBoothsSavesFollowEachOtherInTheBoothsTime)
{
    KasaKapama kapama(state());
    kapama.acBugun();
    for (int adet = 1; adet <= 3; ++adet) {
        SCOPED_TRACE(adet);
        ASSERT_TRUE(kapama.sayimGir(0, QString::number(adet)));
        EXPECT_TRUE(kapama.Hesapla());
        EXPECT_TRUE(booth.prompt.messages.isEmpty())
            << booth.prompt.messages.join(u'\n').toStdString();
        EXPECT_EQ(kapama.kayit().sayim[0], adet);
    }
    const QDateTime kaydedilen = QDateTime::fromString(
        deger(u"SELECT to_char(CLOSEDATE, 'YYYY-MM-DD\"T\"HH24:MI:SS') FROM "
              "PACKAGETOUR_CASHIER_CLOSE WHERE ID = ?"_s,
            {kapama.kayit().ID})
            .toString(),
        Qt::ISODate);
    EXPECT_LT(std::abs(kaydedilen.secsTo(QDateTime::currentDateTime())), 120)
        << kaydedilen.toString(Qt::ISODate).toStdString();
}

// Every amount fits its column, but the drawer's lira row holds their sums: a sum beyond it is
// refused before anything is written, naming the box, and the entries stay to be corrected.
TEST_F(KasaKapamaTest, SumsBeyondTheDrawersColumnsAreRefusedByTheirBox)
{
    const QString azami = u" en fazla 999.999.999.999,99 olabilir."_s;
    struct Case
    {
        const char *ad;
        bool satisVar;
        QString A001;
        QString A002;
        QString ADVANCE;
        QString mesaj; // empty: stored
    };
    const Case cases[] = {
        {"interim deliveries overflow together", false, u"500000000000"_s, u"500000000000"_s,
            u"0"_s, u"Ara Teslimat Toplamı: ara teslimatlar birlikte"_s + azami},
        {"interim deliveries at the limit", false, u"500000000000"_s, u"499999999999,99"_s, u"0"_s,
            {}},
        {"the largest advance with the day's cash", true, u"0"_s, u"0"_s, u"999999999999,99"_s,
            u"Kasa Avansı: avans ile Z nakit tutarı birlikte"_s + azami},
        {"the largest advance on a day without cash", false, u"0"_s, u"0"_s, u"999999999999,99"_s,
            {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ad);
        park(u"DELETE FROM PACKAGETOUR_CASHIER_CLOSE"_s);
        park(
            u"UPDATE PACKAGETOUR_RESERVATION SET ISDELETED = 1 WHERE CREATIONDATE = CURRENT_DATE"_s);
        if (c.satisVar)
            liraNakitSat();
        booth.prompt.messages.clear();
        KasaKapama kapama(state());
        kapama.acBugun();
        ASSERT_TRUE(kapama.tutarGir(KasaKapama::Tutar::A001, c.A001));
        ASSERT_TRUE(kapama.tutarGir(KasaKapama::Tutar::A002, c.A002));
        ASSERT_TRUE(kapama.tutarGir(KasaKapama::Tutar::ADVANCE, c.ADVANCE));
        const KasaKapamaKaydi girilen = kapama.kayit();
        EXPECT_EQ(kapama.Hesapla(), c.mesaj.isEmpty());
        EXPECT_EQ(
            booth.prompt.messages, c.mesaj.isEmpty() ? QStringList {} : QStringList {c.mesaj});
        EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_CASHIER_CLOSE"_s).toInt(),
            c.mesaj.isEmpty() ? 1 : 0);
        if (!c.mesaj.isEmpty()) {
            EXPECT_TRUE(kapama.kaydedilmemisVar());
            EXPECT_EQ(kapama.kayit().A001, girilen.A001);
            EXPECT_EQ(kapama.kayit().ADVANCE, girilen.ADVANCE);
        }
    }
}

// The cash report: its template by name when it is missing, the preview with every currency's
// expected and counted cash, and the designer from level 9.
TEST_F(KasaKapamaTest, TheCashReportShowsEachCurrencyAndItsDesignerIsGated)
{
    OnizlemeYakalayici cikti;
    KasaRaporu rapor(state(), cikti);
    try {
        rapor.Goster();
        ADD_FAILURE() << "a missing template is reported";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.text().contains(u"KasaDovizli.fr3"_s)) << e.text().toStdString();
    }
    EXPECT_TRUE(cikti.onizlenenler.isEmpty());

    booth.installTemplates();
    liraNakitSat();
    const double euro = euroNakitSat();
    KasaKapama kapama(state());
    kapama.acBugun();
    ASSERT_TRUE(kapama.dovizEkle(u"EUR"_s));
    ASSERT_TRUE(kapama.dovizGir(1, false, u"%1"_s.arg(std::round(euro * 100) / 100, 0, 'f', 2)));
    ASSERT_TRUE(kapama.Hesapla());

    rapor.Goster();
    ASSERT_EQ(cikti.onizlenenler.size(), 1);
    const PreparedReport &onizleme = cikti.onizlenenler.first();
    ASSERT_EQ(onizleme.pageCount(), 2);
    QString dovizSayfasi;
    for (const PreparedReport::Item &item : onizleme.pages.at(1).items)
        dovizSayfasi += item.text + u'\n';
    EXPECT_TRUE(dovizSayfasi.contains(u"EUR"_s)) << dovizSayfasi.toStdString();
    EXPECT_TRUE(dovizSayfasi.contains(u"TRY"_s)) << dovizSayfasi.toStdString();
    QString nakitSayfasi;
    for (const PreparedReport::Item &item : onizleme.pages.at(0).items)
        nakitSayfasi += item.text + u'\n';
    EXPECT_FALSE(nakitSayfasi.contains(u"-50,00"_s)) << "lira cash is shown net of the change";
    for (int sayfa = 0; sayfa < onizleme.pageCount(); ++sayfa) {
        ReportPreviewWindow pencere(onizleme, booth.prompt);
        pencere.resize(900, 1000);
        pencere.show();
        pencere.showPage(sayfa);
        saveScreenshot(pencere, u"KasaRaporu-sayfa%1"_s.arg(sayfa + 1));
    }

    state().FAdminLevel = 8;
    try {
        rapor.Tasarla();
        ADD_FAILURE() << "level 8 opened the designer";
    } catch (const NeskError &e) {
        EXPECT_EQ(e.text(), u"Yetki Seviyeniz yeterli değildir-KasaRapTasarla"_s);
    }
    state().FAdminLevel = 9;
    rapor.Tasarla();
    EXPECT_EQ(cikti.tasarlananlar, QStringList {u"KasaDovizli.fr3"_s});
}

// The dialog after "Hesapla": totals, counts and the drawer per currency.
TEST_F(KasaKapamaTest, TheDialogShowsTheCalculatedClosing)
{
    liraNakitSat();
    kartlaSat();
    euroNakitSat();
    state().FAdminLevel = 10;
    TFKasaKapama dialog(state());
    dialog.hazirla();
    sayimFormunuDoldur(
        dialog, {{u"txtB200"_s, u"2"_s}, {u"txtB020"_s, u"3"_s}, {u"txtA001"_s, u"100"_s}});
    dialog.sayimFormu().show();
    saveScreenshot(dialog.sayimFormu(), u"TFKasaSayimi"_s);
    dialog.sayimFormu().accept();
    ASSERT_EQ(dialog.sayimFormu().result(), QDialog::Accepted);
    auto *sayimlar = dialog.findChild<QTableView *>(u"tvKasaSayimi"_s);
    ASSERT_EQ(sayimlar->model()->rowCount(), 1);
    EXPECT_EQ(sayimlar->model()->index(0, 0).data().toString(), u"2"_s);
    EXPECT_EQ(sayimlar->model()->index(0, 11).data().toString(), u"100,00"_s);
    ASSERT_TRUE(dialog.hesapla()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(dialog.findChild<QLineEdit *>(u"txtCASHTOTAL"_s)->text(), u"460,00"_s);
    EXPECT_FALSE(dialog.findChild<QLineEdit *>(u"txtZCASH"_s)->text().isEmpty());
    auto *grid = dialog.findChild<QTableView *>(u"tvDovizler"_s);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), u"EUR"_s);
    dialog.resize(1100, 560);
    dialog.show();
    saveScreenshot(dialog, u"TFKasaKapama"_s);
}

// The count's edit form takes its boxes all or none: a refused box keeps the form open on it
// and the closing as it was.
TEST_F(KasaKapamaTest, TheCountsEditFormTakesAllOrNone)
{
    TFKasaKapama dialog(state());
    dialog.hazirla();
    sayimFormunuDoldur(dialog, {{u"txtB200"_s, u"4"_s}, {u"txtK050"_s, u"1,5"_s}});
    dialog.sayimFormu().setResult(QDialog::Rejected);
    dialog.sayimFormu().accept();
    EXPECT_EQ(dialog.sayimFormu().result(), QDialog::Rejected);
    EXPECT_EQ(booth.prompt.messages, QStringList {u"50 Kuruş: sayım tam sayı olmalıdır."_s});
    EXPECT_EQ(dialog.kapama().kayit().sayim[0], 0);
    EXPECT_FALSE(dialog.kapama().kaydedilmemisVar());

    dialog.sayimFormu().findChild<QLineEdit *>(u"txtK050"_s)->setText(u"1"_s);
    dialog.sayimFormu().accept();
    EXPECT_EQ(dialog.sayimFormu().result(), QDialog::Accepted);
    EXPECT_EQ(dialog.kapama().kayit().sayim[0], 4);
    EXPECT_EQ(dialog.kapama().kayit().sayim[7], 1);
    EXPECT_TRUE(dialog.kapama().kaydedilmemisVar());
}

// Leaving a closing with entries that were never saved asks first: "Evet" stores them as
// "Hesapla" does, "Hayır" leaves them; a closing without new entries closes without a question.
TEST_F(KasaKapamaTest, ClosingWithUnsavedEntriesAsksFirst)
{
    struct Case
    {
        const char *ad;
        bool girisVar;
        std::optional<bool> cevap;
        int kayitliB200; // -1: no row stored
    };
    const Case cases[] = {
        {"kept", true, true, 6},
        {"dropped", true, false, -1},
        {"nothing entered", false, std::nullopt, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ad);
        park(u"DELETE FROM PACKAGETOUR_CASHIER_CLOSE"_s);
        booth.prompt.questions.clear();
        TFKasaKapama dialog(state());
        dialog.hazirla();
        dialog.show();
        if (c.girisVar) {
            sayimFormunuDoldur(dialog, {{u"txtB200"_s, u"6"_s}});
            dialog.sayimFormu().accept();
        }
        if (c.cevap)
            booth.prompt.answers.enqueue(*c.cevap);
        dialog.findChild<QPushButton *>(u"btnKapat"_s)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(booth.prompt.questions,
            c.cevap ? QStringList {KasaKapama::kaydedilmemisSorusu()} : QStringList {});
        const QVariant b200 = deger(u"SELECT B200 FROM PACKAGETOUR_CASHIER_CLOSE"_s, {});
        EXPECT_EQ(b200.isValid() ? b200.toInt() : -1, c.kayitliB200);
    }
}

// Choosing another day leaves the closing shown only as the person wants: a typed box that is
// refused keeps the closing; unsaved entries are asked about, and a save that fails keeps them
// on screen instead of dropping them.
TEST_F(KasaKapamaTest, AnotherDayIsOpenedOnlyWhenTheEntriesShownAreSettled)
{
    const QDate bugun = QDate::currentDate();
    const QDate dun = bugun.addDays(-1);
    struct Case
    {
        const char *ad;
        QList<std::pair<QString, QString>> sayim; // the count's edit form
        QString avans; // typed into "Kasa Avansı", not yet left
        std::optional<bool> cevap;
        bool ayrilir;
        QString mesaj;
        int kayitliB200; // -1: no row stored
    };
    const QString tasma
        = u"Ara Teslimat Toplamı: ara teslimatlar birlikte en fazla 999.999.999.999,99 olabilir."_s;
    const Case cases[] = {
        {"kept", {{u"txtB200"_s, u"6"_s}}, {}, true, true, {}, 6},
        {"dropped", {{u"txtB200"_s, u"6"_s}}, {}, false, true, {}, -1},
        {"nothing entered", {}, {}, std::nullopt, true, {}, -1},
        {"a typed box refused", {{u"txtB200"_s, u"6"_s}}, u"-5"_s, std::nullopt, false,
            u"Kasa Avansı: tutar eksi olamaz."_s, -1},
        {"the save fails",
            {{u"txtB200"_s, u"6"_s}, {u"txtA001"_s, u"500000000000"_s},
                {u"txtA002"_s, u"500000000000"_s}},
            {}, true, false, tasma, -1},
    };
    state().FAdminLevel = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ad);
        park(u"DELETE FROM PACKAGETOUR_CASHIER_CLOSE"_s);
        booth.prompt.questions.clear();
        booth.prompt.messages.clear();
        booth.prompt.answers.clear();
        TFKasaKapama dialog(state());
        dialog.hazirla();
        dialog.show();
        if (!c.sayim.isEmpty()) {
            sayimFormunuDoldur(dialog, c.sayim);
            dialog.sayimFormu().accept();
        }
        if (!c.avans.isEmpty())
            dialog.findChild<QLineEdit *>(u"txtADVANCE"_s)->setText(c.avans);
        if (c.cevap)
            booth.prompt.answers.enqueue(*c.cevap);
        auto *tarih = dialog.findChild<QDateEdit *>(u"deTarih"_s);
        tarih->setDate(dun);

        EXPECT_EQ(booth.prompt.questions,
            c.cevap ? QStringList {KasaKapama::kaydedilmemisSorusu()} : QStringList {});
        EXPECT_EQ(
            booth.prompt.messages, c.mesaj.isEmpty() ? QStringList {} : QStringList {c.mesaj});
        EXPECT_EQ(dialog.kapama().tarih(), c.ayrilir ? dun : bugun);
        EXPECT_EQ(tarih->date(), dialog.kapama().tarih()) << "the box shows the closing open";
        if (!c.ayrilir) {
            EXPECT_EQ(dialog.kapama().kayit().sayim[0], 6) << "the entries are still there";
            EXPECT_TRUE(dialog.kapama().kaydedilmemisVar());
        }
        const QVariant b200 = deger(u"SELECT B200 FROM PACKAGETOUR_CASHIER_CLOSE"_s, {});
        EXPECT_EQ(b200.isValid() ? b200.toInt() : -1, c.kayitliB200);
    }
}

// The database failing while another day is chosen is shown, and the dialog stays on the
// closing it had.
TEST_F(KasaKapamaTest, ADatabaseErrorWhileChoosingTheDayIsShownAndTheClosingStays)
{
    state().FAdminLevel = 10;
    TFKasaKapama dialog(state());
    dialog.hazirla();
    dialog.show();
    const QString calisan = state().connections.DB.connectionString();
    state().connections.DB.setConnectionString(
        u"Provider=PostgreSQL;Data Source=localhost,1;Initial Catalog=YOK;User ID=x;Password=y"_s);
    auto *tarih = dialog.findChild<QDateEdit *>(u"deTarih"_s);
    tarih->setDate(QDate::currentDate().addDays(-1));
    state().connections.DB.setConnectionString(calisan);
    ASSERT_EQ(booth.prompt.messages.size(), 1);
    EXPECT_TRUE(booth.prompt.messages.first().startsWith(u"Bağlantı "_s))
        << booth.prompt.messages.first().toStdString();
    EXPECT_EQ(dialog.kapama().tarih(), QDate::currentDate());
    EXPECT_EQ(tarih->date(), QDate::currentDate());
    EXPECT_EQ(dialog.kapama().kullaniciId(), state().FUserId);
}

} // namespace
