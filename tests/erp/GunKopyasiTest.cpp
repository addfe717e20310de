/*
 * Checks the copy of one day from the park's views into the two ERP staging tables, with a real
 * database on each side. The tests start copies through park and erp and compare the outcome
 * through the fixture's separate connections, which see only committed rows. Tests for which the
 * way of sending rows matters run once over COPY and once over INSERT. Together they hold the copy
 * to one rule: a day arrives whole and once, or the ERP keeps what it had before.
 */
#include "ErpFixture.h"

#include "data/DbError.h"
#include "data/PostgresCopy.h"
#include "data/Transaction.h"
#include "erp/GunKopyasi.h"
#include "support/TestDatabases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const AktarimTablosu nesk = AktarimTablosu::nesk();
const AktarimTablosu web = AktarimTablosu::web();

// The columns of a booth row that matter to the ERP, one text per row in key order.
const QString neskSatirlari = u"SELECT string_agg(concat_ws('|', KAYIT_ID, KASA_NO, ACIKLAMA, "
                              "KDV_ORANI, KDV_TUTARI, TUTAR, ODEME_SEKLI, TAKSIT_SAYISI, "
                              "SATIS_CINSI, MARKET, STOK_TURU, CARI_KOD), E'\\n' ORDER BY "
                              "KAYIT_ID, ODEME_SEKLI) FROM %1 WHERE TARIH = ?"_s;
// KAYIT_TARIHI is rounded to milliseconds on both sides, so a finer fraction on one of them does
// not make equal rows differ. concat_ws drops a NULL together with its separator (7, NULL, x gives
// 7|x), so NULLs have a test of their own below.
const QString webSatirlari
    = u"SELECT string_agg(concat_ws('|', ASIS_ID, MUSTERI_ISMI, "
      "GIRIS_BEDELI, HIZMET_BEDELI, TUTAR, KDV_TUTAR, KDV_DAHIL_TUTAR, "
      "ODEME_TURU, MIKTAR, KAYIT_TARIHI::timestamp(3)), E'\\n' ORDER BY ASIS_ID) "
      "FROM %1 WHERE TARIH = ?"_s;

} // namespace

class GunKopyasiTest : public ErpFixture
{
protected:
    // Each call builds a new GunKopyasi, so a second copy can learn only from the database that
    // the day is done. It takes park and erp as the test has set them, which is how a changed
    // connection string takes effect.
    GunKopyasi::Sonuc kopyala(
        const AktarimTablosu &tablo, bool yeniden = false, const QDate &gun = dun())
    {
        return GunKopyasi(park, erp, tablo).kopyala(gun, yeniden);
    }
    // Writes a booth row straight into the ERP, past the transfer, under the given application
    // name.
    void baskaSatirEkle(const QString &uygulama, const QDate &gun)
    {
        TestDatabases::run(TestDatabases::instance().erpCatalog(),
            u"INSERT INTO EBT_KASATONETSIS (TARIH, TUTAR, UYGULAMA_ADI) VALUES ('%1', 1, '%2')"_s
                .arg(metin(gun), uygulama));
    }
};

// The rows take one of two roads to the ERP: the server's bulk COPY when both sides are
// PostgreSQL through libpq, bound INSERT statements otherwise (here: the ERP reached through
// PostgreSQL's ODBC driver). Both must deliver the same rows.
enum class Yol { Copy, Insert };

class GunKopyasiYoluTest : public GunKopyasiTest, public ::testing::WithParamInterface<Yol>
{
protected:
    // The base has given both connections their usual strings; for Insert only the ERP's is
    // replaced, by one that leads to the same database through ODBC. The assertion at the end
    // proves that the intended road is really open or closed. Without it both variants could take
    // the same road and still pass.
    void SetUp() override
    {
        GunKopyasiTest::SetUp();
        if (GetParam() == Yol::Insert)
            erp.setConnectionString(
                u"Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;"
                "Uid=%4;Pwd=%5"_s.arg(qEnvironmentVariable("PGHOST"),
                    qEnvironmentVariable("PGPORT"), TestDatabases::instance().erpCatalog(),
                    qEnvironmentVariable("PGUSER"), qEnvironmentVariable("PGPASSWORD")));
        ASSERT_EQ(PostgresCopy::available(park, erp), GetParam() == Yol::Copy);
    }
};

