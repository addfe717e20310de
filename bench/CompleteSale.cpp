// The sale completion (CompleteSale) of a sale with three lines and twelve guests against the
// demo park, beside the same statements issued as bare SQL in one transaction: the cost of
// the completion's own work over the database's. The bare statements run once more without the
// park's ledger check, for the check's cost per sale.
#include "data/Transaction.h"
#include "sale/KisiListesiXml.h"
#include "sale/SatisTamamlama.h"
#include "support/BoothFixture.h"
#include "support/SaleLogic.h"

#include <QSqlQuery>
#include <QUuid>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct Booth
{
    Booth()
    {
        booth.prepareBooth12();
        if (!booth.startAndLogIn())
            qFatal(
                "the demo booth did not start: %s", qPrintable(booth.prompt.messages.join(u'\n')));
        MainState &s = booth.state();
        sale = std::make_unique<SaleLogic>(s);
        SatisEkrani &satis = sale->satis;
        // Three lines, twelve guests: 4 + 4 tickets and 4 cards with their holders.
        for (const auto &[urun, grup] :
            {std::pair {4901, 1}, std::pair {4902, 1}, std::pair {4925, 2}}) {
            satis.setUrunGrubu(grup);
            satis.urunSec(urun);
            for (int i = 0; i < 4; ++i)
                satis.sepet.btnKisiSec(0);
        }
        satis.odeme.setAlan(Odeme::Alan::Nakit, s.FSepetToplam);
        if (s.TSepet.size() != 3)
            qFatal("the benchmark sale has %d lines", int(s.TSepet.size()));
    }

    // Fresh records (new GUIDs) for the next stored sale.
    void yeniKayitlar()
    {
        MainState &s = booth.state();
        s.FRezOlusturudu = false;
        sale->kayitlar.BiletKartOlustur();
        int n = 0;
        for (TKartKaydi &k : sale->kayitlar.TKart) {
            k.AD = u"Ayşe"_s;
            k.SOYAD = u"O'Yılmaz"_s;
            k.DOGUMTARIHI = QDate(1990, 1, 1);
            k.PHONE = u"5321234567"_s;
            k.EMAIL = u"ayse@kavrupol.demo"_s;
            k.VATNO = QString::number(10000000000LL + ++n);
        }
        for (TBiletKaydi &b : sale->kayitlar.TBilet)
            b.AD = u"Misafir"_s;
    }

    BoothFixture booth;
    std::unique_ptr<SaleLogic> sale;
};

Booth &booth()
{
    static Booth instance;
    return instance;
}

void CompleteSale(benchmark::State &state)
{
    Booth &b = booth();
    for (auto _ : state) {
        state.PauseTiming();
        b.yeniKayitlar();
        state.ResumeTiming();
        if (!b.sale->tamamlama.CompleteSale())
            state.SkipWithError(qPrintable(b.booth.prompt.messages.join(u'\n')));
    }
}

// The park database's ledger check at the commit, switched on or off for a run.
void ledgerGuard(Connection &db, bool on)
{
    db.execute((on ? u"ALTER TABLE PACKAGETOUR_RESERVATION ENABLE TRIGGER "_s
                   : u"ALTER TABLE PACKAGETOUR_RESERVATION DISABLE TRIGGER "_s)
        + u"TR_PACKAGETOUR_RESERVATION_LEDGER_INS"_s)
        .finish();
    db.execute((on ? u"ALTER TABLE PACKAGETOUR_RESERVATION ENABLE TRIGGER "_s
                   : u"ALTER TABLE PACKAGETOUR_RESERVATION DISABLE TRIGGER "_s)
        + u"TR_PACKAGETOUR_RESERVATION_LEDGER_UPD"_s)
        .finish();
}

