/*
 * Tries one bad text on four boxes of a sale. SetUp puts a single adult ticket in the cart, and
 * each TypedField then pairs a box's label with an action that enters the text and a check that
 * the sale did not take it. The list goes to expectEachFieldRefuses together with the booth's
 * prompt.
 */
#include "SaleFixture.h"

#include "app/MainState.h"
#include "booth/KisiTipi.h"
#include "support/TypedFields.h"

using namespace Qt::StringLiterals;

namespace {

// What the cashier types into the sale's own boxes reaches the database with the sale: a
// control character is refused at the box, naming it, and the sale keeps what it had.
class YaziliGirdiTest : public SaleFixture
{
protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        ekle(4901, KisiTipi::Yetiskin);
        ASSERT_EQ(state().TSepet.size(), 1);
        // Messages from adding the ticket must not be mistaken for a refusal.
        booth.prompt.messages.clear();
    }
};

TEST_F(YaziliGirdiTest, AControlCharacterIsRefusedAtTheBoxAndTheSaleKeepsItsValues)
{
    // The NUL stands between letters, so trimming the ends would not remove it.
    const QString input = u"AB"_s + QChar(0) + u"C"_s;
    MainState &s = state();
    const QList<TypedField> fields {
        {"reason of the ticket type", u"İzin Veren Yetkili :"_s,
            [&] { return satis().sepet.setSebep(0, u"Okul Kartı"_s, input); },
            [&] { return s.TSepet[0].BILETTIPIYETKILI.isEmpty(); }},
        {"campaign code", u"Kampanya Kodu"_s,
            [&] {
                satis().setKampanyaKodu(input);
                satis().kod.txtKampanyaPropertiesButtonClick();
                // The click returns nothing, so a campaign being selected stands for the code
                // being accepted.
                return s.secim.kampanyaId.has_value();
            },
            [&] { return !s.secim.kampanyaId.has_value() && s.secim.kampanyaKodu.isEmpty(); }},
        {"coupon of a line", u"Kupon Kodu"_s,
            [&] {
                satis().ozellestir.doldur(0);
                satis().ozellestir.setTePromoCode(input);
                return satis().ozellestir.tamam();
            },
            [&] { return s.TSepet[0].PROMOCODE.isEmpty(); }},
        {"printed name of a line", u"Ürün Adı"_s,
            [&] {
                satis().ozellestir.doldur(0);
                satis().ozellestir.txtUrunAdi = input;
                return satis().ozellestir.tamam();
            },
            [&] { return s.TSepet[0].GORUNEN_URUNADI != input; }},
    };
    expectEachFieldRefuses(fields, input, booth.prompt);
}

} // namespace
