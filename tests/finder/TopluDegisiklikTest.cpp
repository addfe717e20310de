#include "finder/TopluDegisiklik.h"
#include "finder/DegisiklikFixture.h"
#include "support/LedgerBalance.h"

#include <functional>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// One seller's tickets of one product and validity: two unused live tickets on a live row, and
// every kind of row the bulk changes must leave alone.
class TopluDegisiklikTest : public DegisiklikFixture
{
protected:
    void SetUp() override
    {
        DegisiklikFixture::SetUp();
        // Each test gets its own validity day, so that earlier tests' rows stay out of its set.
        static int n = 0;
        gecerlilik = gun().addDays(100 + ++n);
        Misafir kullanilan, pasif, silinen;
        kullanilan.kullanildi = true;
        pasif.pasif = true;
        silinen.silindi = true;
        canli = rezervasyon(
            {Misafir {u"ADULT"_s, 100}, Misafir {u"CHILD"_s, 50}, kullanilan, pasif, silinen},
            BiletUrunu, gecerlilik);
        iptal = rezervasyon({Misafir {}}, BiletUrunu, gecerlilik, 2);
        silinmis = rezervasyon({Misafir {}}, BiletUrunu, gecerlilik, 0, 1);
        filtre.saticiId = Satici;
        filtre.urunId = BiletUrunu;
        filtre.skTarihi = gecerlilik;
    }

    // The untouched rows: used, disabled and deleted guests, and the guests of the cancelled
    // and the deleted reservation rows.
    QList<qint64> dokunulmayanlar() const
    {
        return {canli.misafirler[2], canli.misafirler[3], canli.misafirler[4], iptal.misafirler[0],
            silinmis.misafirler[0]};
    }

    Connection &db() { return state().connections.DB; }

    QDate gecerlilik;
    Rezervasyon canli, iptal, silinmis;
    TopluDegisiklik::Filtre filtre;
};

TEST_F(TopluDegisiklikTest, TheListShowsTheUnusedTicketsOfTheSet)
{
    TopluDegisiklik toplu(state());
    toplu.Bul(filtre);
    QSet<qint64> ids;
    const int id = toplu.tBiletToplu.set.fieldIndex(u"ID"_s);
    for (int row = 0; row < toplu.tBiletToplu.set.recordCount(); ++row)
        ids << toplu.tBiletToplu.set.valueAt(row, id).toLongLong();
    // The list shows the disabled and the deleted ticket too (struck through); the changes
    // skip them.
    EXPECT_EQ(ids,
        (QSet<qint64> {
            canli.misafirler[0], canli.misafirler[1], canli.misafirler[3], canli.misafirler[4]}));
    EXPECT_EQ(toplu.tBiletToplu.set.eTop, QString());

    // Without a seller or a product nothing is listed or changed.
    TopluDegisiklik::Filtre eksik = filtre;
    eksik.saticiId = 0;
    EXPECT_EQ(toplu.SKTarihiDegistir(eksik, gecerlilik.addDays(1)), 0);
    EXPECT_TRUE(prompt().questions.isEmpty());
}

