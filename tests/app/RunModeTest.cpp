/*
 * Pins how RunMode::fromExecutablePath turns a path into three flags. The kiosk marker counts
 * anywhere in the path, folders included, while the test flag needs the exact program name, with
 * or without .exe; both depend on letter case. Slash and backslash paths have to work on the same
 * machine, as one table holds both.
 */
#include "app/RunMode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RunMode, FollowsTheExecutableName)
{
    const struct
    {
        QString path;
        // The flags can combine: NeskKioskTest expects kiosk and test, OrvToNetsis in a NeskKiosk
        // folder expects kiosk and erp.
        bool kiosk, erp, test;
    } cases[] = {
        {u"/opt/nesk/Nesk"_s, false, false, false},
        {u"C:\\Nesk\\Nesk.exe"_s, false, false, false},
        {u"/opt/nesk/NeskKiosk"_s, true, false, false},
        {u"/opt/nesk/OrvToNetsis"_s, false, true, false},
        {u"/opt/nesk/NeskTest"_s, false, false, true},
        {u"C:\\Nesk\\NeskTest.exe"_s, false, false, true},
        {u"C:\\Nesk\\NeskKioskTest.exe"_s, true, false, true},
        {u"/opt/nesk/NeskKioskTest"_s, true, false, true},
        {u"/opt/NeskKiosk/Nesk"_s, true, false, false},          // marker in a folder name
        {u"C:\\Nesk\\nesktest.exe"_s, false, false, false},      // letter case differs
        {u"/opt/nesk/NeskTest2"_s, false, false, false},         // not exactly the name
        {u"/opt/nesk/neskkiosk"_s, false, false, false},         // case-sensitive marker
        {u"/opt/NeskKiosk/OrvToNetsis"_s, true, true, false},
    };
    for (const auto &c : cases) {
        const RunMode mode = RunMode::fromExecutablePath(c.path);
        EXPECT_EQ(mode.KioskMode, c.kiosk) << c.path.toStdString();
        EXPECT_EQ(mode.ErpTransferMode, c.erp) << c.path.toStdString();
        EXPECT_EQ(mode.FNeskTest, c.test) << c.path.toStdString();
    }
}
