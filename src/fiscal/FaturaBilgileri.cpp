/*
 * Keeps a working copy of the invoice details apart from the ones in MainState. baslat() takes the
 * copy, the setters change only that copy, and kaydet() checks it and writes it back. Fields are
 * addressed by Alan, with alanlar() giving their titles and lengths and uye() their place in the
 * record.
 */
#include "fiscal/FaturaBilgileri.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"

using namespace Qt::StringLiterals;

// The order here is the order in which kaydet() checks the fields. The list is static, so
// references returned by tanim() stay valid. A new field needs an entry here and a case in uye().
const QList<FaturaBilgileri::AlanTanimi> &FaturaBilgileri::alanlar()
{
    static const QList<AlanTanimi> list {
        {Alan::ADI, u"ADI"_s, u"Adı"_s, 150},
        {Alan::SOYADI, u"SOYADI"_s, u"Soyadı"_s, 150},
        {Alan::TELEFON, u"TELEFON"_s, u"Telefon"_s, 20},
        {Alan::ADRES1, u"ADRES1"_s, u"Adres 1"_s, 200},
        {Alan::ADRES2, u"ADRES2"_s, u"Adres 2"_s, 200},
        {Alan::IL, u"IL"_s, u"İl"_s, 150},
        {Alan::ILCE, u"ILCE"_s, u"İlçe"_s, 150},
        {Alan::TCKIMLIK, u"TCKIMLIK"_s, u"T.C. Kimlik No"_s, 11},
        {Alan::EMAIL, u"EMAIL"_s, u"E-Mail"_s, 150},
        {Alan::VERGIDAIRESI, u"VERGIDAIRESI"_s, u"Vergi Dairesi"_s, 150},
        {Alan::VERGINO, u"VERGINO"_s, u"Vergi No"_s, 15},
        {Alan::FIRMAUNVANI, u"FIRMAUNVANI"_s, u"Firma Ünvanı"_s, 150},
        {Alan::FAKS, u"FAKS"_s, u"Faks"_s, 12},
    };
    return list;
}

const FaturaBilgileri::AlanTanimi &FaturaBilgileri::tanim(Alan alan)
{
    for (const AlanTanimi &t : alanlar()) {
        if (t.alan == alan)
            return t;
    }
    throw NeskError(u"Fatura alanı tanımlı değil: %1"_s.arg(int(alan)));
}

// Returns a pointer to member, so deger() and setDeger() can read and write any field with the
// same code.
QString TFaturaKaydi::*FaturaBilgileri::uye(Alan alan)
{
    switch (alan) {
    case Alan::ADI:
        return &TFaturaKaydi::ADI;
    case Alan::SOYADI:
        return &TFaturaKaydi::SOYADI;
    case Alan::TELEFON:
        return &TFaturaKaydi::TELEFON;
    case Alan::ADRES1:
        return &TFaturaKaydi::ADRES1;
    case Alan::ADRES2:
        return &TFaturaKaydi::ADRES2;
    case Alan::IL:
        return &TFaturaKaydi::IL;
    case Alan::ILCE:
        return &TFaturaKaydi::ILCE;
    case Alan::TCKIMLIK:
        return &TFaturaKaydi::TCKIMLIK;
    case Alan::EMAIL:
        return &TFaturaKaydi::EMAIL;
    case Alan::VERGIDAIRESI:
        return &TFaturaKaydi::VERGIDAIRESI;
    case Alan::VERGINO:
        return &TFaturaKaydi::VERGINO;
    case Alan::FIRMAUNVANI:
        return &TFaturaKaydi::FIRMAUNVANI;
    case Alan::FAKS:
        return &TFaturaKaydi::FAKS;
    }
    throw NeskError(u"Fatura alanı tanımlı değil: %1"_s.arg(int(alan)));
}

FaturaBilgileri::FaturaBilgileri(MainState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
}

// Drops edits that were not saved, and announces the person type because the copy may bring a
// different one.
void FaturaBilgileri::baslat()
{
    m_kayit = m_state.TFatura;
    emit kisiTipiDegisti();
}

TFaturaKaydi &FaturaBilgileri::duzenle()
{
    if (!m_kayit)
        m_kayit.emplace();
    return *m_kayit;
}

QString FaturaBilgileri::deger(Alan alan) const
{
    return m_kayit ? (*m_kayit).*uye(alan) : QString();
}

void FaturaBilgileri::setDeger(Alan alan, const QString &deger)
{
    // Clearing a field that has no record yet ends here, so no empty record is created for it.
    if (deger == this->deger(alan))
        return;
    // Longer text is cut to the field's length: of 13 characters for TCKIMLIK the first 11 are
    // kept.
    duzenle().*uye(alan) = deger.left(tanim(alan).uzunluk);
}

void FaturaBilgileri::setKisiTipi(int kisiTipi)
{
    // An unchanged type emits nothing, so a view that sets the type in answer to the signal does
    // not loop.
    if (kisiTipi == this->kisiTipi())
        return;
    duzenle().KISITIPI = kisiTipi;
    emit kisiTipiDegisti();
}

void FaturaBilgileri::setFaturaTipi(int faturaTipi)
{
    if (faturaTipi == this->faturaTipi())
        return;
    duzenle().FATURATIPI = faturaTipi;
}

// With an empty VERGINO, type 0 fails and type 1 passes. Types other than 0 and 1 require nothing.
bool FaturaBilgileri::zorunlu(Alan alan) const
{
    if (kisiTipi() == 0) {
        return alan == Alan::FIRMAUNVANI || alan == Alan::VERGIDAIRESI || alan == Alan::VERGINO
            || alan == Alan::IL || alan == Alan::ILCE;
    }
    return kisiTipi() == 1 && (alan == Alan::ADI || alan == Alan::TCKIMLIK);
}

QString FaturaBilgileri::dogrulamaMesaji()
{
    return u"Bu alanı doldurmalısınız!"_s;
}

std::optional<QString> FaturaBilgileri::dogrula(Alan alan) const
{
    if (zorunlu(alan) && deger(alan).isEmpty())
        return dogrulamaMesaji();
    return std::nullopt;
}

// Wider than zorunlu(): type 0 adds ADI and SOYADI, type 1 adds SOYADI, IL and ILCE, and dogrula()
// accepts these when empty.
QList<FaturaBilgileri::Alan> FaturaBilgileri::yesilAlanlar(int kisiTipi)
{
    if (kisiTipi == 0) {
        return {Alan::FIRMAUNVANI, Alan::VERGIDAIRESI, Alan::VERGINO, Alan::IL, Alan::ILCE,
            Alan::ADI, Alan::SOYADI};
    }
    if (kisiTipi == 1)
        return {Alan::ADI, Alan::SOYADI, Alan::TCKIMLIK, Alan::IL, Alan::ILCE};
    return {};
}

bool FaturaBilgileri::kaydet()
{
    // Characters are checked in all fields before any is checked for being filled, so an
    // unsuitable character in the last field is reported ahead of a missing first one.
    for (const AlanTanimi &t : alanlar()) {
        if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(t.baslik, deger(t.alan))) {
            m_state.prompt.message(*uygunsuz);
            return false;
        }
    }
    for (const AlanTanimi &t : alanlar()) {
        if (dogrula(t.alan)) {
            m_state.prompt.message(u"Lütfen bilgileri eksiksiz girin!"_s);
            return false;
        }
    }
    // Reached only when both passes succeed; a refusal leaves the stored invoice details as they
    // were.
    m_state.TFatura = kayit();
    return true;
}
