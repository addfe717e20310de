/*
 * Tests the invoice details form against the sale state it loads from and saves to. A test starts
 * an edit with baslat(), types with setDeger() and finds the result in state.TFatura only once
 * kaydet() has accepted it. Required and highlighted fields both depend on the person type, 0 for
 * an institution and 1 for a person. The last test needs no booth: it checks the columns a filled
 * record yields for the basket profile.
 */
#include "fiscal/FaturaBilgileri.h"

#include "support/BoothFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Alan = FaturaBilgileri::Alan;

class FaturaBilgileriTest : public ::testing::Test
{
protected:
    // The order of these members matters: state refers into booth and bilgiler is built on state,
    // so booth must be constructed first and destroyed last.
    BoothFixture booth;
    MainState &state = booth.state();
    FaturaBilgileri bilgiler {state};
};

} // namespace

TEST_F(FaturaBilgileriTest, RequiredFieldsDependOnThePersonType)
{
    // Each case fills the fields in dolu, and kabul tells whether saving must succeed. The second
    // case fills as many fields as the first, with ADI in place of ILCE, so merely counting filled
    // fields would not pass.
    const struct
    {
        const char *name;
        int kisiTipi;
        QList<Alan> dolu;
        bool kabul;
    } cases[] = {
        {"institution without a name", 0,
            {Alan::FIRMAUNVANI, Alan::VERGIDAIRESI, Alan::VERGINO, Alan::IL, Alan::ILCE}, true},
        {"institution without a district", 0,
            {Alan::FIRMAUNVANI, Alan::VERGIDAIRESI, Alan::VERGINO, Alan::IL, Alan::ADI}, false},
        {"institution without a tax number", 0,
            {Alan::FIRMAUNVANI, Alan::VERGIDAIRESI, Alan::IL, Alan::ILCE}, false},
        {"institution with a person's fields only", 0, {Alan::ADI, Alan::TCKIMLIK}, false},
        {"person without a surname", 1, {Alan::ADI, Alan::TCKIMLIK}, true},
        {"person without a national id", 1, {Alan::ADI, Alan::SOYADI, Alan::IL}, false},
        {"person with the institution's fields", 1,
            {Alan::FIRMAUNVANI, Alan::VERGIDAIRESI, Alan::VERGINO, Alan::IL, Alan::ILCE}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. Without the reset, baslat() would start from the record an
        // accepted case has saved, and old messages would spoil the comparison below.
        state.TFatura.reset();
        booth.prompt.messages.clear();
        bilgiler.baslat();
        // Must follow baslat(), which loads the person type together with the record.
        bilgiler.setKisiTipi(c.kisiTipi);
        for (Alan alan : c.dolu)
            bilgiler.setDeger(alan, u"x"_s);
        // Optional fields are checked too: they must give no message when left empty, as SOYADI
        // does for a person.
        for (const auto &tanim : FaturaBilgileri::alanlar()) {
            const bool bos = bilgiler.zorunlu(tanim.alan) && !c.dolu.contains(tanim.alan);
            EXPECT_EQ(bilgiler.dogrula(tanim.alan),
                bos ? std::optional(u"Bu alanı doldurmalısınız!"_s) : std::nullopt)
                << tanim.ad.toStdString();
        }
        EXPECT_EQ(bilgiler.kaydet(), c.kabul);
        EXPECT_EQ(state.TFatura.has_value(), c.kabul);
        // A refused save shows one general message, however many fields are missing.
        EXPECT_EQ(booth.prompt.messages,
            c.kabul ? QStringList() : QStringList {u"Lütfen bilgileri eksiksiz girin!"_s});
    }
}

TEST_F(FaturaBilgileriTest, NewRecordIsAnInstitutionWithAnArchiveInvoiceCreatedByTheFirstEdit)
{
    bilgiler.baslat();
    EXPECT_FALSE(bilgiler.kayitVar());
    EXPECT_EQ(bilgiler.kisiTipi(), 0);
    EXPECT_EQ(bilgiler.faturaTipi(), 3);
    // Saving an untouched form is refused and leaves the sale without a record.
    EXPECT_FALSE(bilgiler.kaydet());
    EXPECT_FALSE(state.TFatura);

    // One edit is enough to create the record, which takes over the defaults the getters reported
    // before it existed.
    bilgiler.setDeger(Alan::FAKS, u"2321234567"_s);
    EXPECT_TRUE(bilgiler.kayitVar());
    EXPECT_EQ(bilgiler.kayit().KISITIPI, 0);
    EXPECT_EQ(bilgiler.kayit().FATURATIPI, 3);
}

TEST_F(FaturaBilgileriTest, SwitchingThePersonTypeKeepsTheTypedValues)
{
    bilgiler.baslat();
    int degisim = 0;
    QObject::connect(&bilgiler, &FaturaBilgileri::kisiTipiDegisti, [&] { ++degisim; });
    bilgiler.setDeger(Alan::ADI, u"Ayşe"_s);
    bilgiler.setDeger(Alan::VERGINO, u"1234567890"_s);
    bilgiler.setKisiTipi(1);
    bilgiler.setKisiTipi(0);
    // One signal for each switch, 0 to 1 and back; the two setDeger() calls before them must not
    // raise it.
    EXPECT_EQ(degisim, 2);
    EXPECT_EQ(bilgiler.deger(Alan::ADI), u"Ayşe"_s);
    EXPECT_EQ(bilgiler.deger(Alan::VERGINO), u"1234567890"_s);
}

TEST_F(FaturaBilgileriTest, HighlightedFieldsFollowThePersonType)
{
    // Highlighted is not the same as required: ADI and SOYADI are in this list, yet an institution
    // is saved without them. The order of the fields is compared as well.
    EXPECT_EQ(FaturaBilgileri::yesilAlanlar(0),
        QList<Alan>({Alan::FIRMAUNVANI, Alan::VERGIDAIRESI, Alan::VERGINO, Alan::IL, Alan::ILCE,
            Alan::ADI, Alan::SOYADI}));
    EXPECT_EQ(FaturaBilgileri::yesilAlanlar(1),
        QList<Alan>({Alan::ADI, Alan::SOYADI, Alan::TCKIMLIK, Alan::IL, Alan::ILCE}));
}

TEST_F(FaturaBilgileriTest, ValuesAreCutToTheFieldLength)
{
    bilgiler.baslat();
    // 15 digits are typed and the first 11 stay.
    bilgiler.setDeger(Alan::TCKIMLIK, u"123456789012345"_s);
    EXPECT_EQ(bilgiler.deger(Alan::TCKIMLIK), u"12345678901"_s);
}

TEST_F(FaturaBilgileriTest, SavedDetailsAreWhatTheDialogStartsFrom)
{
    TFaturaKaydi kayit;
    kayit.KISITIPI = 1;
    kayit.FATURATIPI = 2;
    kayit.ADI = u"Ali"_s;
    kayit.TCKIMLIK = u"10000000146"_s;
    state.TFatura = kayit;
    bilgiler.baslat();
    EXPECT_EQ(bilgiler.kayit(), kayit);
    // This edit reaches only the form's own copy, since kaydet() is not called.
    bilgiler.setDeger(Alan::ADI, u"Veli"_s);
    // Left without "Kaydet": the sale keeps what it had.
    bilgiler.baslat();
    EXPECT_EQ(state.TFatura->ADI, u"Ali"_s);
    EXPECT_EQ(bilgiler.deger(Alan::ADI), u"Ali"_s);
}

TEST(TFaturaKaydi, BasketProfileColumnsByPersonType)
{
    // The values are positional and end with KISITIPI 0 and FATURATIPI 2. The two phones differ in
    // their last digit, and the national id differs from the tax number, so a column filled from
    // the wrong field shows up.
    TFaturaKaydi kurum {u"Ayşe"_s, u"Yılmaz"_s, u"02321234567"_s, u"Liman Cad. 1"_s, u""_s,
        u"İzmir"_s, u"Konak"_s, u"12345678901"_s, u"muhasebe@example.com"_s, u"Konak VD"_s,
        u"9876543210"_s, u"Deniz Turizm A.Ş."_s, u"02321234568"_s, 0, 2};
    // The order of the columns counts. TAXTYPE runs opposite to KISITIPI, so 0 gives 1 here, and
    // the space at the end of TAXADDRESS is part of the expected value.
    const QList<QPair<QString, QVariant>> beklenen {
        {u"NAME"_s, u"Ayşe"_s},
        {u"SURNAME"_s, u"Yılmaz"_s},
        {u"PHONE"_s, u"02321234567"_s},
        {u"TAXPHONE"_s, u"02321234567"_s},
        {u"CITY"_s, u"İzmir"_s},
        {u"TAXNAME"_s, u"Deniz Turizm A.Ş."_s},
        {u"TAXTYPE"_s, 1},
        {u"EMAIL"_s, u"muhasebe@example.com"_s},
        {u"TAXEMAIL"_s, u"muhasebe@example.com"_s},
        {u"TAXFORMAT"_s, u"2"_s},
        {u"TAXNO"_s, u"9876543210"_s},
        {u"TAXPLACENAME"_s, u"Konak VD"_s},
        {u"TAXADDRESS"_s, u"Liman Cad. 1 "_s},
    };
    EXPECT_EQ(kurum.sepetProfiliAlanlari(), beklenen);

    TFaturaKaydi sahis = kurum;
    sahis.KISITIPI = 1;
    const auto alanlar = sahis.sepetProfiliAlanlari();
    // Indexes 6 and 10 are TAXTYPE and TAXNO in the list above. For a person, TAXNO carries the
    // national id instead of the tax number.
    EXPECT_EQ(alanlar[6].second, QVariant(0));
    EXPECT_EQ(alanlar[10].second, QVariant(u"12345678901"_s));
}
