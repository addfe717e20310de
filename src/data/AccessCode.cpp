/*
 * Turns an unlock code into a salted PBKDF2 text and checks a typed code against such a text.
 * matches() repeats the derivation with the salt and round count read from the stored text.
 */
#include "data/AccessCode.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// Applies to new hashes only; stored ones carry their own count, so changing it leaves them valid.
constexpr int iterations = 120000;

QByteArray derive(const QString &code, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt,
                                              rounds, 32);
}

} // namespace

QString AccessCode::hash(const QString &code)
{
    QByteArray salt(16, Qt::Uninitialized);
    // A fresh salt makes two hashes of the same code differ, so a code can be checked only through
    // matches(), not by comparing texts.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return u"pbkdf2-sha256$%1$%2$%3"_s.arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(derive(code, salt, iterations).toHex()));
}

bool AccessCode::matches(const QString &code, const QString &storedHash)
{
    const QStringList parts = storedHash.trimmed().split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256"_s)
        return false;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    if (!ok || rounds < 1)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // The loop below indexes both arrays up to expected.size(), so that must equal the 32 bytes
    // derive() gives.
    if (salt.isEmpty() || expected.size() != 32)
        return false;
    const QByteArray actual = derive(code, salt, rounds);
    // Compare without an early exit.
    unsigned char diff = 0;
    for (int i = 0; i < expected.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}
