/*
 * Looks for the first character a field does not take and words the message for it; denetle()
 * throws that message for callers that want an exception.
 */
#include "data/MetinGirdisi.h"

#include "data/NeskError.h"

using namespace Qt::StringLiterals;

namespace MetinGirdisi {

std::optional<QString> uygunsuzKarakter(
    const QString &alan, const QString &metin, bool sekmeOlabilir)
{
    for (qsizetype i = 0; i < metin.size(); ++i) {
        const QChar c = metin[i];
        // A complete surrogate pair is one valid character, so both halves are skipped; a lone
        // half is caught below.
        if (c.isHighSurrogate() && i + 1 < metin.size() && metin[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // A byte-order mark is no text either, and the driver drops it at the start of a value.
        const bool uygunsuz = c.isSurrogate() || c == QChar::ByteOrderMark
            || (c.category() == QChar::Other_Control && !(sekmeOlabilir && c == u'\t'));
        // The position counts UTF-16 units from 1: a line feed after "ab" is reported as 3 and
        // U+000A.
        if (uygunsuz)
            return u"\"%1\" alanında yazılamayan bir karakter var (%2. karakter, U+%3); "
                   "lütfen metni yeniden yazın."_s.arg(alan, QString::number(i + 1),
                       QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    return std::nullopt;
}

void denetle(const QString &alan, const QString &metin, bool sekmeOlabilir)
{
    if (const auto mesaj = uygunsuzKarakter(alan, metin, sekmeOlabilir))
        throw NeskError(*mesaj);
}

} // namespace MetinGirdisi
