/*
 * Builds the people list by joining strings: olustur walks the call's card positions and then its
 * ticket positions, looks each record up in its table and appends one PERSON element for it.
 * Attribute values go through attr, which quotes them and has deger replace the characters an XML
 * reader would misread. Characters that XML cannot carry pass through deger unchanged, so
 * tasinamayanKarakter has to be asked before the list is built; olustur does not call it.
 */
#include "sale/KisiListesiXml.h"

using namespace Qt::StringLiterals;

namespace {

// The name comes with its leading blanks and its equals sign, so the caller sets the spacing. The
// value stands between apostrophes, which is why deger must replace the apostrophe and can leave
// the double quote alone.
QString attr(const QString &name, const QString &value)
{
    return name + u'\'' + KisiListesiXml::deger(value) + u'\'';
}

QString tarihMetni(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

QString gecerlilik(const QDate &date)
{
    // An invalid date leaves the whole attribute out instead of writing an empty one.
    return date.isValid() ? attr(u" VALIDEND="_s, tarihMetni(date)) : QString();
}

} // namespace

QString KisiListesiXml::olustur(const QList<TKartKaydi> &kartKayitlari,
    const QList<TBiletKaydi> &biletKayitlari, const SatisCagrisi &cagri, int sbAdet)
{
    // The index is the position in the record table, not in the call: with sbAdet 1, a call that
    // holds only table position 2 writes "3".
    const auto sira
        = [sbAdet](qsizetype index) { return sbAdet > 1 ? u"1"_s : QString::number(index + 1); };
    QString xml;
    for (qsizetype n = 0; n < cagri.kartlar.size(); ++n) {
        // n counts within the call and selects the amount, i is the table position and selects the
        // record. The amounts must therefore have an entry for each position, in the same order.
        const qsizetype i = cagri.kartlar[n];
        const TKartKaydi &k = kartKayitlari.at(i);
        // BIRTHDATE is written even without a valid date, as 1899-12-30, whereas VALIDEND is then
        // left out.
        xml += attr(u"<PERSON UID="_s, k.GUID) + attr(u"        TYPE="_s, k.KISITIPI)
            + attr(u"        NAME="_s, k.AD) + attr(u"        DEPART="_s, k.BILETTIPISECENEK)
            + attr(u"        AUTHOR="_s, k.BILETTIPIYETKILI) + attr(u"        IDNO="_s, k.VATNO)
            + attr(u"        EMAIL="_s, k.EMAIL) + attr(u"        PHONE="_s, k.PHONE)
            + attr(u"        SURNAME="_s, k.SOYAD) + attr(u"        CARDNO="_s, k.KARTID)
            + attr(u"        PERSON_TOTAL_AMOUNT="_s, tutarMetni(cagri.kartTutarlari.at(n)))
            + gecerlilik(k.GECERLILIK) + attr(u"        SORTORDER="_s, sira(i))
            + attr(u"        BIRTHDATE="_s,
                tarihMetni(k.DOGUMTARIHI.isValid() ? k.DOGUMTARIHI : QDate(1899, 12, 30)))
            + u"></PERSON>"_s;
    }
    for (qsizetype n = 0; n < cagri.biletler.size(); ++n) {
        const qsizetype i = cagri.biletler[n];
        const TBiletKaydi &b = biletKayitlari.at(i);
        xml += attr(u"<PERSON         UID    ="_s, b.GUID) + attr(u"        TYPE   ="_s, b.KISITIPI)
            + attr(u"        NAME   ="_s, b.AD) + attr(u"        DEPART ="_s, b.BILETTIPISECENEK)
            + attr(u"        AUTHOR ="_s, b.BILETTIPIYETKILI)
            + attr(u"        PERSON_TOTAL_AMOUNT="_s, tutarMetni(cagri.biletTutarlari.at(n)))
            + gecerlilik(b.GECERLILIK) + attr(u"        SORTORDER="_s, sira(i))
            + attr(u"        SURNAME="_s, b.SOYAD) + u"></PERSON>"_s;
    }
    return xml.isEmpty() ? QString() : u"<PEOPLE>"_s + xml + u"</PEOPLE>"_s;
}

QString KisiListesiXml::tutarMetni(double value)
{
    QString text = QString::number(value, 'f', 10);
    const qsizetype point = text.indexOf(u'.');
    qsizetype end = text.size();
    // Zeros are cut only while more than two decimals remain: 12.5 starts as 12.5000000000 and
    // ends as 12.50, and 0.125 keeps its three decimals.
    while (end > point + 3 && text.at(end - 1) == u'0')
        --end;
    text.truncate(end);
    return text;
}

QString KisiListesiXml::deger(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\'':
            out += u"&apos;"_s;
            break;
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'\t':
            out += u"&#9;"_s;
            break;
        case u'\n':
            out += u"&#10;"_s;
            break;
        case u'\r':
            out += u"&#13;"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<char32_t> KisiListesiXml::tasinamayanKarakter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete surrogate pair is one character above U+FFFF, which XML allows, so both
        // halves are skipped. A lone half reaches the range test below, which has a gap from D800
        // to DFFF, and is returned.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        const bool tasinir = u == u'\t' || u == u'\n' || u == u'\r' || (u >= 0x20 && u < 0xD800)
            || (u >= 0xE000 && u <= 0xFFFD);
        if (!tasinir)
            return char32_t(u);
    }
    return std::nullopt;
}

QString KisiListesiXml::karakterMesaji(const QString &alan, char32_t karakter)
{
    // The code is padded to four hex digits, so a character of value 11 shows as U+000B.
    return u"\"%1\" alanında kaydedilemeyen bir karakter var (U+%2). Lütfen bu karakteri silin."_s
        .arg(alan, QString::number(uint(karakter), 16).toUpper().rightJustified(4, u'0'));
}
