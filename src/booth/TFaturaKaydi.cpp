/*
 * Maps the invoice details to named basket profile columns; TELEFON and EMAIL each fill two of
 * them.
 */
#include "booth/TFaturaKaydi.h"

using namespace Qt::StringLiterals;

QList<QPair<QString, QVariant>> TFaturaKaydi::sepetProfiliAlanlari() const
{
    // KISITIPI counts the other way from TAXTYPE: an institution (0) gives 1 with VERGINO, a
    // private person (1) gives 0 with TCKIMLIK.
    const bool kurum = KISITIPI == 0;
    return {
        {u"NAME"_s, ADI},
        {u"SURNAME"_s, SOYADI},
        {u"PHONE"_s, TELEFON},
        {u"TAXPHONE"_s, TELEFON},
        {u"CITY"_s, IL},
        {u"TAXNAME"_s, FIRMAUNVANI},
        // A flag column: 1 for an institution.
        {u"TAXTYPE"_s, kurum ? 1 : 0},
        {u"EMAIL"_s, EMAIL},
        {u"TAXEMAIL"_s, EMAIL},
        {u"TAXFORMAT"_s, QString::number(FATURATIPI)},
        {u"TAXNO"_s, kurum ? VERGINO : TCKIMLIK},
        {u"TAXPLACENAME"_s, VERGIDAIRESI},
        {u"TAXADDRESS"_s, ADRES1 + u' ' + ADRES2},
    };
}
