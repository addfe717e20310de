/*
 * Runs the cash report template KasaDovizli.fr3 on the demo park database and compares the printed
 * result with figures taken straight from the tables. SetUp picks a cashier who sold something
 * today, and that userId then feeds both the report variable and expectedTotal(), so the two sides
 * describe the same person and day. The second test breaks a query on purpose to check the error
 * text. Without booth sales today both tests are skipped.
 */
#include "ReportSamples.h"
#include "support/PdfFiles.h"
#include "data/Connection.h"
#include "data/RecordSet.h"
#include "report/PreparedReport.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "support/TestDatabases.h"

#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CashReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        // The cashier with the most booth sales today in the demo park.
        RecordSet busiest;
        // Uses the same channel, date and deletion filters as expectedTotal(), so the chosen
        // cashier has rows there. The second sort key settles ties, which keeps the choice stable
        // between runs on the same data.
        busiest.open(db,
            u"SELECT CREATORID, COUNT(*) FROM PACKAGETOUR_RESERVATION "
            "WHERE CREATIONDATE = CURRENT_DATE AND CREATORID IS NOT NULL "
            "AND SALECHANNEL IN (1, 4) AND ISDELETED = 0 "
            "GROUP BY CREATORID ORDER BY COUNT(*) DESC, CREATORID LIMIT 1"_s);
        if (busiest.isEmpty())
            GTEST_SKIP() << "the demo park has no booth sales today";
        userId = busiest.value(0).toInt();
    }

    // What the drawer should hold by the sales table itself, refunds taken off.
    double expectedTotal()
    {
        RecordSet total;
        // The inner COALESCE calls keep a sale with one NULL payment from dropping out of the sum,
        // and the outer ones turn a sum over no rows into 0; without them a cashier with no
        // refunds would get NULL instead of a total. The first placeholder is the refund's user,
        // the second the sale's creator.
        total.open(db,
            u"SELECT COALESCE(SUM(COALESCE(PAYMENTCASH, 0) + COALESCE(PAYMENTCARD, 0) "
            "+ COALESCE(PAYMENTOPEN, 0)), 0) - (SELECT COALESCE(SUM(AMOUNT), 0) "
            "FROM PACKAGETOUR_RESERVATION_REFUND WHERE USERID = ? "
            "AND CAST(CREATEDATE AS DATE) = CURRENT_DATE) "
            "FROM PACKAGETOUR_RESERVATION WHERE CREATORID = ? "
            "AND CREATIONDATE = CURRENT_DATE AND ISDELETED = 0 AND SALECHANNEL IN (1, 4)"_s,
            {userId, userId});
        return total.value(0).toDouble();
    }

    Connection db {u"DB"_s};
    int userId = 0;
};

TEST_F(CashReportTest, ShowsTheCashiersDayByPaymentTypeAndCurrency)
{
    const ReportTemplate report
        = ReportTemplate::load(ReportSamples::templatePath(u"KasaDovizli.fr3"_s));
    ReportEngine engine(report);
    engine.setConnection(u"DB"_s, &db);
    // Both connection names lead to the same database, so it does not matter which one a query
    // uses.
    engine.setConnection(u"uniDb"_s, &db);
    engine.setVariable(u"username"_s, u"Elif Çelik"_s, Qt::CaseInsensitive);
    engine.setVariable(u"userid"_s, userId, Qt::CaseInsensitive);
    engine.setVariable(u"neskno"_s, u"3"_s);
    engine.setVariable(u"portalid"_s, u"282"_s);
    const PreparedReport prepared = engine.prepare();
    ASSERT_GE(prepared.pageCount(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"kasa.pdf"_s);
    prepared.writePdf(pdf);
    const QString text = PdfFiles::text(pdf);
    EXPECT_TRUE(text.contains(u"KASA RAPORU (Dövizli)"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Kasiyer: Elif Çelik"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Nesk No: 3"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Tarih: "_s + QDate::currentDate().toString(u"dd.MM.yyyy"_s)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"Nakit"_s)) << text.toStdString();
    // QLocale() is the process default, so this comparison needs a default locale that writes
    // numbers as the report does; in Turkish 1249.5 becomes 1.249,50.
    const QString total = QLocale().toString(expectedTotal(), 'f', 2);
    EXPECT_TRUE(text.contains(u"GENEL TOPLAM (TL)"_s) && text.contains(total))
        << "expected total " << total.toStdString() << "\n"
        << text.toStdString();
}

TEST_F(CashReportTest, AFailingQueryNamesTheTemplateAndTheQuery)
{
    ReportTemplate report = ReportTemplate::load(ReportSamples::templatePath(u"KasaDovizli.fr3"_s));
    // Changes only the template in memory. The first query is the one the message must name as
    // ADOQuery1.
    report.queries().first()->setAttribute(u"SQL.Text"_s, u"SELECT * FROM NO_SUCH_TABLE"_s);
    ReportEngine engine(report);
    engine.setConnection(u"DB"_s, &db);
    engine.setVariable(u"userid"_s, userId);
    try {
        engine.prepare();
        FAIL() << "prepared";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.text().contains(u"KasaDovizli.fr3, ADOQuery1 (TfrxADOQuery)"_s))
            << error.text().toStdString();
        // Compared without case because databases fold unquoted table names differently.
        EXPECT_TRUE(error.text().contains(u"no_such_table"_s, Qt::CaseInsensitive))
            << error.text().toStdString();
    }
}

} // namespace
