#pragma once

#include <QString>
#include <fuzzer/FuzzedDataProvider.h>

// A text taken from the fuzzer's bytes: UTF-8 most of the time, else raw UTF-16 code units, so
// that lone surrogates and control characters are tried as well as the common letters.
inline QString consumeText(FuzzedDataProvider &data, size_t maxLength = 64)
{
    const bool units = data.ConsumeIntegralInRange<int>(0, 3) == 0;
    const std::string bytes = data.ConsumeRandomLengthString(maxLength);
    if (!units)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(uchar(bytes[i]) | uchar(bytes[i + 1]) << 8));
    return text;
}