// The lambda's names end the test names, as in
// Yollar/GunKopyasiYoluTest.TextsArriveUnchangedWhateverTheirCharacters/Copy, where GoogleTest
// would otherwise put an index.
INSTANTIATE_TEST_SUITE_P(Yollar, GunKopyasiYoluTest, ::testing::Values(Yol::Copy, Yol::Insert),
    [](const ::testing::TestParamInfo<Yol> &info) {
        return info.param == Yol::Copy ? "Copy" : "Insert";
    });

TEST_P(GunKopyasiYoluTest, CopiesTheDayRowForRowWithAmountsToTheCent)
{
    const int neskSayisi = parkSatir(nesk.kaynak, dun());
    const int webSayisi = parkSatir(web.kaynak, dun());
    // On a day without sales the comparisons below would hold with nothing copied.
    ASSERT_GT(neskSayisi, 0);
    ASSERT_GT(webSayisi, 0);

    EXPECT_EQ(kopyala(nesk).eklenen, neskSayisi);
    EXPECT_EQ(kopyala(web).eklenen, webSayisi);

    // The same query runs on table and view and folds the whole day into one text, so a single
    // missing row or changed column breaks the equality.
    EXPECT_EQ(erpDegeri(neskSatirlari.arg(nesk.hedef), {metin(dun())}).toStdString(),
        parkDegeri(neskSatirlari.arg(nesk.kaynak), {metin(dun())}).toStdString());
    EXPECT_EQ(erpDegeri(webSatirlari.arg(web.hedef), {metin(dun())}).toStdString(),
        parkDegeri(webSatirlari.arg(web.kaynak), {metin(dun())}).toStdString());
    // The day's takings as the park database holds them, per payment and per reservation.
    const QString gunKosulu
        = u"to_char(R.CREATIONDATE, 'YYYY-MM-DD') = ? AND R.CLONEDFROMID IS NULL"_s;
    // These sums come from the reservations instead of the view that was copied, so an amount the
    // view itself gets wrong shows up too. As numeric(18,2) texts they compare exactly, 1250.5
    // being 1250.50 on both sides.
    EXPECT_EQ(
        erpDegeri(u"SELECT SUM(TUTAR)::numeric(18,2)::text FROM EBT_KASATONETSIS WHERE TARIH = ?"_s,
            {metin(dun())}),
        parkDegeri(u"SELECT SUM(S.CASH + S.CARD + S.OPEN)::numeric(18,2)::text "
                   "FROM PACKAGETOUR_RESERVATION R JOIN VW_TOUR_PAYMENT_SHARE S ON S.RESID = R.ID "
                   "WHERE R.SALECHANNEL IN (1, 4) AND "_s
                + gunKosulu,
            {metin(dun())}));
    // Unlike the booth sum, this one leaves out deleted reservations and those with a RESSTATEID
    // other than 0.
    EXPECT_EQ(erpDegeri(u"SELECT SUM(KDV_DAHIL_TUTAR)::numeric(18,2)::text FROM EBT_ASISTONETSIS "
                        "WHERE TARIH = ?"_s,
                  {metin(dun())}),
        parkDegeri(u"SELECT SUM(R.TOTAL)::numeric(18,2)::text FROM PACKAGETOUR_RESERVATION R "
                   "WHERE R.SALECHANNEL = 2 AND R.ISDELETED = 0 AND R.RESSTATEID = 0 AND "_s
                + gunKosulu,
            {metin(dun())}));
}

