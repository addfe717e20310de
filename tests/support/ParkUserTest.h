#pragma once

#include "support/BoothFixture.h"
#include "support/TestDatabases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

// A booth on this binary's demo park with user 4 ("Zeynep Demir") logged in at the level the
// suite's fixture gives: the park connection is the test database.
class ParkUserTest : public ::testing::Test
{
protected:
    explicit ParkUserTest(int level)
        : m_level(level)
    {
    }

    void SetUp() override
    {
        MainState &s = booth.state();
        s.connections.DB.setConnectionString(TestDatabases::instance().parkConnectionString());
        s.FUserId = 4;
        s.FUserName = QStringLiteral("Zeynep Demir");
        s.FAdminLevel = m_level;
    }

    MainState &state() { return booth.state(); }
    QVariant scalar(const QString &sql, const QVariantList &parameters = {})
    {
        QSqlQuery q = state().connections.DB.execute(sql, parameters);
        return q.next() ? q.value(0) : QVariant();
    }

    BoothFixture booth;

private:
    const int m_level;
};
