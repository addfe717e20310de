#pragma once

#include "support/BoothFixture.h"
#include "support/TestDatabases.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The operations window's logic on this binary's demo park: a booth whose park connection is
// the test database, a level-9 user, a campaign of its own and a folder for code files.
class AdminFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainState &s = booth.state();
        s.connections.DB.setConnectionString(TestDatabases::instance().parkConnectionString());
        s.FUserId = 4;
        s.FUserName = QStringLiteral("Zeynep Demir");
        s.FAdminLevel = 9;
        static int sayac = 0;
        kampanya = scalar(QStringLiteral("INSERT INTO PACKAGETOUR_CAMPAIGN (PORTALID, NAME, CODE)"
                                         " VALUES (282, ?, ?) RETURNING ID"),
            {QStringLiteral("Aktarım %1").arg(++sayac), QStringLiteral("AKT%1").arg(sayac)})
                       .toInt();
        ASSERT_GT(kampanya, 0);
    }

    MainState &state() { return booth.state(); }
    QVariant scalar(const QString &sql, const QVariantList &parameters = {})
    {
        QSqlQuery q = state().connections.DB.execute(sql, parameters);
        return q.next() ? q.value(0) : QVariant();
    }
    // The codes of the fixture's campaign, in the order they were stored.
    QStringList kodlar()
    {
        QSqlQuery q = state().connections.DB.execute(
            QStringLiteral("SELECT CODE FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CAMPAIGNID = ?"
                           " ORDER BY ID"),
            {kampanya});
        QStringList list;
        while (q.next())
            list << q.value(0).toString();
        return list;
    }
    // A code file of the given bytes.
    QString dosya(const QByteArray &bytes, const QString &name = QStringLiteral("kodlar.txt"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    BoothFixture booth;
    int kampanya = 0;

private:
    QTemporaryDir m_dir;
};
