#include "finder/TopluDegisiklik.h"
#include "finder/DegisiklikFixture.h"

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
    EXPECT_DOUBLE_EQ(reservation(canli.id, u"TOTAL"_s).toDouble(), 200);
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
    // The used and the disabled ticket still count 100 each; the refunded one nothing.
    EXPECT_DOUBLE_EQ(reservation(canli.id, u"TOTAL"_s).toDouble(), 75.5 * 2 + 200);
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
