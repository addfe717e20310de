/*
 * Maps the numeric guest type to a display text or a data code, and the guest origin to its
 * display text.
 */
#include "booth/KisiTipi.h"

using namespace Qt::StringLiterals;

QString KisiTipi::aciklama(int kod)
{
    switch (kod) {
    case Yetiskin:
        return u"Yetişkin"_s;
    case Cocuk:
        return u"Çocuk"_s;
    case Bebek:
        return u"Bebek"_s;
    case Engelli:
        return u"Engelli/Yaşlı"_s;
    case Rehber:
        return u"Rehber"_s;
    }
    // A kod outside the enum, such as 5, ends here as a null string, not an error.
    return {};
}

QString KisiTipi::kodMetni(int kod)
{
    switch (kod) {
    case Yetiskin:
        return u"ADULT"_s;
    case Cocuk:
        return u"CHILD"_s;
    case Bebek:
        return u"BABY"_s;
    case Engelli:
        return u"DISABLED"_s;
    case Rehber:
        return u"GUIDE"_s;
    }
    return {};
}

QString KisiTipi::misafirAciklama(int misafirTipi)
{
    return misafirTipi != 0 ? u"Yerli"_s : u"Yabancı"_s;
}
