#pragma once

#include <QByteArray>
#include <QString>

class HttpClient;

// The mobile operator's campaign service (port type AvantajSoap of the service "Avantaj"):
// SOAP 1.1, document/literal wrapped, UTF-8. Only CheckParticipation is called.
class AvantajSoap
{
public:
    AvantajSoap(HttpClient &http, const QString &serviceNamespace);

    // The result number. A transport failure, a SOAP fault or an answer without a whole
    // number as CheckParticipationResult raises NeskError with a text for the person.
    int CheckParticipation(const QString &endpoint, const QString &securityCode,
        const QString &msisdn, const QString &keyText, const QString &confirmSale);

    static QByteArray envelope(const QString &serviceNamespace, const QString &securityCode,
        const QString &msisdn, const QString &keyText, const QString &confirmSale);
    // The result of an answer body; raises as above.
    static int result(const QByteArray &body);

private:
    HttpClient &m_http;
    QString m_namespace;
};