// Texts reach the ERP exactly as the park holds them, whatever characters they carry.
TEST_P(GunKopyasiYoluTest, TextsArriveUnchangedWhateverTheirCharacters)
{
    // Backslash, tab and line break have a meaning of their own in COPY's text format, and quotes
    // have one in SQL text; the Turkish letters would show a wrong encoding.
    const QStringList adlar {u"Çağrı \"Şahin\" Öztürk"_s, u"Ters\\bölü ve 'tırnak'"_s,
        u"Satır\nsonu\tve sekme"_s, u"{\"json\": [1, 2]}"_s};
    const QString webSatislari = u"SELECT R.BASKETPROFILEID FROM PACKAGETOUR_RESERVATION R "
                                 "WHERE R.SALECHANNEL = 2 AND to_char(R.CREATIONDATE, "
                                 "'YYYY-MM-DD') = ? ORDER BY R.ID"_s;
    QList<QVariant> profiller;
    QSqlQuery q = park.execute(webSatislari, {metin(dun())});
    while (q.next())
        profiller << q.value(0);
    ASSERT_GE(profiller.size(), 1);
    // The names are dealt out in turn: six sales get 0, 1, 2, 3, 0, 1. The fixture empties only
    // the ERP tables, so the changed names stay in the park for later tests.
    for (int i = 0; i < profiller.size(); ++i)
        park.execute(u"UPDATE BASKET_PROFILE SET TAXNAME = ? WHERE ID = ?"_s,
            {adlar.at(i % adlar.size()), profiller.at(i)});

    kopyala(web);

    const QString isimler = u"SELECT string_agg(MUSTERI_ISMI, '|' ORDER BY ASIS_ID) FROM %1 "
                            "WHERE TARIH = ?"_s;
    const QString erpIsimleri = erpDegeri(isimler.arg(web.hedef), {metin(dun())});
    EXPECT_EQ(erpIsimleri.toStdString(),
        parkDegeri(isimler.arg(web.kaynak), {metin(dun())}).toStdString());
    // The comparison above would also hold if the view had already altered the text, so one name
    // is checked against the literal that was written.
    EXPECT_TRUE(erpIsimleri.contains(adlar.first()));
}

TEST_P(GunKopyasiYoluTest, BoothRowsKeepNullsAndWebRowsGetZeroForMissingNumbers)
{
    kopyala(nesk);
    kopyala(web);
    // Cash rows have no instalments in the view; the web view has no TAKSIT_SAYISI at all.
    EXPECT_EQ(erpDegeri(u"SELECT COUNT(*) FROM EBT_KASATONETSIS WHERE TARIH = ? "
                        "AND ODEME_SEKLI = 'NAKIT' AND TAKSIT_SAYISI IS NOT NULL"_s,
                  {metin(dun())}),
        u"0"_s);
    // Without any cash row the check above would prove nothing.
    EXPECT_NE(erpDegeri(u"SELECT COUNT(*) FROM EBT_KASATONETSIS WHERE TARIH = ? "
                        "AND ODEME_SEKLI = 'NAKIT'"_s,
                  {metin(dun())}),
        u"0"_s);
    // IS DISTINCT FROM also counts a NULL as different from 0, where a plain <> would pass over
    // it.
    EXPECT_EQ(erpDegeri(u"SELECT COUNT(*) FROM EBT_ASISTONETSIS WHERE TARIH = ? "
                        "AND TAKSIT_SAYISI IS DISTINCT FROM 0"_s,
                  {metin(dun())}),
        u"0"_s);
    // Texts the view leaves empty arrive as NULL in the web table, never as ''.
    EXPECT_EQ(erpDegeri(u"SELECT COUNT(*) FROM EBT_ASISTONETSIS WHERE TEL = '' OR ADRES = '' "
                        "OR EMAIL = ''"_s),
        u"0"_s);
    // No day is named here because SetUp emptied the table, so it holds nothing but this copy.
    EXPECT_EQ(
        erpDegeri(u"SELECT COUNT(*) FROM EBT_ASISTONETSIS WHERE AKTARIM_TARIHI IS NULL"_s), u"0"_s);
}

