/*
 * Checks the border between an open and a stored sale. KayitliSatisTest stores one ticket and one
 * card in SetUp, takes a text snapshot of the sale, and tries each way of changing it; each must
 * give one refusal message and leave the snapshot as it was. The SatisOncesiTest cases start with
 * an empty basket and look at the moment before storing: what CompleteSale drops, refuses or
 * writes, read back from the database. Both compare booth.prompt.messages as a whole list, so it
 * has to be cleared before the step under test.
 */
#include "TicketsFixture.h"

#include "booth/KisiTipi.h"
#include "data/MetinGirdisi.h"
#include "sale/KisiListesiXml.h"
#include "sale/SatisKilidi.h"
#include "tickets/TBiletModel.h"
#include "tickets/TKartModel.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A ticket line and a card line, stored.
class KayitliSatisTest : public TicketsFixture
{
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        ekle(4901, KisiTipi::Yetiskin);
        ekle(4925, KisiTipi::Yetiskin);
        biletleVeOde(state().FSepetToplam + 20);
        ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
        // Leaves the tests with an empty list, so that they see only messages of their own.
        booth.prompt.messages.clear();
    }

    // Everything of the sale the database and the register must agree on.
    QString goruntu()
    {
        // One string of basket, holders and payment, so that a single comparison finds any
        // difference. A field left out here could change without the test noticing.
        QStringList parcalar;
        for (const TSepetKaydi &s : std::as_const(state().TSepet)) {
            parcalar << u"%1 %2 %3 %4 %5 %6"_s.arg(s.URUNID).arg(s.MIKTAR).arg(s.FIYAT).arg(
                s.PROMOCODE, s.BILETTIPISECENEK, s.GECERLILIK.toString(Qt::ISODate));
        }
        for (const TKartKaydi &k : std::as_const(kayitlar().TKart))
            parcalar << k.AD + k.SOYAD + k.VATNO + k.PHONE + k.EMAIL + k.KARTID;
        for (const TBiletKaydi &b : std::as_const(kayitlar().TBilet))
            parcalar << b.AD + b.SOYAD;
        const OdemeDurumu &o = state().odeme;
        const SatisSecimleri &c = state().secim;
        // An instalment count that is not set shows as -1, which keeps it apart from a real
        // number.
        parcalar << u"%1 %2 %3 %4 %5 %6 %7 %8"_s.arg(o.txtCurrNakit)
                        .arg(o.txtNakit)
                        .arg(o.txtKKarti)
                        .arg(o.txtDiger)
                        .arg(o.dovizKodu)
                        .arg(o.taksitSayisi.value_or(-1))
                        .arg(c.kampanyaKodu)
                        .arg(c.misafir);
        return parcalar.join(u'\n');
    }
};

} // namespace

