#pragma once

#include <QString>

// Scrambles a stored connection string: every UTF-16 code unit becomes its complement. The
// routine is its own inverse, so it serves for storing and for reading.
QString InvertText(const QString &text);
