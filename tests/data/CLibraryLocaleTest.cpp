#include "data/CLibraryLocale.h"

#include <QString>

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <strings.h>

namespace {

// What the C libraries see after Qt took the Turkish locale from the environment (the
// booth's), and after the program put them back on the neutral one.
struct CLibrary
{
    std::string number; // printf("%g", 0.7), as libxlsxwriter writes a margin
    bool caseInsensitiveMatch; // strcasecmp("DRIVER", "driver"), as unixODBC reads its keys
    int upperI;
};

CLibrary probe()
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", 0.7);
    return {text, strcasecmp("DRIVER", "driver") == 0, std::toupper('i')};
}

TEST(CLibraryLocale, NumbersAndLetterCaseLeaveTheTurkishLocaleBehind)
{
    ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr)
        << "the Turkish locale is missing; scripts/test generates it";
    const CLibrary turkish = probe();
    EXPECT_EQ(turkish.number, "0,7") << "the fault this guards against";
    EXPECT_FALSE(turkish.caseInsensitiveMatch) << "the fault this guards against";

    useNeutralCLibraryLocale();
    const CLibrary neutral = probe();
    EXPECT_EQ(neutral.number, "0.7");
    EXPECT_TRUE(neutral.caseInsensitiveMatch);
    EXPECT_EQ(neutral.upperI, 'I');
    // Multibyte text stays UTF-8 for the C libraries.
    EXPECT_EQ(QString::fromLocal8Bit(std::setlocale(LC_CTYPE, nullptr)), QStringLiteral("C.UTF-8"));
}

} // namespace
