// The ERP transfer of one day with 50,000 booth and 50,000 web rows (GunKopyasi: the locked
// transaction, the day check, the column types, the COPY stream) against the same rows
// streamed by a bare libpq bulk COPY from the park database into the same staging tables.
// Run each alone (--benchmark_filter) to read its own peak memory.
#include "data/Connection.h"
#include "erp/GunKopyasi.h"
#include "support/TestDatabases.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdexcept>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Rows in each of the two tables, so one day is twice this. The set-up, the check after each
// transfer and the rows counter all use it.
constexpr int satirSayisi = 50000;
const QDate gun(2020, 1, 15);

const AktarimTablosu neskTablo {
    u"BENCH_NESKSATISLARI"_s, u"EBT_KASATONETSIS"_s, u"ZENTRIVO"_s, false};
const AktarimTablosu webTablo {u"BENCH_WEBSATISLARI"_s, u"EBT_ASISTONETSIS"_s, QString(), true};

// One list serves both the SELECT and the COPY target. COPY matches values to columns by position,
// so sharing the list keeps the two sides in step.
const char *neskSutunlari = "TARIH, KAYIT_ID, KASA_NO, ACIKLAMA, KDV_DAHIL_MI, KDV_ORANI, "
                            "KDV_TUTARI, TUTAR, HAREKET_TURU, ODEME_SEKLI, TAKSIT_SAYISI, "
                            "SATIS_CINSI, BIREY_KURUM, MARKET, STOK_TURU, UYGULAMA_ADI, CARI_KOD";
const char *webSutunlari = "ASIS_ID, TARIH, MUSTERI_ISMI, ADRES, IL, ILCE, ULKE_KODU, TEL, FAX, "
                           "VERGI_DAIRESI, VERGI_NUMARASI, TCKIMLIKNO, GIRIS_BEDELI, "
                           "HIZMET_BEDELI, TUTAR, KDV_ORAN, KDV_TUTAR, ODEME_TURU, ODEME_VADESI, "
                           "EFATURA, KAYIT_YERI, MUSTERI_TIPI, EMAIL, KAYIT_TARIHI, SATIS_TIPI, "
                           "EGLENCE_VERGISI, MIKTAR, KDV_DAHIL_TUTAR, YABANCI";

struct Baglantilar
{
    Connection park {u"DB"_s};
    Connection erp {u"dbEnt"_s};

    Baglantilar()
    {
        TestDatabases &db = TestDatabases::instance();
        park.setConnectionString(db.parkConnectionString());
        erp.setConnectionString(db.erpConnectionString());
        // A day of each kind of sale in tables shaped like the views the transfer reads.
        park.execute(u"CREATE TABLE BENCH_NESKSATISLARI AS SELECT * FROM VKAVRUPOL_NeskSatislari "
                     "WHERE false"_s);
        // The values go in by position, in the column order taken over from the view. The payment
        // type and the instalments both hang on g % 3: g = 1 is a KREDI KARTI row with 1
        // instalment and g = 4 one with 4, while NAKIT and ACIK HESAP rows get NULL.
        park.execute(u"INSERT INTO BENCH_NESKSATISLARI SELECT 282, ?, g * 10 + 1, 10 + g % 12, "
                     "'Günlük Giriş - ' || (ARRAY['NAKIT','KREDI KARTI','ACIK HESAP'])[1 + g % 3], "
                     "1, 20, round(g * 0.0731, 2), round(g * 0.4387, 2), 'SATIS', "
                     "(ARRAY['NAKIT','KREDI KARTI','ACIK HESAP'])[1 + g % 3], "
                     "CASE WHEN g % 3 = 1 THEN g % 6 END, 'BILET', 'BIREYSEL', "
                     "CASE WHEN g % 5 = 0 THEN 'YABANCI' ELSE 'YERLI' END, 'PLU' || (g % 40), "
                     "'ZENTRIVO', '120.01.' || (g % 900) FROM generate_series(1, ?) AS g"_s,
            {gun.toString(u"yyyy-MM-dd"_s), satirSayisi});
        // WHERE false takes over the view's column names and types without any of its rows.
        park.execute(u"CREATE TABLE BENCH_WEBSATISLARI AS SELECT * FROM VKAVRUPOL_WebSatislari "
                     "WHERE false"_s);
        // The total is built from the same terms as its parts: g = 1 gives MIKTAR 2, 17.00
        // entrance and 0.11 service, together 17.11.
        park.execute(u"INSERT INTO BENCH_WEBSATISLARI SELECT 282, 1 + g % 4, g, g, ?, "
                     "'Müşteri Şahin ' || g, 'Atatürk Cad. No ' || g, 'İstanbul', NULL, 'TR', "
                     "'0532' || lpad(g::text, 7, '0'), NULL, 'Beşiktaş', NULL, "
                     "lpad(g::text, 11, '1'), 8.5 * (1 + g % 4), round(g * 0.113, 2), "
                     "round(g * 0.0941, 2), 20, round(g * 0.0188, 2), 'KREDI KARTI', 0, 0, 'WEB', "
                     "'BIREYSEL', 'musteri' || g || '@example.com', LOCALTIMESTAMP, 'BILET', 0, "
                     "1 + g % 4, round(g * 0.113, 2) + 8.5 * (1 + g % 4), 0 "
                     "FROM generate_series(1, ?) AS g"_s,
            {gun.toString(u"yyyy-MM-dd"_s), satirSayisi});
        // A freshly filled table has no planner statistics yet; without them the reads could be
        // planned on wrong row counts.
        park.execute(u"ANALYZE BENCH_NESKSATISLARI"_s);
        park.execute(u"ANALYZE BENCH_WEBSATISLARI"_s);
    }

