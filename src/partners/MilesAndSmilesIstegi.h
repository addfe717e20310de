#pragma once

#include <QString>

class HttpClient;

// The park operator's airline-miles API: a code beginning with "TK" is sent to it and the
// text of its answer is shown to the cashier, whatever it says.
class MilesAndSmilesIstegi
{
public:
    // host is the API's base address, e.g. "https://api.example" (no path).
    MilesAndSmilesIstegi(HttpClient &http, const QString &host);

    // The text to show: the answer's text between its first ">" and the first "</" after
    // it, or on a failure "Error", CR LF, the kind of failure, CR LF, its text.
    QString istek(const QString &code);

    static QString gosterilecekMetin(const QString &body);
    static QString hataMetni(const QString &errorClass, const QString &errorText);

private:
    HttpClient &m_http;
    QString m_host;
};
