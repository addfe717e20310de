/*
 * Runs the poppler command-line tools on a PDF and returns their standard output as text.
 */
#include "support/PdfFiles.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot start, takes over 30 seconds or exits non-zero gives an empty string.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

namespace PdfFiles {

QString text(const QString &path)
{
    return run(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
}

QString info(const QString &path)
{
    return run(u"pdfinfo"_s, {path});
}

QString fonts(const QString &path)
{
    return run(u"pdffonts"_s, {path});
}

} // namespace PdfFiles