// The same statements with the same values, written out by hand; the ledger check at the
// commit on (range 1) or off (range 0), which gives its cost per sale.
void BareSql(benchmark::State &state)
{
    Booth &b = booth();
    MainState &s = b.booth.state();
    Connection &db = s.connections.DB;
    const bool guard = state.range(0) == 1;
    ledgerGuard(db, guard);
    const QString cagri = SatisTamamlama::completeResCall(db.dialect());
    const QVariant nullInt(QMetaType::fromType<int>());
    for (auto _ : state) {
        state.PauseTiming();
        b.yeniKayitlar();
        b.sale->tamamlama.BuildSaleLines();
        state.ResumeTiming();
        // The completion first makes sure no sale of the booth waits for its receipt.
        db.execute(u"SELECT B.OPERATIONID, B.TOTAL FROM PACKAGETOUR_PENDING_RECEIPT B"
                   " WHERE B.PORTALID = ? AND B.BOOTHNO = ? AND EXISTS (SELECT 1"
                   " FROM PACKAGETOUR_RESERVATION R WHERE R.OPERATIONID = B.OPERATIONID"
                   " AND R.RESSTATEID = 0 AND R.ISDELETED = 0)"
                   " ORDER BY B.CREATEDATE, B.OPERATIONID"_s,
            {282, s.FNeskNo})
            .finish();
        Transaction t(db);
        qint64 operasyon = 0;
        for (const TSatisKaydi &satir : std::as_const(b.sale->tamamlama.TSatis)) {
            const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const QList<SatisCagrisi> cagrilar = SatisCagrisi::satirCagrilari(
                satir, b.sale->kayitlar.TKart, b.sale->kayitlar.TBilet, false);
            db.execute(
                u"INSERT INTO BASKET_PROFILE (UID, CREATEDATE, PORTALID, STATUS, BASKETTOTAL,"
                " BASKETTOTALCURRENCYID, BASKETNAME, HOTELID, LANGUAGE)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {uid, QDateTime::currentDateTime(), 282, 3, s.FSepetToplam, 142, s.FUserName, 0,
                    u"TR"_s});
            QSqlQuery q = db.execute(cagri,
                {uid,
                    KisiListesiXml::olustur(
                        b.sale->kayitlar.TKart, b.sale->kayitlar.TBilet, cagrilar.first(), 1),
                    satir.TARIH, s.FSession, qint64(satir.URUNID), satir.YETISKIN, satir.COCUK,
                    satir.BEBEK, satir.SP1, satir.SP2, cagrilar.first().tutar, nullInt, 282,
                    u"TRY"_s, cagrilar.first().tutar, u"TRY"_s, true, nullInt, nullInt, nullInt, satir.KAMPANYAKODU, 1,
                    satir.GORUNEN_URUNADI, satir.GORUNEN_FIYAT, satir.GELIRLESTIRME_SEKLI, 12});
            q.next();
            const qint64 resId = q.value(u"RESID"_s).toLongLong();
            q.finish();
            QSqlQuery pnr
                = db.execute(u"SELECT PNR FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {resId});
            pnr.next();
            pnr.finish();
            if (operasyon == 0) {
                operasyon = resId;
                db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = ?,"
                           " PAYMENTCASH_CURR = ?, PAYMENTCASH_CURRAMOUNT = ?, PAYMENTCARD = ?,"
                           " PAYMENTOPEN = ?, PROMOCODE = ?, OPERATIONID = ? WHERE ID = ?"_s,
                    {s.FSepetToplam, 1, 0.0, 0.0, 0.0, QVariant(QMetaType::fromType<QString>()),
                        operasyon, resId});
            } else {
                db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ? WHERE ID = ?"_s,
                    {operasyon, resId});
            }
            for (const TKartKaydi &k : std::as_const(b.sale->kayitlar.TKart)) {
                if (k.SEPETANAHTARI != satir.SEPETANAHTARI)
                    continue;
                QSqlQuery g = db.execute(
                    u"SELECT ID FROM PACKAGETOUR_RESERVATION_GUEST WHERE UID = ?"_s, {k.GUID});
                g.next();
            }
        }
        t.commit();
    }
    ledgerGuard(db, true);
}

} // namespace

BENCHMARK(CompleteSale)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BareSql)
    ->ArgName("ledger_guard")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
