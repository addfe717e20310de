#pragma once

#include <QString>

// The run mode, fixed for the process by the executable's name.
struct RunMode
{
    bool KioskMode = false;       // "NeskKiosk" anywhere in the full path
    bool ErpTransferMode = false; // "OrvToNetsis" anywhere in the full path
    bool FNeskTest = false;       // file name exactly "NeskTest" or "NeskKioskTest" (+ ".exe")

    static RunMode fromExecutablePath(const QString &path);
};