TEST_F(TopluDegisiklikTest, NewValidityAndDeletionTouchOnlyLiveUnusedTickets)
{
    TopluDegisiklik toplu(state());
    const QDate yeni = gecerlilik.addDays(30);
    prompt().answers.enqueue(true);
    EXPECT_EQ(toplu.SKTarihiDegistir(filtre, yeni), 2);
    EXPECT_EQ(prompt().questions,
        QStringList {u"2 Adet Biletin S.K. Tarihi Değiştirilecek Devam Edilsin mi?"_s});
    for (int i : {0, 1}) {
        EXPECT_EQ(guest(canli.misafirler[i], u"VALIDEND"_s).toDate(), yeni);
        EXPECT_EQ(guest(canli.misafirler[i], u"LASTUPUSERID"_s).toInt(), 4);
    }
    for (qint64 g : dokunulmayanlar())
        EXPECT_EQ(guest(g, u"VALIDEND"_s).toDate(), gecerlilik);

    // Deleting the set at its new validity keeps the row's counts and TOTAL true.
    filtre.skTarihi = yeni;
    prompt().answers.enqueue(false);
    EXPECT_EQ(toplu.BiletleriSil(filtre), 0);
    EXPECT_EQ(guest(canli.misafirler[0], u"ISDELETED"_s).toInt(), 0);
    prompt().answers.enqueue(true);
    EXPECT_EQ(toplu.BiletleriSil(filtre), 2);
    for (int i : {0, 1}) {
        EXPECT_EQ(guest(canli.misafirler[i], u"ISDELETED"_s).toInt(), 1);
        EXPECT_EQ(guest(canli.misafirler[i], u"ISDISABLED"_s).toInt(), 1);
    }
    EXPECT_EQ(reservation(canli.id, u"ADULT"_s).toInt(), 2) << "the used and the disabled adult";
    EXPECT_EQ(reservation(canli.id, u"CHILD"_s).toInt(), 0);
}

