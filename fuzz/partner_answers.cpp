// The partners' answers: the deal site's one-text XML and the mobile operator's SOAP envelope.
// Any body is either read or refused with NeskError; a body built around a text or a number
// reads back as that text or number; a SOAP fault is always reported as one.
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "data/NeskError.h"
#include "partners/AvantajSoap.h"
#include "partners/XmlCevap.h"

#include <optional>

namespace {

// The result type follows from the callable. NeskError is the one refusal accepted; another
// exception passes through and ends the run as a failure.
template<typename Read>
auto refusedOrRead(Read read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const NeskError &) {
        return std::nullopt;
    }
}

// Tells whether XML 1.0 can hold the text, judging whole characters rather than UTF-16 units.
bool xmlCarries(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A proper pair is one character and both units are passed over, as D83D DE00 for U+1F600.
        // A lone surrogate falls to the range test below, which leaves out D800 to DFFF.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!(u == u'\t' || u == u'\n' || u == u'\r' || (u >= 0x20 && u < 0xD800)
                || (u >= 0xE000 && u <= 0xFFFD)))
            return false;
    }
    return true;
}

QString escaped(const QString &text)
{
    // An XML parser turns a literal CR or CRLF into LF, so CR goes out as a character reference.
    // It is replaced after the escaping, which would otherwise escape the reference's own
    // ampersand.
    return text.toHtmlEscaped().replace(u'\r', QStringLiteral("&#13;"));
}

// inner goes in as markup, so texts inside it must be escaped by the caller.
QByteArray envelopeAround(const QString &inner)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>")
        + inner + QStringLiteral("</soap:Body></soap:Envelope>"))
        .toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(bytes), qsizetype(size));
    // The answers are dropped: for raw bytes the only demand is that nothing but NeskError is
    // thrown.
    refusedOrRead([&] { return XmlCevap::deger(body); });
    refusedOrRead([&] { return AvantajSoap::result(body); });

    FuzzedDataProvider data(bytes, size);
    const QString text = consumeText(data);
    const int number = data.ConsumeIntegral<int>();
    const QString blanks = QString(data.ConsumeIntegralInRange<int>(0, 3), u' ');
    // Such a text would make the bodies below malformed, and refusing them would be correct.
    if (!xmlCarries(text))
        return 0;

    const QByteArray answer = (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                              "<string xmlns=\"http://tempuri.org/\">")
        + escaped(text) + QStringLiteral("</string>"))
                                  .toUtf8();
    const std::optional<QString> value = refusedOrRead([&] { return XmlCevap::deger(answer); });
    // A refusal is an empty optional and never equals the text, not even an empty text.
    FUZZ_CHECK(value == text,
        QStringLiteral("%1 read from %2 as %3")
            .arg(shown(text), shown(QString::fromUtf8(answer)),
                value ? shown(*value) : QStringLiteral("a refusal")));

    // The first arg fills both %1 places, so the number has the same 0 to 3 blanks on each side;
    // with one blank, " 7 " must read as 7.
    const QByteArray soap = envelopeAround(
        QStringLiteral("<CheckParticipationResponse xmlns=\"http://tempuri.org/\">"
                       "<CheckParticipationResult>%1%2%1</CheckParticipationResult>"
                       "</CheckParticipationResponse>")
            .arg(blanks)
            .arg(number));
    const std::optional<int> result = refusedOrRead([&] { return AvantajSoap::result(soap); });
    FUZZ_CHECK(result == number, QString::fromUtf8(soap));

    const QByteArray fault = envelopeAround(
        QStringLiteral("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>%1"
                       "</faultstring></soap:Fault>")
            .arg(escaped(text)));
    // Stays false when result returns normally and when the error lacks the fault's text. An empty
    // text is contained in any string, so there the throw alone is tested.
    bool refused = false;
    try {
        AvantajSoap::result(fault);
    } catch (const NeskError &e) {
        refused = e.text().contains(text);
    }
    FUZZ_CHECK(
        refused, QStringLiteral("the fault %1 was not reported with its text").arg(shown(text)));
    return 0;
}
