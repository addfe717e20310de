#include "booth/KartOkuyucu.h"

#include <algorithm>
#include <cstring>

namespace {

// The reader's numbers are short; a text without a terminator this far in is garbage.
constexpr std::size_t AzamiTarama = 1024;

} // namespace

QString KartOkuyucu::kartNumarasi(const char *metin)
{
    if (metin == nullptr)
        return {};
    const std::size_t uzunluk = strnlen(metin, AzamiTarama);
    if (uzunluk == AzamiTarama)
        return {};
    const QString numara = QString::fromLocal8Bit(metin, qsizetype(uzunluk)).trimmed();
    if (numara.size() > AzamiUzunluk
        || !std::all_of(numara.begin(), numara.end(), [](QChar c) { return c.isPrint(); }))
        return {};
    return numara;
}
