#pragma once

// Qt's application object sets the whole C locale from the environment, and the C libraries the
// program calls follow it: under tr_TR libxlsxwriter writes "0,7" into a sheet's XML, unixODBC
// matches "DRIVER" with "Driver" through a case mapping in which "i" and "I" are no pair, and
// libpq reports a lost connection in words the program does not look for. Called once the
// application object exists, this puts the C libraries back on the neutral locale (UTF-8 kept).
// What the person sees is unchanged: QLocale reads the environment itself. A driver that takes
// the environment's locale again while it connects (psqlODBC does) is undone by Connection.
void useNeutralCLibraryLocale();
