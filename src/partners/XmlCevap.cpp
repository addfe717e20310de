/*
 * Unwraps a service's XML answer to its single text in one forward pass, turning blank, malformed
 * or nested input into a NeskError before a value is returned.
 */
#include "partners/XmlCevap.h"

#include "data/NeskError.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

QString XmlCevap::deger(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        throw NeskError(u"Servisten boş cevap geldi."_s);
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement())
        throw NeskError(u"Servis cevabı okunamadı (XML değil): %1"_s.arg(xml.errorString()));
    // With ErrorOnUnexpectedElement a child element raises an error instead of having its text
    // merged in, so the next check can tell wrong structure from broken XML.
    const QString value = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml.hasError()) {
        if (xml.error() == QXmlStreamReader::UnexpectedElementError)
            throw NeskError(u"Servis cevabı okunamadı: <%1> tek bir metin yerine alt öğeler "
                            "içeriyor."_s.arg(xml.name().toString()));
        throw NeskError(u"Servis cevabı okunamadı (XML değil): %1"_s.arg(xml.errorString()));
    }
    // Whatever follows the document element must still be well-formed.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        throw NeskError(u"Servis cevabı okunamadı (XML değil): %1"_s.arg(xml.errorString()));
    return value;
}