// Neither a new validity nor deletion changes money: the rows' totals and the sale's payments
// stay what was sold, so the ledger still holds.
TEST_F(TopluDegisiklikTest, ValidityAndDeletionNeverChangeMoney)
{
    // A line whose total is not the sum of its guests' prices (a discount on the line).
    db().execute(u"UPDATE PACKAGETOUR_RESERVATION SET TOTAL = 300, PAYMENTCASH = 300,"
                 " PAYMENTCASH_CURRAMOUNT = 300 WHERE ID = ?"_s,
        {canli.id});
    const QDate yeni = gecerlilik.addDays(30);
    const struct
    {
        const char *name;
        std::function<int(TopluDegisiklik &)> degistir;
    } cases[] = {
        {"new validity", [&](TopluDegisiklik &t) { return t.SKTarihiDegistir(filtre, yeni); }},
        {"deletion",
            [&](TopluDegisiklik &t) {
                TopluDegisiklik::Filtre f = filtre;
                f.skTarihi = yeni;
                return t.BiletleriSil(f);
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TopluDegisiklik toplu(state());
        prompt().answers.enqueue(true);
        EXPECT_EQ(c.degistir(toplu), 2);
        for (const Rezervasyon &r : {canli, iptal, silinmis}) {
            EXPECT_TRUE(LedgerBalance::holds(db(), r.id)) << r.id;
            EXPECT_DOUBLE_EQ(reservation(r.id, u"PAYMENTOPEN"_s).toDouble(), 0);
        }
        EXPECT_DOUBLE_EQ(reservation(canli.id, u"TOTAL"_s).toDouble(), 300);
        EXPECT_DOUBLE_EQ(reservation(canli.id, u"PAYMENTCASH"_s).toDouble(), 300);
    }
}

TEST_F(TopluDegisiklikTest, APriceChangeKeepsTheTotalAndLogsOldAndNewPrices)
{
    TopluDegisiklik toplu(state());
    for (double yanlis : {0.0, -5.0}) {
        EXPECT_EQ(toplu.FiyatDegistir(filtre, yanlis), 0);
        EXPECT_TRUE(prompt().questions.isEmpty());
    }
    prompt().answers.enqueue(true);
    EXPECT_EQ(toplu.FiyatDegistir(filtre, 75.5), 2);
    EXPECT_EQ(prompt().questions,
        QStringList {u"2 Adet Biletin Fiyatı Değiştirilecek Devam Edilsin mi?"_s});
    EXPECT_DOUBLE_EQ(guest(canli.misafirler[0], u"PERSON_AMOUNT"_s).toDouble(), 75.5);
    EXPECT_DOUBLE_EQ(guest(canli.misafirler[1], u"PERSON_AMOUNT"_s).toDouble(), 75.5);
    for (qint64 g : dokunulmayanlar())
        EXPECT_DOUBLE_EQ(guest(g, u"PERSON_AMOUNT"_s).toDouble(), 100);
    // The used and the disabled ticket still count 100 each; the refunded one nothing. The
    // difference, 1 lira, goes to the agency sale's open account.
    EXPECT_DOUBLE_EQ(reservation(canli.id, u"TOTAL"_s).toDouble(), 75.5 * 2 + 200);
    EXPECT_DOUBLE_EQ(reservation(canli.id, u"PAYMENTOPEN"_s).toDouble(), 1);
    EXPECT_TRUE(LedgerBalance::holds(db(), canli.id));
    const QList<QStringList> entries = log(u"BiletFiyat"_s);
    ASSERT_GE(entries.size(), 2);
    const QList<QStringList> son = entries.mid(entries.size() - 2);
    QSet<QString> kayitlar;
    for (const QStringList &e : son) {
        kayitlar << e[0];
        EXPECT_DOUBLE_EQ(e[2].toDouble(), 75.5);
    }
    EXPECT_EQ(kayitlar,
        (QSet<QString> {
            QString::number(canli.misafirler[0]), QString::number(canli.misafirler[1])}));
    EXPECT_EQ(son[0][1].toDouble() + son[1][1].toDouble(), 150);
}

// A price change moves each sale's difference to its open account; a sale that cannot take it
// (no agency on its first row, or an open account a cut would take below 0) keeps its prices,
// totals and payments and is listed before the question. Every sale's ledger holds afterwards.
TEST_F(TopluDegisiklikTest, APriceChangeMovesEachSalesDifferenceToItsOpenAccount)
{
    const QDate gunu = gecerlilik.addDays(60);
    filtre.skTarihi = gunu;
    const struct
    {
        const char *name;
        QList<double> fiyatlar; // the guests' prices before the change to 100
        double nakit, acik; // how the sale was paid
        bool acentesiz; // the sale's first row is another line without an agency
        bool degisir;
        double acikSonra; // the open account afterwards
    } cases[] = {
        {"open account, raised", {80, 80}, 0, 160, false, true, 200},
        {"open account, cut", {120, 120}, 0, 240, false, true, 200},
        {"cash, raised", {80}, 80, 0, false, true, 20},
        {"cash and a little open account, cut", {120}, 110, 10, false, false, 10},
        {"cash, cut", {120}, 120, 0, false, false, 0},
        {"no agency on its first row", {80}, 0, 0, true, false, 0},
    };
    struct Satis
    {
        qint64 operasyon;
        Rezervasyon satir;
        QString pnr;
    };
    QList<Satis> satislar;
    for (const auto &c : cases) {
        QList<Misafir> misafirler;
        for (double f : c.fiyatlar)
            misafirler << Misafir {u"ADULT"_s, f};
        const Rezervasyon r = rezervasyon(misafirler, BiletUrunu, gunu);
        Satis satis {r.id, r, r.pnr};
        const double toplam = std::accumulate(c.fiyatlar.cbegin(), c.fiyatlar.cend(), 0.0);
        if (c.acentesiz) {
            // A card line first, sold without an agency, carries the whole sale's payment: one
            // statement makes it the operation, so the sale is never out of balance.
            const Rezervasyon ilk = rezervasyon({Misafir {u"ADULT"_s, 50}}, KartUrunu, gunu);
            db().execute(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ?,"
                         " PORTALSELLERID = CASE WHEN ID = ? THEN NULL ELSE PORTALSELLERID END,"
                         " PAYMENTCASH = CASE WHEN ID = ? THEN ? ELSE 0 END,"
                         " PAYMENTCASH_CURRAMOUNT = CASE WHEN ID = ? THEN ? ELSE 0 END"
                         " WHERE ID IN (?, ?)"_s,
                {ilk.id, ilk.id, ilk.id, 50 + toplam, ilk.id, 50 + toplam, ilk.id, r.id});
            satis.operasyon = ilk.id;
            satis.pnr = ilk.pnr;
        } else {
            odemeYaz(r.id, c.nakit, 0, c.acik);
        }
        ASSERT_TRUE(LedgerBalance::holds(db(), satis.operasyon)) << c.name;
        satislar << satis;
    }

    TopluDegisiklik toplu(state());
    prompt().answers.enqueue(true);
    EXPECT_EQ(toplu.FiyatDegistir(filtre, 100), 5);
    EXPECT_EQ(prompt().questions,
        QStringList {u"5 Adet Biletin Fiyatı Değiştirilecek Devam Edilsin mi?"_s});
    ASSERT_EQ(prompt().messages.size(), 1);
    const QString liste = prompt().messages.first();
    EXPECT_TRUE(liste.startsWith(u"Fiyat farkı şu satışların açık hesabına yazılamadığı için "
                                 "biletlerinin fiyatı değiştirilmeyecek:\n"_s))
        << liste.toStdString();
    for (int i = 0; i < satislar.size(); ++i) {
        const auto &c = cases[i];
        const Satis &satis = satislar[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(liste.contains(satis.pnr + u": "_s), !c.degisir) << liste.toStdString();
        for (int g = 0; g < c.fiyatlar.size(); ++g)
            EXPECT_DOUBLE_EQ(guest(satis.satir.misafirler[g], u"PERSON_AMOUNT"_s).toDouble(),
                c.degisir ? 100 : c.fiyatlar[g]);
        const double toplam = std::accumulate(c.fiyatlar.cbegin(), c.fiyatlar.cend(), 0.0);
        EXPECT_DOUBLE_EQ(reservation(satis.satir.id, u"TOTAL"_s).toDouble(),
            c.degisir ? 100 * c.fiyatlar.size() : toplam);
        EXPECT_DOUBLE_EQ(reservation(satis.operasyon, u"PAYMENTOPEN"_s).toDouble(), c.acikSonra);
        EXPECT_NEAR(LedgerBalance::imbalance(db(), satis.operasyon), 0, 0.005);
    }
    EXPECT_TRUE(liste.contains(u": açık hesabı 10,00 TL, fiyat farkı -20,00 TL; açık hesap eksiye "
                               "düşemez."_s))
        << liste.toStdString();
    EXPECT_TRUE(liste.contains(u": satışın acentesi, açık hesabı yok."_s)) << liste.toStdString();

    // A set whose only sale is refused asks nothing and changes nothing.
    filtre.skTarihi = gunu.addDays(1);
    const Rezervasyon nakit = rezervasyon({Misafir {u"ADULT"_s, 120}}, BiletUrunu, filtre.skTarihi);
    prompt().messages.clear();
    prompt().questions.clear();
    EXPECT_EQ(toplu.FiyatDegistir(filtre, 100), 0);
    EXPECT_TRUE(prompt().questions.isEmpty());
    EXPECT_EQ(prompt().messages.size(), 1);
    EXPECT_DOUBLE_EQ(guest(nakit.misafirler[0], u"PERSON_AMOUNT"_s).toDouble(), 120);
}

TEST_F(TopluDegisiklikTest, TheSqlBoxShowsTheSetBeforeAnythingRuns)
{
    TopluDegisiklik toplu(state());
    QString pano;
    toplu.panoya = [&](const QString &text) { pano = text; };
    toplu.sqlGoster = true;
    prompt().answers.enqueue(false);
    EXPECT_EQ(toplu.BiletleriSil(filtre), 0);
    ASSERT_EQ(prompt().messages.size(), 1);
    EXPECT_TRUE(prompt().messages[0].contains(u"PL.ID IS NULL"_s));
    EXPECT_TRUE(pano.startsWith(u"FROM PACKAGETOUR_RESERVATION PR"_s)) << pano.toStdString();
    EXPECT_TRUE(pano.contains(u"VW_TOURTICKETLIST"_s, Qt::CaseInsensitive));
}

} // namespace
