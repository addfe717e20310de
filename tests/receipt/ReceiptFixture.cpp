/*
 * Starts a register simulator and a booth on the test databases, then ties the register client,
 * the receipt logic and the sale screen to one shared MainState. Tests fill the basket or write
 * stored sales straight into the park database, run the receipt code, and read the outcome from
 * two separate records: the simulator's journal and the park's receipt table. The simulator has to
 * be running before the register settings are built, because they take its port. Stored rows get
 * their ids from a counter that lives as long as the process, so rows written by different tests
 * do not share keys.
 */
#include "ReceiptFixture.h"

#include "support/TestDatabases.h"

#include <QJsonArray>
#include <QJsonObject>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

void ReceiptFixture::SetUp()
{
    QString error;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    booth.connectToTestDatabases();
    MainState &s = booth.state();
    s.BuildConnections();
    s.FNeskNo = u"12"_s;
    s.yk.setTimeout(2000ms);
    // Closes the simulator is told to leave unanswered end after this.
    s.yk.setKapanisTimeout(2000ms);
    // FisIslemleri is built on *kasa, so kasa has to exist first, and both work on the same booth
    // state that the tests inspect.
    kasa = std::make_unique<KasaBilgi>(
        s.yk, YazarKasaAyarlari {u"127.0.0.1"_s, sim.port(), u"T1"_s, 1, u"1234"_s}, booth.prompt);
    fis = std::make_unique<FisIslemleri>(s, *kasa);
    m_satis = std::make_unique<SatisEkrani>(s);
}

void ReceiptFixture::sepeteEkle(int plu, int miktar, double fiyat, bool kartmi)
{
    TSepetKaydi satir;
    satir.URUNID = 4900 + plu;
    satir.PLU = plu;
    satir.MIKTAR = miktar;
    satir.FIYAT = fiyat;
    satir.KARTMI = kartmi;
    state().TSepet << satir;
    odeme().RecalcTotals();
}

QList<ReceiptFixture::Fis> ReceiptFixture::fisler() const
{
    QList<Fis> list;
    for (const QJsonObject &entry : sim.journal()) {
        if (entry.value(u"tur"_s).toString() != u"Fis"_s)
            continue;
        // A voided receipt has the same tur but the durum Iptal. iptalSayisi counts those, so no
        // journal entry is counted by both methods.
        if (entry.value(u"durum"_s).toString() != u"Kapandi"_s)
            continue;
        Fis fis;
        for (const QJsonValue &satir : entry.value(u"satirlar"_s).toArray()) {
            const QJsonObject o = satir.toObject();
            fis.satirlar << FisSatiri {o.value(u"plu"_s).toInt(), o.value(u"tutar"_s).toDouble()};
        }
        for (const QJsonValue &odeme : entry.value(u"odemeler"_s).toArray()) {
            const QJsonObject o = odeme.toObject();
            fis.odemeler << qMakePair(o.value(u"tip"_s).toInt(), o.value(u"tutar"_s).toDouble());
        }
        fis.toplam = entry.value(u"toplam"_s).toDouble();
        fis.paraUstu = entry.value(u"paraUstu"_s).toDouble();
        list << fis;
    }
    return list;
}

int ReceiptFixture::iptalSayisi() const
{
    int sayi = 0;
    for (const QJsonObject &entry : sim.journal()) {
        if (entry.value(u"tur"_s).toString() == u"Fis"_s
            && entry.value(u"durum"_s).toString() == u"Iptal"_s)
            ++sayi;
    }
    return sayi;
}

