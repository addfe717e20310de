/*
 * Builds the CheckParticipation request, posts it through HttpClient and turns the answer into a
 * number or a NeskError. CheckParticipation() joins the steps: envelope() writes the XML, and a
 * successful answer goes to result(), while a failed one is searched for a SOAP fault before the
 * transport error is reported. Both paths parse the body with readAnswer(), which itself raises
 * nothing and leaves the judgement to its caller.
 */
#include "partners/AvantajSoap.h"

#include "data/NeskError.h"
#include "partners/HttpClient.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString SoapEnvelopeNs = u"http://schemas.xmlsoap.org/soap/envelope/"_s;

// An unset member means the element did not occur, which differs from one that occurred with empty
// text.
struct SoapAnswer
{
    std::optional<QString> fault;
    std::optional<QString> result;
};

// Reads the Body of an envelope: the fault string of a fault, or the text of
// CheckParticipationResult wherever the response wrapper puts it.
SoapAnswer readAnswer(const QByteArray &body, QString *xmlError)
{
    SoapAnswer answer;
    QXmlStreamReader xml(body);
    bool inFault = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.namespaceUri() == SoapEnvelopeNs && xml.name() == u"Fault"_s) {
            inFault = true;
            // Set as soon as the Fault element opens, so a fault without a faultstring still
            // counts as one, with empty text.
            answer.fault = QString();
        } else if (inFault && xml.name() == u"faultstring"_s) {
            // IncludeChildElements gathers the text of nested elements; the default mode would
            // turn such a child into a parse error.
            answer.fault = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == u"CheckParticipationResult"_s) {
            answer.result = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // What was read before the error stays in the answer, so a fault survives a damaged end of the
    // document.
    if (xml.hasError())
        *xmlError = xml.errorString();
    return answer;
}

} // namespace

AvantajSoap::AvantajSoap(HttpClient &http, const QString &serviceNamespace)
    : m_http(http)
    , m_namespace(serviceNamespace)
{
}

QByteArray AvantajSoap::envelope(const QString &serviceNamespace, const QString &securityCode,
    const QString &msisdn, const QString &keyText, const QString &confirmSale)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // No element is open yet, so these three declarations land on the Envelope element that
    // follows.
    xml.writeNamespace(SoapEnvelopeNs, u"soap"_s);
    xml.writeNamespace(u"http://www.w3.org/2001/XMLSchema-instance"_s, u"xsi"_s);
    xml.writeNamespace(u"http://www.w3.org/2001/XMLSchema"_s, u"xsd"_s);
    xml.writeStartElement(SoapEnvelopeNs, u"Envelope"_s);
    xml.writeStartElement(SoapEnvelopeNs, u"Body"_s);
    // The start tag of Body is still open and takes this declaration. Body keeps its soap prefix,
    // while CheckParticipation and its children inherit the default namespace and are written
    // without one.
    xml.writeDefaultNamespace(serviceNamespace);
    xml.writeStartElement(serviceNamespace, u"CheckParticipation"_s);
    xml.writeTextElement(serviceNamespace, u"SecurityCode"_s, securityCode);
    xml.writeTextElement(serviceNamespace, u"Msisdn"_s, msisdn);
    xml.writeTextElement(serviceNamespace, u"KeyText"_s, keyText);
    xml.writeTextElement(serviceNamespace, u"ConfirmSale"_s, confirmSale);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

int AvantajSoap::result(const QByteArray &body)
{
    QString xmlError;
    const SoapAnswer answer = readAnswer(body, &xmlError);
    // The fault is tested before the XML error because the service's own message tells more than a
    // parser's.
    if (answer.fault)
        throw NeskError(u"Kampanya servisi hata döndü: %1"_s.arg(*answer.fault));
    if (!xmlError.isEmpty())
        throw NeskError(u"Kampanya servisinin cevabı okunamadı (XML değil): %1"_s.arg(xmlError));
    if (!answer.result)
        throw NeskError(u"Kampanya servisinin cevabında CheckParticipationResult yok."_s);
    bool ok = false;
    // Blanks and line breaks around the number are accepted, but an empty text, "12.0" or a number
    // beyond the int range raises.
    const int number = answer.result->trimmed().toInt(&ok);
    if (!ok)
        throw NeskError(
            u"Kampanya servisinin sonucu bir tamsayı değil: '%1'"_s.arg(*answer.result));
    return number;
}

int AvantajSoap::CheckParticipation(const QString &endpoint, const QString &securityCode,
    const QString &msisdn, const QString &keyText, const QString &confirmSale)
{
    // The value goes out in double quotes, as SOAP 1.1 writes it. The namespace and the operation
    // name are joined without a separator, so a "/" between them has to be the end of the
    // namespace.
    const QByteArray action = '"' + (m_namespace + u"CheckParticipation"_s).toUtf8() + '"';
    const HttpResult answer = m_http.post(QUrl(endpoint),
        envelope(m_namespace, securityCode, msisdn, keyText, confirmSale),
        {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", action}});
    if (!answer.ok) {
        // A fault comes with an HTTP error status; its text says more than the status.
        QString ignored;
        // The body may be empty or an HTML page, so its parse error is dropped and the transport
        // error below is raised instead.
        const SoapAnswer fault = readAnswer(answer.body, &ignored);
        if (fault.fault)
            throw NeskError(u"Kampanya servisi hata döndü: %1"_s.arg(*fault.fault));
        throw NeskError(u"Bağlantı Kurulamadı. Hata: "_s + answer.errorText);
    }
    return result(answer.body);
}