TEST_F(GunKopyasiTest, ADayWithRowsIsNotCopiedAgainButOtherApplicationsRowsDoNotCount)
{
    // This row is there before the first copy and must not make the day look done. It is also the
    // + 1 in the last count, since erpSatir counts the rows of every application.
    baskaSatirEkle(u"BASKA"_s, dun());
    const int sayi = parkSatir(nesk.kaynak, dun());

    const GunKopyasi::Sonuc ilk = kopyala(nesk);
    const GunKopyasi::Sonuc ikinci = kopyala(nesk);

    EXPECT_EQ(ilk.eklenen, sayi);
    EXPECT_FALSE(ilk.zatenVardi);
    EXPECT_TRUE(ikinci.zatenVardi);
    EXPECT_EQ(ikinci.eklenen, 0);
    EXPECT_EQ(erpSatir(nesk.hedef, dun()), sayi + 1);
}

TEST_F(GunKopyasiTest, ReTransferDeletesOnlyTheDaysOwnRows)
{
    const QDate onceki = dun().addDays(-1);
    kopyala(nesk);
    kopyala(web);
    // Two rows the re-transfer must leave alone: one of the same day under another application
    // name, and one of the day before.
    baskaSatirEkle(u"BASKA"_s, dun());
    baskaSatirEkle(u"ZENTRIVO"_s, onceki);
    // A web row of the day that the park does not know: the web table's day is all of it.
    TestDatabases::run(TestDatabases::instance().erpCatalog(),
        u"INSERT INTO EBT_ASISTONETSIS (TARIH, TUTAR) VALUES ('%1', 5), ('%2', 6)"_s.arg(
            metin(dun()), metin(onceki)));
    const int neskSayisi = parkSatir(nesk.kaynak, dun());
    const int webSayisi = parkSatir(web.kaynak, dun());

    const GunKopyasi::Sonuc neskSonuc = kopyala(nesk, true);
    const GunKopyasi::Sonuc webSonuc = kopyala(web, true);

    // The booth deletion spares the foreign row, so it removes exactly what was copied and one
    // extra row remains. The web deletion takes the added row as well: with 5 web sales it removes
    // 6 rows and writes 5.
    EXPECT_EQ(neskSonuc.silinen, neskSayisi);
    EXPECT_EQ(neskSonuc.eklenen, neskSayisi);
    EXPECT_EQ(erpSatir(nesk.hedef, dun()), neskSayisi + 1);
    EXPECT_EQ(erpSatir(nesk.hedef, onceki), 1);
    EXPECT_EQ(webSonuc.silinen, webSayisi + 1);
    EXPECT_EQ(erpSatir(web.hedef, dun()), webSayisi);
    EXPECT_EQ(erpSatir(web.hedef, onceki), 1);
}

TEST_P(GunKopyasiYoluTest, ARefusedRowLeavesNothingOfTheDayAndTheRetryCopiesOnce)
{
    for (const AktarimTablosu &tablo : {nesk, web}) {
        SCOPED_TRACE(tablo.hedef.toStdString());
        const int sayi = parkSatir(tablo.kaynak, dun());
        ASSERT_GE(sayi, 2);
        // With n equal to the day's row count only the last row is refused: of 5 rows, 4 are
        // accepted first and must vanish again, which is why at least 2 are needed. COPY fires row
        // triggers too, so this works on both roads.
        satirReddet(tablo.hedef, sayi);

        EXPECT_THROW(kopyala(tablo), DbError);
        EXPECT_EQ(erpSatir(tablo.hedef, dun()), 0);

        reddetmeyiKaldir();
        // The first call must not take the failed attempt for a finished day, and the second must
        // find the day done.
        EXPECT_EQ(kopyala(tablo).eklenen, sayi);
        EXPECT_TRUE(kopyala(tablo).zatenVardi);
        EXPECT_EQ(erpSatir(tablo.hedef, dun()), sayi);
    }
}

TEST_F(GunKopyasiTest, AFailedReTransferKeepsTheOldRows)
{
    kopyala(nesk);
    // The ids tell whether these are still the same rows; a count would also match after deleting
    // and rewriting them.
    const QString onceki = erpDegeri(
        u"SELECT string_agg(NETSIS_ID::text, ',' ORDER BY NETSIS_ID) FROM EBT_KASATONETSIS"_s);
    // The counting starts after the first copy, so the second row of the re-transfer is refused,
    // and the deletion of the old rows has to be undone along with the new row.
    satirReddet(nesk.hedef, 2);

    EXPECT_THROW(kopyala(nesk, true), DbError);

    EXPECT_EQ(erpDegeri(u"SELECT string_agg(NETSIS_ID::text, ',' ORDER BY NETSIS_ID) "
                        "FROM EBT_KASATONETSIS"_s),
        onceki);
}

