#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

// A property of the code under test that does not hold: libFuzzer keeps the input that made
// it fail (abort() counts as a crash) and prints what was expected.
#define FUZZ_CHECK(condition, message)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s\n  %s\n", #condition,                        \
                QString(message).toUtf8().constData());                                            \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Visible quoting of a text in a failure message: control characters as \uXXXX.
inline QString shown(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}