// After the commit nothing of the sale changes any more, by any button, and nothing stores
// it a second time.
TEST_F(KayitliSatisTest, AStoredSaleRefusesEveryChangeAndIsNeverStoredAgain)
{
    const int op = state().LastOperationId;
    const int rezervasyon = rezervasyonSayisi(op);
    const int profiller = deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt();
    // Both models work on the same records as the page, so an edit through them takes the user's
    // way.
    TKartModel kartlar(kayitlar());
    TBiletModel biletler(kayitlar());
    // Taken once before the loop: every case is compared with the sale as stored, so a change that
    // slips through also shows in the cases after it.
    const QString once = goruntu();

    const struct
    {
        const char *name;
        std::function<void()> degisiklik;
    } cases[] = {
        {"another guest", [this] { satis().sepet.btnKisiSec(KisiTipi::Cocuk); }},
        {"minus", [this] { satis().sepet.eksi(0); }},
        {"plus", [this] { satis().sepet.arti(0); }},
        {"quantity typed", [this] { satis().sepet.setMiktar(0, 5); }},
        {"reason", [this] { satis().sepet.setSebep(0, u"Öğrenci"_s, u"Müdür"_s); }},
        {"campaign code typed", [this] { satis().setKampanyaKodu(u"YAZ25"_s); }},
        {"campaign code checked", [this] { satis().kod.kontrol(); }},
        {"origin", [this] { satis().setMisafir(0); }},
        {"coupon of the line dialog",
            [this] {
                // The three steps of the dialog may produce one message between them, as the list
                // is compared with exactly one entry.
                satis().ozellestir.doldur(0);
                satis().ozellestir.setTePromoCode(u"YENIKUPON"_s);
                satis().ozellestir.tamam();
            }},
        {"cash", [this] { satis().odeme.setAlan(Odeme::Alan::CurrNakit, 1); }},
        {"card", [this] { satis().odeme.setAlan(Odeme::Alan::KKarti, 10); }},
        {"currency", [this] { satis().odeme.setDovizKodu(u"EUR"_s); }},
        {"instalments", [this] { satis().odeme.setTaksitSayisi(3); }},
        {"payment page cleared", [this] { satis().odeme.temizle(); }},
        {"card holder's name",
            [&] { kartlar.setData(kartlar.index(0, TKartModel::AD), u"Başka"_s); }},
        {"card holder's national id", [this] { kayitlar().setVatNo(0, u"12345678901"_s); }},
        {"one card more", [this] { kayitlar().KartMiktarDegistir(0, 1); }},
        {"ticket holder's surname",
            [&] { biletler.setData(biletler.index(0, TBiletModel::SOYAD), u"Başka"_s); }},
    };
    for (const auto &c : cases) {
        booth.prompt.messages.clear();
        c.degisiklik();
        EXPECT_EQ(booth.prompt.messages, QStringList {SatisKilidi::mesaj()}) << c.name;
        EXPECT_EQ(goruntu(), once) << c.name;
    }
    // The cells are also not offered for editing, on top of setData refusing a new value.
    EXPECT_FALSE(kartlar.flags(kartlar.index(0, TKartModel::AD)) & Qt::ItemIsEditable);
    EXPECT_FALSE(biletler.flags(biletler.index(0, TBiletModel::AD)) & Qt::ItemIsEditable);

    // Leaving a field without a change says nothing.
    booth.prompt.messages.clear();
    // Writing the value that is already there counts as success, so merely passing through a field
    // of a stored sale raises no message.
    EXPECT_TRUE(kartlar.setData(kartlar.index(0, TKartModel::AD), kayitlar().TKart[0].AD));
    EXPECT_TRUE(booth.prompt.messages.isEmpty());

    // On a stored sale this reports success without storing; the button's own handler is tried
    // too, and the counts and the operation number must stay as they were.
    EXPECT_TRUE(tamamlama().CompleteSale());
    tamamlama().btnBiletOlusturClick();
    EXPECT_EQ(rezervasyonSayisi(op), rezervasyon);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM BASKET_PROFILE"_s).toInt(), profiller);
    EXPECT_EQ(state().LastOperationId, op);
    paraDengesi(op);
}

using SatisOncesiTest = TicketsFixture;

// A row left at quantity 0 sells nothing: it leaves the basket before the sale is stored, and a
// basket of such rows alone is refused before anything is written.
TEST_F(SatisOncesiTest, RowsAtQuantityZeroAreDroppedBeforeTheSaleIsStored)
{
    ekle(4901, KisiTipi::Yetiskin);
    ekle(4902, KisiTipi::Yetiskin);
    // Minus on a line with one unit leaves it in the basket at quantity 0 instead of removing it.
    satis().sepet.eksi(1);
    ASSERT_EQ(state().TSepet[1].MIKTAR, 0);
    biletleVeOde();
    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    // The empty row is missing from the stored lines and is gone from the basket as well.
    EXPECT_EQ(tamamlama().TSatis.size(), 1);
    ASSERT_EQ(state().TSepet.size(), 1);
    EXPECT_EQ(state().TSepet[0].URUNID, 4901);
    EXPECT_EQ(rezervasyonSayisi(state().LastOperationId), 1);
    paraDengesi(state().LastOperationId);

    satis().sepet.yeniSatis();
    ekle(4901, KisiTipi::Yetiskin);
    satis().sepet.eksi(0);
    // Counted over the whole table, because a refused sale has no operation number of its own to
    // look for.
    const int rezervasyonlar = deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt();
    booth.prompt.messages.clear();
    EXPECT_FALSE(tamamlama().CompleteSale());
    EXPECT_EQ(booth.prompt.messages, QStringList {SatisTamamlama::bosSepetMesaji()});
    // The sale still counts as open after the refusal.
    EXPECT_FALSE(state().FRezOlusturudu);
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt(), rezervasyonlar);
}

// The sale's coupon is the one a line carries, whichever line that is.
TEST_F(SatisOncesiTest, TheStoredCouponComesFromTheLineThatCarriesIt)
{
    ekle(4901, KisiTipi::Yetiskin);
    ekle(4902, KisiTipi::Yetiskin);
    // Put on the first of two lines, so code that takes the coupon of the last line would store an
    // empty one.
    state().TSepet[0].PROMOCODE = u"ILKSATIR"_s;
    biletleVeOde();
    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    // The operation number is used here as the ID of a reservation of the sale.
    EXPECT_EQ(deger(u"SELECT PROMOCODE FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
                  {state().LastOperationId})
                  .toString(),
        u"ILKSATIR"_s);
}

