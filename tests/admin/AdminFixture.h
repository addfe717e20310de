#pragma once

#include "support/ParkUserTest.h"

#include <QTemporaryDir>

// The operations window's logic on this binary's demo park: a level-9 user, a campaign of its
// own and a folder for code files.
class AdminFixture : public ParkUserTest
{
protected:
    AdminFixture()
        : ParkUserTest(9)
    {
    }

    void SetUp() override
    {
        ParkUserTest::SetUp();
        static int sayac = 0;
        kampanya = scalar(QStringLiteral("INSERT INTO PACKAGETOUR_CAMPAIGN (PORTALID, NAME, CODE)"
                                         " VALUES (282, ?, ?) RETURNING ID"),
            {QStringLiteral("Aktarım %1").arg(++sayac), QStringLiteral("AKT%1").arg(sayac)})
                       .toInt();
        ASSERT_GT(kampanya, 0);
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

    int kampanya = 0;

private:
    QTemporaryDir m_dir;
};
