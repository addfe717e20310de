/*
 * XOR with 0xFFFF turns "A" (0x0041) into 0xFFBE and back.
 */
#include "data/InvertText.h"

QString InvertText(const QString &text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(char16_t(text[i].unicode() ^ 0xFFFF));
    return result;
}
