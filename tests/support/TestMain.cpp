#include "app/LocalTimeZone.h"
#include "app/ui/NeskApplication.h"
#include "data/CLibraryLocale.h"
#include "report/ReportFonts.h"

#include <QLocale>
#include <gtest/gtest.h>

// Every test binary runs with a QApplication on the offscreen platform and the park's
// Turkish locale, so that display formats and dates read as they do at the booth. They see only
// the project's fonts, so that what is drawn never depends on the fonts of the machine; the
// programs they start inherit that.
int main(int argc, char **argv)
{
    pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("FONTCONFIG_FILE", NESK_TEST_FONTCONFIG);
    useReportFonts();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    NeskApplication app(argc, argv);
    useNeutralCLibraryLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
