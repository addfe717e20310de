/*
 * Edits a basket line through a copy: doldur loads the line into the dialog fields and tamam
 * writes them back. The coupon is the exception, as it sits in the sale's state and not in this
 * object. tamam finishes its checks, in the order row, lock, characters and coupon lookup, before
 * it touches the basket, so a refusal leaves no line half changed. After writing it marks the
 * basket as changed and calls degisti.
 */
#include "sale/Ozellestir.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/SqlDialect.h"
#include "sale/SatisKilidi.h"

using namespace Qt::StringLiterals;

Ozellestir::Ozellestir(MainState &state)
    : m_state(state)
{
}

QStringList Ozellestir::gelirlestirmeSekilleri()
{
    return {u"Satış ve Gelir Satışta"_s, u"Satış ve Gelir Girişte"_s,
        u"Satış Satışta, Gelir Girişte veya Bitiş Tarihinde"_s,
        u"Satış ve Gelir Girişte veya Bitiş Tarihinde"_s};
}

QString Ozellestir::kuponKullanilmisMesaji(const QString &kupon)
{
    return kupon + u" Kupon daha Önce Kullanılmış."_s;
}

bool Ozellestir::doldur(int row)
{
    const QList<TSepetKaydi> &sepet = m_state.TSepet;
    if (row < 0 || row >= sepet.size())
        return false;
    // tamam writes back to this position. A refused row returns earlier and leaves the previously
    // loaded line in place.
    m_satir = row;
    const TSepetKaydi &s = sepet[row];
    txtUrunFiyati = s.GORUNEN_FIYAT;
    txtGelirlestirme = s.GELIRLESTIRME_SEKLI;
    txtUrunAdi = s.GORUNEN_URUNADI;
    dBitis = s.GECERLILIK;
    m_state.secim.tePromoCode = s.PROMOCODE;
    return true;
}

bool Ozellestir::ustGrupVisible() const
{
    return m_state.gates.allows(AuthorityGates::Gate::OzellestirBox, m_state.FAdminLevel);
}

QString Ozellestir::tePromoCode() const
{
    return m_state.secim.tePromoCode;
}

void Ozellestir::setTePromoCode(const QString &kupon)
{
    // The sale stores this many characters; a longer coupon would be checked as one code and
    // stored as another.
    m_state.secim.tePromoCode = kupon.trimmed().left(kuponUzunlugu);
}

// Both texts take one bound parameter and differ in the row limit and the NOLOCK hint, which
// PostgreSQL does not know.
QString Ozellestir::kuponSorgusu(const SqlDialect &dialect)
{
    if (dialect.isTSql())
        return u"SELECT TOP 1 ID FROM PACKAGETOUR_RESERVATION PR WITH (NOLOCK) WHERE ISDELETED = 0 "
               "AND RESSTATEID =0  AND PROMOCODE =?"_s;
    return u"SELECT ID FROM PACKAGETOUR_RESERVATION PR WHERE ISDELETED = 0 AND RESSTATEID =0  "
           "AND PROMOCODE =? LIMIT 1"_s;
}

bool Ozellestir::tamam()
{
    MainState &s = m_state;
    // The row is tested again because the basket may have become shorter since doldur; -1 means
    // that no line was loaded.
    if (m_satir < 0 || m_satir >= s.TSepet.size())
        return false;
    if (!SatisKilidi::degistirilebilir(s))
        return false;
    const QString kupon = tePromoCode();
    // The first text with an unsuitable character ends the attempt, so one message is shown at a
    // time.
    for (const auto &[alan, metin] :
        {std::pair {u"Kupon Kodu"_s, kupon}, std::pair {u"Ürün Adı"_s, txtUrunAdi}}) {
        if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(alan, metin)) {
            s.prompt.message(*uygunsuz);
            return false;
        }
    }
    if (!kupon.isEmpty()) {
        // A lookup that fails must not let the coupon through as unused.
        try {
            const auto kayit = s.queries.QRun(kuponSorgusu(s.connections.DB.dialect()), {kupon});
            // A row with an ID above zero means that a sale already carries the coupon.
            if (!kayit->isEmpty() && kayit->value(0).toLongLong() > 0) {
                s.prompt.error(kuponKullanilmisMesaji(kupon));
                return false;
            }
        } catch (const NeskError &e) {
            s.prompt.error(e.text());
            return false;
        }
        // An accepted coupon belongs to the whole sale. When the upper group is visible, this also
        // sends the dialog's price, name, income type and date to every line.
        sepetinTamaminaUygula = true;
    }
    // Without the upper group the cashier could change nothing but the coupon: every line keeps
    // its own validity, name, price and income type.
    const bool ustGrup = ustGrupVisible();
    const auto uygula = [&](TSepetKaydi &satir) {
        if (ustGrup) {
            satir.GORUNEN_FIYAT = txtUrunFiyati;
            satir.GELIRLESTIRME_SEKLI = txtGelirlestirme;
            satir.GORUNEN_URUNADI = txtUrunAdi;
            satir.GECERLILIK = dBitis;
        }
        satir.PROMOCODE = kupon;
    };
    if (sepetinTamaminaUygula) {
        for (TSepetKaydi &satir : s.TSepet)
            uygula(satir);
    } else {
        // This branch runs only with an empty coupon, so it also removes the coupon the loaded
        // line had.
        uygula(s.TSepet[m_satir]);
    }
    s.FSepetDegisti = true;
    // Calling an empty std::function throws, so a dialog without a listener needs this test.
    if (degisti)
        degisti();
    return true;
}
