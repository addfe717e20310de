#pragma once

#include "data/Connection.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

// The park and ERP databases of this test binary behind the two connections the transfer
// uses, with empty staging tables and no refusing trigger at the start of each test.
class ErpFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of the first value of a query on the park or the ERP database.
    QString parkDegeri(const QString &sql, const QVariantList &parameters = {});
    QString erpDegeri(const QString &sql, const QVariantList &parameters = {});
    // Rows of a staging table for a day (booth rows of every application).
    int erpSatir(const QString &tablo, const QDate &gun);
    int parkSatir(const QString &gorunum, const QDate &gun);
    // The ERP refuses the n-th row written into the table from now on.
    void satirReddet(const QString &tablo, int n);
    void reddetmeyiKaldir();

    // An ERP server that does not listen.
    static QString ulasilamayanErp()
    {
        return QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1,1;Initial Catalog=NETSIS;"
                              "User ID=postgres;Password=x");
    }
    // Yesterday: a day of the demo sales that may be copied.
    static QDate dun() { return QDate::currentDate().addDays(-1); }
    static QString metin(const QDate &gun) { return gun.toString(QStringLiteral("yyyy-MM-dd")); }

    Connection park {QStringLiteral("DB")};
    Connection erp {QStringLiteral("dbEnt")};

private:
    Connection m_parkKontrol {QStringLiteral("parkKontrol")};
    Connection m_erpKontrol {QStringLiteral("erpKontrol")};
};
