#pragma once

#include <QString>

// The code that unlocks the connection dialog. Only a salted, slow hash of it is kept
// ("pbkdf2-sha256$iterations$salt$hash", hex), never the code itself.
class AccessCode
{
public:
    static QString hash(const QString &code);
    // False for an empty or malformed stored hash: without a stored hash nothing unlocks.
    static bool matches(const QString &code, const QString &storedHash);
};
