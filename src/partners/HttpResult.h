#pragma once

#include <QByteArray>
#include <QString>

// What one HTTP request brought back. A request that failed (no connection, time-out, TLS,
// an HTTP error status) has ok false and names the kind of failure in errorClass; the body of
// an error answer is kept, since a SOAP fault travels in one.
struct HttpResult
{
    bool ok = false;
    int status = 0;
    QByteArray body;
    QString errorClass;
    QString errorText;

    QString text() const { return QString::fromUtf8(body); }
};
