#pragma once

#include "app/RunMode.h"

#include <QStringList>

// What the program answers to --help under each of its names. The name chooses the run mode,
// so each name explains its own use; asking never needs a display, a database or a login.
class KomutYardimi
{
public:
    // True when an argument after the program name is --help or -h.
    static bool istendi(const QStringList &arguments);

    static QString metin(const RunMode &mode);
};
