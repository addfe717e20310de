/*
 * Sends partner requests one at a time and waits for each answer. get(), postForm() and post()
 * only prepare the address, body and headers; send() does the exchange, with m_busy guarding
 * against a second one during the wait. The time limit and the size limit both work by aborting
 * the reply, which ends the wait like a normal finish, and flags record which of them struck.
 * Network failures come back in HttpResult, while an overlapping request or an unusable
 * certificate file raises NeskError.
 */
#include "partners/HttpClient.h"

#include "data/NeskError.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QString errorClassOf(QNetworkReply::NetworkError error, bool timedOut)
{
    // Asked first because a reply aborted by the timer only reports a cancelled operation, which
    // would end as "ConnectionError" below.
    if (timedOut)
        return u"TimeoutError"_s;
    if (error == QNetworkReply::SslHandshakeFailedError)
        return u"TlsError"_s;
    if (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownServerError)
        return u"HttpError"_s;
    if (error >= QNetworkReply::ProxyConnectionRefusedError
        && error <= QNetworkReply::UnknownProxyError)
        return u"ProxyError"_s;
    if (error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure
        || error == QNetworkReply::ProtocolInvalidOperationError)
        return u"ProtocolError"_s;
    return u"ConnectionError"_s;
}

// Qt's error texts may repeat the address (and a redirect's target) in full.
QString withoutAddresses(QString text, const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        // Whole addresses go first, in each spelling Qt may use; once a query had been cut out,
        // the whole address would no longer match.
        for (const QString &whole :
            {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
            if (!whole.isEmpty())
                text.replace(whole, HttpClient::shownAddress(url));
        // Catches queries and user info quoted on their own. The emptiness test matters, since
        // replacing an empty string would insert the mark between all characters.
        for (const QString &secret : {url.query(QUrl::FullyEncoded), url.query(QUrl::PrettyDecoded),
                 url.userInfo(QUrl::FullyEncoded), url.userInfo(QUrl::PrettyDecoded)})
            if (!secret.isEmpty())
                text.replace(secret, u"…"_s);
    }
    return text;
}

} // namespace

QString HttpClient::shownAddress(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

HttpClient::HttpClient(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

void HttpClient::addCaCertificates(const QString &pemPath)
{
    QFile file(pemPath);
    if (!file.open(QIODevice::ReadOnly))
        throw NeskError(u"Sertifika dosyası okunamadı: %1 (%2)"_s.arg(pemPath, file.errorString()));
    const QList<QSslCertificate> certificates
        = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty())
        throw NeskError(u"Sertifika dosyasında sertifika yok: %1"_s.arg(pemPath));
    // Adds to earlier files' certificates and takes effect from the next request, as send() builds
    // its TLS settings anew each time.
    m_extraCa << certificates;
}

QByteArray HttpClient::encodeItems(const Items &items)
{
    QByteArray encoded;
    for (const auto &[name, value] : items) {
        if (!encoded.isEmpty())
            encoded += '&';
        // A "&" or "=" inside a name or value is encoded too, so the separators stay unambiguous:
        // a = "x&y" and b = "1 2" give "a=x%26y&b=1%202".
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

HttpResult HttpClient::get(const QUrl &url, const Items &query, const Headers &headers)
{
    QUrl target = url;
    if (!query.isEmpty()) {
        const QByteArray existing = url.query(QUrl::FullyEncoded).toLatin1();
        const QByteArray added = encodeItems(query);
        // The address keeps its own query in front: "v=1" plus the item tk = "TK5" gives
        // "v=1&tk=TK5". Both parts are already encoded, which is what StrictMode expects.
        target.setQuery(QString::fromLatin1(existing.isEmpty() ? added : existing + '&' + added),
            QUrl::StrictMode);
    }
    return send("GET", target, {}, headers);
}

HttpResult HttpClient::postForm(const QUrl &url, const Items &form, const Headers &headers)
{
    Headers all = headers;
    // Appended last, and setRawHeader() replaces a header of the same name, so this type wins over
    // one from the caller.
    all.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    return send("POST", url, encodeItems(form), all);
}

HttpResult HttpClient::post(const QUrl &url, const QByteArray &body, const Headers &headers)
{
    return send("POST", url, body, headers);
}

HttpResult HttpClient::send(
    const QByteArray &verb, const QUrl &url, const QByteArray &body, const Headers &headers)
{
    HttpResult result;
    // A bad address is reported as a result, not raised, and before m_busy is touched.
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != u"http"_s && url.scheme() != u"https"_s)) {
        result.errorClass = u"AddressError"_s;
        result.errorText = u"Geçersiz adres: '%1'"_s.arg(shownAddress(url));
        return result;
    }
    // A second request from a timer or a repaint while one waits would nest event loops.
    if (m_busy)
        throw NeskError(u"Önceki web servis isteği henüz bitmedi."_s);
    m_busy = true;
    // Clears the flag on each way out, an exception included; otherwise one failure would block
    // later requests.
    const auto idle = qScopeGuard([this] { m_busy = false; });

    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_extraCa.isEmpty())
        tls.addCaCertificates(m_extraCa);
    request.setSslConfiguration(tls);

    QNetworkReply *reply = m_manager.sendCustomRequest(request, verb, body);
    // Deleted later rather than at once, because Qt may still have events pending for the reply.
    const auto release = qScopeGuard([reply] { reply->deleteLater(); });

    // The loop is also the context object of the connections below, so they end with this call and
    // cannot reach its local variables afterwards.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Progress signals are throttled and may come only after the whole answer: the size is
    // checked on the announced length and on every piece as it arrives.
    const auto refuseIfTooLarge = [&](qint64 size) {
        // The limit itself is refused: 4194303 bytes pass, 4194304 do not. The flag keeps abort()
        // from being called again by signals that follow.
        if (!tooLarge && size >= MaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        // An answer without a Content-Length counts as 0 here and is caught by the readyRead
        // check.
        refuseIfTooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop,
        [&] { refuseIfTooLarge(reply->bytesAvailable()); });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // The limit covers the whole exchange, redirects included, so a slow but steady answer is cut
    // off too.
    timer.start(m_timeoutMs);
    // A reply that is already finished has sent its signal, and the loop would wait for it in
    // vain.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // Checks what arrived with the finish. An aborted reply is closed and cannot be read, hence
    // isOpen().
    if (reply->isOpen())
        refuseIfTooLarge(reply->bytesAvailable());

    // Stays 0 when no HTTP answer came.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen() && !tooLarge)
        result.body = reply->readAll();
    // Our own aborts are told apart before Qt's error is looked at, since Qt reports both as a
    // cancelled operation.
    if (timedOut) {
        result.errorClass = errorClassOf(reply->error(), true);
        result.errorText = u"%1 ms içinde cevap gelmedi: %2"_s.arg(m_timeoutMs).arg(url.host());
    } else if (tooLarge) {
        result.errorClass = u"SizeError"_s;
        result.errorText = u"Cevap %1 baytı aşıyor: %2"_s.arg(MaxAnswerBytes).arg(url.host());
    } else if (result.status >= 400) {
        // Qt's own text for this repeats the whole address, account values included.
        result.errorClass = u"HttpError"_s;
        result.errorText
            = u"HTTP %1 %2"_s.arg(result.status)
                  .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        result.errorClass = errorClassOf(reply->error(), false);
        result.errorText = withoutAddresses(reply->errorString(),
            {url, reply->url(),
                reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl()});
    } else {
        result.ok = true;
    }
    return result;
}
