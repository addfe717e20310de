#pragma once

#include "partners/HttpResult.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

// A synchronous HTTP client for the partner services. Each request waits in a local event
// loop that keeps the windows painting but holds the person's input back, so nothing else
// starts while a partner is asked. TLS 1.2 or later with the server's certificate verified;
// an installation may trust further certificate authorities from a PEM file. No error text
// holds a request address's user info or query; an answer above MaxAnswerBytes is an error.
class HttpClient
{
public:
    using Items = QList<QPair<QString, QString>>;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static constexpr int DefaultTimeoutMs = 60000;
    // No partner answer comes near this; one that reaches it is refused before it fills the
    // memory.
    static constexpr qint64 MaxAnswerBytes = 4 * 1024 * 1024;

    explicit HttpClient(int timeoutMs = DefaultTimeoutMs);

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

    // Trusts the certificates of a PEM file besides the system's. Throws NeskError naming the
    // file when it cannot be read or holds no certificate.
    void addCaCertificates(const QString &pemPath);

    // GET with the query items appended URL-encoded, in the order given.
    HttpResult get(const QUrl &url, const Items &query = {}, const Headers &headers = {});
    // POST of the items as an application/x-www-form-urlencoded body, in the order given.
    HttpResult postForm(const QUrl &url, const Items &form, const Headers &headers = {});
    // POST of a body as it stands.
    HttpResult post(const QUrl &url, const QByteArray &body, const Headers &headers);

    // "a=1&b=2" with every name and value percent-encoded (blanks as %20).
    static QByteArray encodeItems(const Items &items);
    // The address as errors may show it: without user info, query and fragment, since the
    // partners' account names and passwords travel there.
    static QString shownAddress(const QUrl &url);

private:
    HttpResult send(
        const QByteArray &verb, const QUrl &url, const QByteArray &body, const Headers &headers);

    QNetworkAccessManager m_manager;
    QList<QSslCertificate> m_extraCa;
    int m_timeoutMs;
    bool m_busy = false;
};
