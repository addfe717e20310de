#pragma once

#include "booth/YazarKasaCevap.h"

#include <QByteArray>
#include <QString>
#include <variant>

// One answer line of the register service (docs/fiscal-register-protocol.md): a JSON object
// with the request's id, the register's code Kod, the flag Basarili and the text Mesaj; the
// fields beyond those are handed on. A line that is no such answer is a failure of the link,
// not a refusal of the register.
class YazarKasaSatiri
{
public:
    // The answer to the request numbered `id`, or why the line is none (for the log).
    static std::variant<YazarKasaCevap, QString> oku(const QByteArray &line, qint64 id);
};
