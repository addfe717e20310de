// The people list the completion procedure reads: for guests whose texts XML can carry, the
// list is well-formed XML in which a conforming reader finds every PERSON with each value
// exactly as typed and each amount to the kuruş.
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "sale/KisiListesiXml.h"

#include <QXmlStreamReader>
#include <cmath>

namespace {

// What one PERSON element must hold: attribute names with the texts typed for them, and the amount
// as a whole number of kuruş.
struct Person
{
    QList<QPair<QString, QString>> values;
    qint64 kurus = 0;
};

// True when no value holds a character that tasinamayanKarakter reports; one such value rules out
// the whole guest.
bool carried(const QList<QPair<QString, QString>> &values)
{
    for (const auto &[name, value] : values)
        if (KisiListesiXml::tasinamayanKarakter(value))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    TKartKaydi kart;
    // The order of these calls decides which bytes fill which field, so a saved input means
    // something else once a call is added or moved.
    kart.GUID = consumeText(data);
    kart.KISITIPI = consumeText(data);
    kart.AD = consumeText(data);
    kart.SOYAD = consumeText(data);
    kart.VATNO = consumeText(data);
    kart.EMAIL = consumeText(data);
    kart.PHONE = consumeText(data);
    kart.KARTID = consumeText(data);
    kart.BILETTIPISECENEK = consumeText(data);
    kart.BILETTIPIYETKILI = consumeText(data);
    TBiletKaydi bilet;
    bilet.GUID = consumeText(data);
    bilet.KISITIPI = consumeText(data);
    bilet.AD = consumeText(data);
    bilet.SOYAD = consumeText(data);
    bilet.BILETTIPISECENEK = consumeText(data);
    bilet.BILETTIPIYETKILI = consumeText(data);
    // The digit groups end in two kuruş digits: the limits are one billion lira either way, or
    // 100,000,000,000 kuruş, which a double still holds exactly.
    const qint64 kartKurus
        = data.ConsumeIntegralInRange<qint64>(-1'000'000'000'00, 1'000'000'000'00);
    const qint64 biletKurus
        = data.ConsumeIntegralInRange<qint64>(-1'000'000'000'00, 1'000'000'000'00);

    // The card comes first and the ticket second, the order in which the elements are read below.
    // The ticket has no IDNO, EMAIL, PHONE or CARDNO to compare.
    const QList<Person> expected {
        {{{QStringLiteral("UID"), kart.GUID}, {QStringLiteral("TYPE"), kart.KISITIPI},
             {QStringLiteral("NAME"), kart.AD}, {QStringLiteral("DEPART"), kart.BILETTIPISECENEK},
             {QStringLiteral("AUTHOR"), kart.BILETTIPIYETKILI},
             {QStringLiteral("IDNO"), kart.VATNO}, {QStringLiteral("EMAIL"), kart.EMAIL},
             {QStringLiteral("PHONE"), kart.PHONE}, {QStringLiteral("SURNAME"), kart.SOYAD},
             {QStringLiteral("CARDNO"), kart.KARTID}},
            kartKurus},
        {{{QStringLiteral("UID"), bilet.GUID}, {QStringLiteral("TYPE"), bilet.KISITIPI},
             {QStringLiteral("NAME"), bilet.AD}, {QStringLiteral("DEPART"), bilet.BILETTIPISECENEK},
             {QStringLiteral("AUTHOR"), bilet.BILETTIPIYETKILI},
             {QStringLiteral("SURNAME"), bilet.SOYAD}},
            biletKurus},
    };
    if (!carried(expected[0].values) || !carried(expected[1].values))
        return 0; // refused at the screen with karakterMesaji

    SatisCagrisi cagri;
    cagri.kartlar = {0};
    cagri.biletler = {0};
    // Amounts are handed over in lira, so 12345 kuruş goes in as 123.45; the check below turns
    // them back into kuruş.
    cagri.kartTutarlari = {double(kartKurus) / 100};
    cagri.biletTutarlari = {double(biletKurus) / 100};
    const QString xml = KisiListesiXml::olustur({kart}, {bilet}, cagri, 1);

    QXmlStreamReader reader(xml);
    FUZZ_CHECK(reader.readNextStartElement() && reader.name() == QStringLiteral("PEOPLE"), xml);
    for (const Person &person : expected) {
        FUZZ_CHECK(reader.readNextStartElement() && reader.name() == QStringLiteral("PERSON"),
            QStringLiteral("%1\n%2").arg(reader.errorString(), shown(xml)));
        const QXmlStreamAttributes attributes = reader.attributes();
        // A reader turns literal tabs and line ends in an attribute into blanks, so these compare
        // equal only if they were written as character references. A missing attribute reads as
        // empty and matches an empty value.
        for (const auto &[name, value] : person.values)
            FUZZ_CHECK(attributes.value(name) == value,
                QStringLiteral("%1 was %2, reads as %3 in %4")
                    .arg(name, shown(value), shown(attributes.value(name).toString()), shown(xml)));
        const QString amount = attributes.value(QStringLiteral("PERSON_TOTAL_AMOUNT")).toString();
        bool ok = false;
        const double lira = amount.toDouble(&ok);
        // Rounding is needed because 0.29 * 100 gives slightly less than 29 in a double. The point
        // is required too, so an amount written as 5 fails even though its value is right.
        FUZZ_CHECK(ok && std::llround(lira * 100) == person.kurus && amount.contains(u'.'),
            QStringLiteral("%1 kuruş written as %2").arg(person.kurus).arg(amount));
        // Moves to the end of this PERSON; without it the next readNextStartElement would stop at
        // that end tag and return false.
        reader.skipCurrentElement();
    }
    // Reading on to the end brings out errors after the last PERSON, such as a missing end tag.
    // atEnd is also true after an error, so the loop ends either way.
    reader.readNext();
    while (!reader.atEnd())
        reader.readNext();
    FUZZ_CHECK(!reader.hasError(), QStringLiteral("%1\n%2").arg(reader.errorString(), shown(xml)));
    return 0;
}
