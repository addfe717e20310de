#pragma once

#include "admin/SmsAyarlari.h"
#include "partners/HttpClient.h"

#include <QString>
#include <optional>

class Prompt;

// "SMS Gönder": the card-delivery notice to a guest's mobile number, as a form POST to the
// gateway. The gateway's answer is shown as it comes; a failed request is told with its cause
// and never as sent. No message shows the account: the address is shown without its user
// info and query, and the password travels only in the form body.
class SmsGonderimi
{
public:
    static const QString Yol; // "/xml/process.aspx"

    explicit SmsGonderimi(Prompt &prompt)
        : m_prompt(prompt)
    {
    }

    // "Sayin <ad>; YES Cardiniz Teslim Edildi. Iyi Gunlerde Kullaniniz"
    static QString mesaj(const QString &ad);
    // The form fields in the order the gateway reads them.
    static HttpClient::Items form(
        const SmsAyarlari &a, const QString &mesaj, const QString &numara);
    // The gateway's address for the request; invalid when the setting is not an http(s) address.
    static QUrl adres(const SmsAyarlari &a);

    // Sends the notice to the number, greeting the guest by name. Returns the line for the
    // result list (the answer's body on one line), nullopt when nothing was sent: an empty
    // number, a missing setting. A failed request shows "Bağlantı Kurulamadı. Hata: " with
    // the cause; its body, if any, is still returned.
    std::optional<QString> gonder(const SmsAyarlari &a, const QString &ad, const QString &cepTel);

private:
    Prompt &m_prompt;
};
