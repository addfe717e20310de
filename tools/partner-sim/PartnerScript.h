#pragma once

#include <QJsonObject>
#include <QString>
#include <mutex>

// The answers the simulator gives, read from a JSON file at every request so that a test can
// change them between two calls. One object per service:
//   "login":         {"answer": "\"token\""}
//   "check":         {"answers": {"<dealID>/<orderCode>": "1"}, "default": "-204"}
//   "redeem":        {"answers": {"<orderCode>": "1"}, "default": "1"}
//   "participation": {"answers": {"<Msisdn><KeyText>": 16}, "default": 6,
//                     "securityCode": "<expected; others get 5>"}
//   "miles":         {"answers": {"<tk>": "text"}, "default": "text"}
//   "sms":           {"answer": "text", "account": {"UserName": "…", "PassWord": "…",
//                     "ChannelCode": "…"}} (a form that is not the gateway's, or another
//                     account than the one named, gets 400 and "ERR: <reason>")
// Each may carry "fault": not-xml, empty, children, soap-fault, non-numeric, missing-result,
// http-500, silent (the request is never answered), oversized or oversized-chunked (an answer
// of 6 MB, with or without its length).
class PartnerScript
{
public:
    explicit PartnerScript(QString path)
        : m_path(std::move(path))
    {
    }

    // The object of one service; empty when the file or the service is missing.
    QJsonObject service(const QString &name) const;

private:
    QString m_path;
    mutable std::mutex m_mutex;
};
