#pragma once

#include <QString>

// The program's version as four decimal numbers (major.minor.release.build).
QString AppVersion();
