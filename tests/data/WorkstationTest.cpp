/*
 * Checks how a hardware address is brought into the form of six upper-case pairs, and that this
 * machine reports a usable address and name.
 */
#include "data/Workstation.h"

#include <QRegularExpression>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Workstation, MacAddressFillsTheTemplateInPairs)
{
    // Separators are dropped, missing digits are filled with zeros and surplus ones are cut:
    // 12:34:56 gains three 00 pairs, and an eight-byte address keeps its first six.
    const struct
    {
        QString hardware;
        QString expected;
    } cases[] = {
        {u"aa:bb:cc:dd:ee:0f"_s, u"AA-BB-CC-DD-EE-0F"_s},
        {u"00163E5D7A01"_s, u"00-16-3E-5D-7A-01"_s},
        {u"12:34:56"_s, u"12-34-56-00-00-00"_s},
        {QString(), u"00-00-00-00-00-00"_s},
        {u"01:23:45:67:89:ab:cd:ef"_s, u"01-23-45-67-89-AB"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatMacAddress(c.hardware), c.expected) << c.hardware.toStdString();
    static const QRegularExpression shape(u"^[0-9A-F]{2}(-[0-9A-F]{2}){5}$"_s);
    EXPECT_TRUE(shape.match(GetMacAddress()).hasMatch()) << GetMacAddress().toStdString();
    EXPECT_FALSE(GetWorkstationName().isEmpty());
}

#ifndef Q_OS_WIN
TEST(Workstation, NameIsTheHostNameOutsideWindows)
{
    // The zeroed buffer and the size reduced by one keep the name terminated even if it gets
    // truncated.
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(GetWorkstationName(), QString::fromLocal8Bit(name));
}
#endif