TEST_F(GunKopyasiTest, AnUnreachableErpChangesNothingAndSaysSo)
{
    erp.setConnectionString(ulasilamayanErp());
    // Caught by hand instead of with EXPECT_THROW, because the kind and the text of the error are
    // checked as well.
    try {
        kopyala(nesk);
        FAIL() << "the copy reached an ERP that does not listen";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Connection);
        EXPECT_TRUE(e.text().startsWith(u"Bağlantı "_s)) << e.text().toStdString();
    }
    // Counted through the fixture's own connection, which still reaches the test ERP although erp
    // was redirected.
    EXPECT_EQ(erpSatir(nesk.hedef, dun()), 0);
}

// Two programs start copying the same day while a third holds the day's lock: when it lets
// go, one of them copies and the other finds the day done.
TEST_F(GunKopyasiTest, TwoConcurrentTransfersOfADayCopyItOnce)
{
    const int sayi = parkSatir(nesk.kaynak, dun());
    Connection tutan(u"tutan"_s);
    tutan.setConnectionString(TestDatabases::instance().erpConnectionString());
    std::optional<Transaction> kilit;
    kilit.emplace(tutan);
    // The name must come from kilitAdi with the same table and day, or the two copies would not
    // wait for this lock. It belongs to the transaction opened just before and is held until the
    // commit below.
    tutan.execute(tutan.dialect().transactionLock(), {GunKopyasi::kilitAdi(nesk.hedef, dun())});

    struct Is
    {
        GunKopyasi::Sonuc sonuc;
        QString hata;
    } isler[2];
    // Each thread opens its own connections, as a Qt database connection belongs to the thread
    // that created it.
    const auto calis = [&](Is &is) {
        Connection p(u"DB"_s);
        Connection e(u"dbEnt"_s);
        p.setConnectionString(TestDatabases::instance().parkConnectionString());
        e.setConnectionString(TestDatabases::instance().erpConnectionString());
        // An exception leaving a thread function ends the whole program, so the error is kept as
        // text and checked after the join.
        try {
            is.sonuc = GunKopyasi(p, e, nesk).kopyala(dun(), false);
        } catch (const NeskError &error) {
            is.hata = error.text();
        }
    };
    std::thread a(calis, std::ref(isler[0]));
    std::thread b(calis, std::ref(isler[1]));
    int bekleyen = 0;
    // Waits up to 200 times 25 ms, about 5 seconds, until both copies queue for the lock. If it
    // were released sooner, they might run one after the other and never compete. The query counts
    // waiting requests only, so the lock held here is not included.
    for (int i = 0; i < 200 && bekleyen < 2; ++i) {
        QThread::msleep(25);
        QSqlQuery query = tutan.execute(
            u"SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"_s);
        bekleyen = query.next() ? query.value(0).toInt() : 0;
    }
    // Not an ASSERT: returning here would destroy threads that are not joined, which ends the
    // program. The commit and both joins must be reached even when the count is wrong.
    EXPECT_EQ(bekleyen, 2);
    kilit->commit();
    a.join();
    b.join();

    EXPECT_TRUE(isler[0].hata.isEmpty()) << isler[0].hata.toStdString();
    EXPECT_TRUE(isler[1].hata.isEmpty()) << isler[1].hata.toStdString();
    // Which thread wins is left open. With 12 rows the sum must be 12, not 24, and exactly one of
    // the two must report that the day was already there.
    EXPECT_EQ(isler[0].sonuc.eklenen + isler[1].sonuc.eklenen, sayi);
    EXPECT_NE(isler[0].sonuc.zatenVardi, isler[1].sonuc.zatenVardi);
    EXPECT_EQ(erpSatir(nesk.hedef, dun()), sayi);
}
