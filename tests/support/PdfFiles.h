#pragma once

#include <QString>

// What the poppler tools read from a PDF the program wrote.
namespace PdfFiles {

// pdftotext -layout of the file; pages are separated by form feeds (empty when the tool fails).
QString text(const QString &path);
// The output of pdfinfo.
QString info(const QString &path);
// The output of pdffonts: one line for each font the file embeds.
QString fonts(const QString &path);

} // namespace PdfFiles
