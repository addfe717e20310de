#pragma once

#include "finder/KartBul.h"
#include "support/ParkUserTest.h"

// The finder's logic on this binary's demo park: a level-5 user, the booth panel shown unless
// a test hides it.
class FinderFixture : public ParkUserTest
{
protected:
    FinderFixture()
        : ParkUserTest(5)
    {
    }

    void SetUp() override
    {
        ParkUserTest::SetUp();
        state().FNeskUrunFarkli = QStringLiteral("0");
    }
};
