#include "report/ReportFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#if __has_include(<fontconfig/fontconfig.h>) && defined(NESK_REPORT_FONT_DIR)
#include <fontconfig/fontconfig.h>

using namespace Qt::StringLiterals;

namespace {

struct Face
{
    QString templateName;
    QString liberationName;
};

const Face faces[] = {
    {u"Arial"_s, u"Liberation Sans"_s},
    {u"Times New Roman"_s, u"Liberation Serif"_s},
    {u"Courier New"_s, u"Liberation Mono"_s},
};

QString pattern(const QString &element, const QString &value)
{
    return u"<pattern><patelt name=\"%1\"><string>%2</string></patelt></pattern>"_s.arg(
        element, value.toHtmlEscaped());
}

// Only the files of the chosen folder carry these families (a font accepted by its file is
// never rejected by its family); a real Arial or an older Liberation elsewhere on the machine
// is not listed, so neither can be picked by name.
QString rules(const QDir &fontDir)
{
    QString accepted;
    for (const QFileInfo &file : fontDir.entryInfoList({u"*.ttf"_s}, QDir::Files))
        accepted += pattern(u"file"_s, file.absoluteFilePath());
    QString rejected;
    QString mapped;
    for (const Face &face : faces) {
        rejected
            += pattern(u"family"_s, face.templateName) + pattern(u"family"_s, face.liberationName);
        mapped += u"<match target=\"pattern\"><test name=\"family\"><string>%1</string></test>"
                  "<edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>%2</string>"
                  "</edit></match>"_s.arg(face.templateName, face.liberationName);
    }
    return u"<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
           "<fontconfig><dir>%1</dir><selectfont><acceptfont>%2</acceptfont>"
           "<rejectfont>%3</rejectfont></selectfont>%4</fontconfig>"_s.arg(
               fontDir.absolutePath().toHtmlEscaped(), accepted, rejected, mapped);
}

} // namespace

void useReportFonts()
{
    const QString fontDir = QStringLiteral(NESK_REPORT_FONT_DIR);
    if (!QFileInfo::exists(fontDir + u"/LiberationSans-Regular.ttf"_s))
        return;
    // The machine's (or FONTCONFIG_FILE's) configuration first, then ours on top, before any
    // font is listed: what selectfont rejects is decided while the font set is built.
    FcConfig *config = FcInitLoadConfig();
    if (!config)
        return;
    const QByteArray text = rules(QDir(fontDir)).toUtf8();
    if (FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8 *>(text.constData()), FcTrue)
        && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    FcConfigDestroy(config);
}

#else

void useReportFonts() { }

#endif