QList<KesilenFis> ReceiptFixture::kayitlar(qint64 operationId)
{
    // Rows whose CONFIRMED is not 1 are left out, so a test that compares this list also proves
    // that the receipt was confirmed.
    QSqlQuery q = state().connections.DB.execute(
        u"SELECT OPERATIONID, RECEIPTINDEX, TOTAL, PAYMENTCASH, PAYMENTCARD, PAYMENTOPEN, BOOTHNO"
        " FROM PACKAGETOUR_RESERVATION_RECEIPT WHERE OPERATIONID = ? AND CONFIRMED = 1"
        " ORDER BY RECEIPTINDEX"_s,
        {operationId});
    QList<KesilenFis> list;
    while (q.next()) {
        EXPECT_EQ(q.value(6).toString(), state().FNeskNo);
        list << KesilenFis {q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toDouble(),
            q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
    }
    return list;
}

QString ReceiptFixture::misafirUid(qint64 resId)
{
    // The id is padded with zeros to twelve digits: 900001 gives
    // 00000000-0000-4000-8000-000000900001.
    return u"00000000-0000-4000-8000-%1"_s.arg(resId, 12, 10, QChar(u'0'));
}

qint64 ReceiptFixture::satisKaydet(const Satis &satis)
{
    // Keys far above the demo's, given explicitly so that the test knows them.
    static qint64 sonId = 900000;
    // The operation id is the id the first row is about to get. With sonId at 900000 it is 900001,
    // and a second row becomes 900002 within the same operation. This is why misafirUid of the
    // returned value names the guest of the first row.
    const qint64 operasyon = sonId + 1;
    const auto sayi = [](double value) { return QString::number(value, 'f', 4); };
    // The SET stands in front of the inserts in the same SQL text, so it is in force when they
    // run.
    QString sql = satis.eskiKayit ? u"SET session_replication_role = replica;"_s : QString();
    for (qsizetype i = 0; i < satis.satirlar.size(); ++i) {
        const Rezervasyon &r = satis.satirlar[i];
        const qint64 id = ++sonId;
        const bool ilk = i == 0;
        sql += u"INSERT INTO BASKET_PROFILE (ID, UID, PORTALID) VALUES (%1, gen_random_uuid(), 282);"_s
                   .arg(id);
        // Each arg call fills the lowest numbered marker still left, so the calls must stay in the
        // order of the numbers. %1 occurs twice and gives the row and its basket profile the same
        // id. The PNR keeps the last five digits, so 900001 becomes r00001.
        sql += u"INSERT INTO PACKAGETOUR_RESERVATION (ID, PORTALID, PNR, OPERATIONID, "
               u"BASKETPROFILEID,"
               " PACKAGETOURID, PORTALSELLERID, BOOTHNO, TOURSTART, ADULT, TOTAL, PAYMENTCASH,"
               " PAYMENTCARD, PAYMENTOPEN, REPRINT_RECEIPT) VALUES (%1, 282, 'r%2', %3, %1, %4, %5,"
               " %6, CURRENT_DATE, %7, %8, %9, %10, %11, %12);"_s.arg(id)
                   .arg(id % 100000, 5, 10, QChar(u'0'))
                   .arg(operasyon)
                   .arg(r.urunId)
                   .arg(satis.acente ? QString::number(*satis.acente) : u"NULL"_s)
                   .arg(satis.gise)
                   .arg(r.kisi)
                   .arg(sayi(r.toplam), sayi(ilk ? satis.nakit : 0), sayi(ilk ? satis.kart : 0),
                       sayi(ilk ? satis.acik : 0))
                   .arg(satis.yenidenBasimIzni ? 1 : 0);
        sql += u"INSERT INTO PACKAGETOUR_RESERVATION_GUEST (RESID, PORTALID, UID, TYPE)"
               " VALUES (%1, 282, '%2', 'ADULT');"_s.arg(id)
                   .arg(misafirUid(id));
    }
    park(sql);
    return operasyon;
}

void ReceiptFixture::park(const QString &sql)
{
    TestDatabases::run(TestDatabases::instance().parkCatalog(), sql);
}

void PrintTo(const FisSatiri &satir, std::ostream *os)
{
    *os << "(" << satir.PLU << ", " << satir.tutar << ")";
}

void PrintTo(const KesilenFis &fis, std::ostream *os)
{
    *os << "(operation " << fis.operationId << " #" << fis.sira << ": " << fis.toplam << ", cash "
        << fis.nakit << ", card " << fis.kart << ", open " << fis.acik << ")";
}