// Payments above what is due never reach the database as a negative cash amount.
TEST_F(SatisOncesiTest, ACardAboveTheTotalIsRefusedBeforeAnythingIsStored)
{
    ekle(4901, KisiTipi::Yetiskin);
    ekle(4901, KisiTipi::Yetiskin);
    // No cash, so that the card alone covers the sale.
    biletleVeOde(0);
    satis().odeme.setAlan(Odeme::Alan::KKarti, state().FSepetToplam);
    // The card was set to the total of two tickets, and now one is taken away. At 10 each, 20
    // would be on the card with 10 due, and the difference would have to come out of the cash.
    satis().sepet.eksi(0);
    const int rezervasyonlar = deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt();
    booth.prompt.messages.clear();
    EXPECT_FALSE(tamamlama().CompleteSale());
    EXPECT_EQ(booth.prompt.messages, QStringList {Odeme::fazlaOdemeMesaji()});
    EXPECT_EQ(deger(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"_s).toInt(), rezervasyonlar);
}

// Guest texts reach the database as typed; a control character (a line break or tab too: the
// fields hold one line) or a character the people list cannot carry is refused at its field,
// naming the field.
TEST_F(SatisOncesiTest, GuestTextsKeepWhatWasTypedOrAreRefusedAtTheField)
{
    ekle(4925, KisiTipi::Yetiskin);
    ekle(4901, KisiTipi::Yetiskin);
    biletleVeOde();
    TKartModel kartlar(kayitlar());
    TBiletModel biletler(kayitlar());
    // The result is dereferenced unchecked, so call this only with a text that the check refuses.
    const auto yazilamaz = [](const QString &alan, const QString &metin) {
        return *MetinGirdisi::uygunsuzKarakter(alan, metin);
    };
    // An empty message marks a text that must be accepted. The accepted ones come last for their
    // fields, so they are what the sale stores. U+FFFF has its message from KisiListesiXml, as it
    // is no control character but is not allowed in XML.
    const struct
    {
        const char *name;
        QAbstractItemModel *model;
        int column;
        QString text;
        QString message;
    } cases[] = {
        {"bell in a name", &kartlar, TKartModel::AD, u"Ali\u0007"_s,
            yazilamaz(u"Ad"_s, u"Ali\u0007"_s)},
        {"NUL in a surname", &biletler, TBiletModel::SOYAD, QString(QChar(0)),
            yazilamaz(u"Soyad"_s, QString(QChar(0)))},
        {"unpaired surrogate in an e-mail", &kartlar, TKartModel::EMAIL, u"a@b"_s + QChar(0xD800),
            yazilamaz(u"E-posta"_s, u"a@b"_s + QChar(0xD800))},
        {"tab and line breaks", &kartlar, TKartModel::AD, u"Ali\tVeli\r\nKaya"_s,
            yazilamaz(u"Ad"_s, u"Ali\tVeli\r\nKaya"_s)},
        {"a noncharacter the people list cannot carry", &kartlar, TKartModel::AD,
            u"Ali"_s + QChar(0xFFFF), KisiListesiXml::karakterMesaji(u"Ad"_s, 0xFFFF)},
        {"a name", &kartlar, TKartModel::AD, u"Ali Veli Kaya"_s, {}},
        {"quotes and a smile", &biletler, TBiletModel::SOYAD, u"D'Or & <Şen> \U0001F600"_s, {}},
    };
    for (const auto &c : cases) {
        booth.prompt.messages.clear();
        // setData must return true exactly when no message is expected.
        EXPECT_EQ(c.model->setData(c.model->index(0, c.column), c.text), c.message.isEmpty())
            << c.name;
        EXPECT_EQ(
            booth.prompt.messages, c.message.isEmpty() ? QStringList() : QStringList {c.message})
            << c.name;
    }
    ASSERT_TRUE(tamamlama().CompleteSale()) << booth.prompt.messages.join(u'\n').toStdString();
    // The column name is joined into the statement because a placeholder can only stand for a
    // value; the UID is bound.
    const auto kayitli = [this](const QString &column, const QString &uid) {
        return deger(
            u"SELECT "_s + column + u" FROM PACKAGETOUR_RESERVATION_GUEST WHERE UID = ?"_s, {uid})
            .toString();
    };
    EXPECT_EQ(kayitli(u"NAME"_s, kayitlar().TKart[0].GUID), u"Ali Veli Kaya"_s);
    // Quotes, markup characters and a character outside the basic plane come back unchanged. The
    // last is a complete surrogate pair, unlike the lone half refused above.
    EXPECT_EQ(kayitli(u"SURNAME"_s, kayitlar().TBilet[0].GUID), u"D'Or & <Şen> \U0001F600"_s);
}
