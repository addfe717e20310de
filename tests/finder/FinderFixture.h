#pragma once

#include "finder/KartBul.h"
#include "support/BoothFixture.h"
#include "support/TestDatabases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

// The finder's logic on this binary's demo park: a booth whose park connection is the test
// database, a level-5 user (id 4) logged in, its booth panel shown unless a test hides it.
class FinderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainState &s = booth.state();
        s.connections.DB.setConnectionString(TestDatabases::instance().parkConnectionString());
        s.FUserId = 4;
        s.FUserName = QStringLiteral("Zeynep Demir");
        s.FAdminLevel = 5;
        s.FNeskUrunFarkli = QStringLiteral("0");
    }

    MainState &state() { return booth.state(); }
    QVariant scalar(const QString &sql, const QVariantList &parameters = {})
    {
        QSqlQuery q = state().connections.DB.execute(sql, parameters);
        return q.next() ? q.value(0) : QVariant();
    }

    BoothFixture booth;
};
