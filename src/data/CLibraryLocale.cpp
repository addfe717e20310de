/*
 * Tries C.UTF-8 first and falls back to plain C where the system lacks it.
 */
#include "data/CLibraryLocale.h"

#include <clocale>

void useNeutralCLibraryLocale()
{
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        std::setlocale(LC_ALL, "C");
}