    // Every iteration writes the same day again, so both targets have to be empty before it
    // starts.
    void bosalt() { erp.execute(u"TRUNCATE EBT_KASATONETSIS, EBT_ASISTONETSIS"_s); }
};

// Shared by both benchmarks and built on the first call, since the CREATE TABLE statements can
// succeed only once per database.
Baglantilar &baglantilar()
{
    static Baglantilar b;
    return b;
}

// Only the database is named; libpq takes host, port and user from the PG* environment variables
// or its defaults.
QByteArray libpqBaglantisi(const QString &catalog)
{
    return u"dbname=%1"_s.arg(catalog).toUtf8();
}

// Takes over the result and clears it on success and failure alike. The status is read before
// that, and the error text belongs to the connection, which must be the one the result came from.
void kontrol(PGconn *conn, PGresult *result, ExecStatusType beklenen)
{
    const bool ok = PQresultStatus(result) == beklenen;
    PQclear(result);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(conn));
}

// COPY (SELECT ...) TO STDOUT on the park database, each chunk straight into COPY ... FROM
// STDIN on the ERP database, in one transaction.
void bulkCopy(PGconn *park, PGconn *erp, const QString &secim, const QString &hedef)
{
    kontrol(erp, PQexec(erp, "BEGIN"), PGRES_COMMAND_OK);
    kontrol(erp, PQexec(erp, hedef.toUtf8().constData()), PGRES_COPY_IN);
    kontrol(park, PQexec(park, secim.toUtf8().constData()), PGRES_COPY_OUT);
    char *buffer = nullptr;
    int length = 0;
    // With 0 as last argument the call blocks until a row is there. A negative length ends the
    // loop, for the normal end (-1) as well as for an error (-2); the result read next tells them
    // apart.
    while ((length = PQgetCopyData(park, &buffer, 0)) > 0) {
        PQputCopyData(erp, buffer, length);
        PQfreemem(buffer);
    }
    kontrol(park, PQgetResult(park), PGRES_COMMAND_OK);
    // A null message ends the stream normally; a text here would make the server fail the COPY.
    PQputCopyEnd(erp, nullptr);
    // The server's verdict on the streamed rows arrives only now, so it is read before the COMMIT.
    kontrol(erp, PQgetResult(erp), PGRES_COMMAND_OK);
    kontrol(erp, PQexec(erp, "COMMIT"), PGRES_COMMAND_OK);
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark of the whole process, set-up
// included, and never falls between benchmarks.
void tepeBellek(benchmark::State &state)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["rows"] = 2.0 * satirSayisi;
}

void ErpTransferDay(benchmark::State &state)
{
    Baglantilar &b = baglantilar();
    for (auto _ : state) {
        state.PauseTiming();
        b.bosalt();
        state.ResumeTiming();
        // Both GunKopyasi objects are made inside the timed part, so their construction counts
        // towards the transfer.
        const int nesk = GunKopyasi(b.park, b.erp, neskTablo).kopyala(gun, false).eklenen;
        const int web = GunKopyasi(b.park, b.erp, webTablo).kopyala(gun, false).eklenen;
        if (nesk != satirSayisi || web != satirSayisi)
            state.SkipWithError("the transfer did not copy the whole day");
    }
    tepeBellek(state);
}

void BulkCopyDay(benchmark::State &state)
{
    // Needed before the libpq connections read anything: the first call creates and fills the
    // source tables.
    Baglantilar &b = baglantilar();
    TestDatabases &db = TestDatabases::instance();
    // A failed connection is not reported here but by the first kontrol on it, which throws.
    PGconn *park = PQconnectdb(libpqBaglantisi(db.parkCatalog()).constData());
    PGconn *erp = PQconnectdb(libpqBaglantisi(db.erpCatalog()).constData());
    const QString tarih = gun.toString(u"yyyy-MM-dd"_s);
    for (auto _ : state) {
        state.PauseTiming();
        b.bosalt();
        state.ResumeTiming();
        bulkCopy(park, erp,
            u"COPY (SELECT %1 FROM BENCH_NESKSATISLARI WHERE TARIH = '%2') TO STDOUT"_s.arg(
                QLatin1StringView(neskSutunlari), tarih),
            u"COPY EBT_KASATONETSIS (%1) FROM STDIN"_s.arg(QLatin1StringView(neskSutunlari)));
        // The web source list has no TAKSIT_SAYISI, so a constant 0 is selected last, matching the
        // column added at the end of the target list.
        bulkCopy(park, erp,
            u"COPY (SELECT %1, 0 FROM BENCH_WEBSATISLARI WHERE TARIH = '%2') TO STDOUT"_s.arg(
                QLatin1StringView(webSutunlari), tarih),
            u"COPY EBT_ASISTONETSIS (%1, TAKSIT_SAYISI) FROM STDIN"_s.arg(
                QLatin1StringView(webSutunlari)));
    }
    PQfinish(park);
    PQfinish(erp);
    tepeBellek(state);
}

} // namespace

// Registered first, so in a full run its memory peak is taken before the transfer has run.
BENCHMARK(BulkCopyDay)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ErpTransferDay)->Unit(benchmark::kMillisecond)->Iterations(2);
