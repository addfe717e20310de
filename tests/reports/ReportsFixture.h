#pragma once

#include "report/ReportOutput.h"
#include "support/ParkUserTest.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Where a report goes in a test: the prepared reports and the designed templates are kept.
class CapturedOutput : public ReportOutput
{
public:
    QList<PreparedReport> previewed;
    QList<ReportTemplate> designed;

    bool print(const PreparedReport &, const QList<int> &) override { return false; }
    bool preview(const PreparedReport &report, const QList<int> &) override
    {
        previewed.append(report);
        return false;
    }
    void design(const ReportTemplate &report, const Prepare &) override { designed.append(report); }
};

// The demo park of this binary, a level-10 user and a scratch user folder.
class ReportsFixture : public ParkUserTest
{
protected:
    ReportsFixture()
        : ParkUserTest(10)
    {
    }

    void SetUp() override
    {
        ParkUserTest::SetUp();
        MainState &s = state();
        s.connections.uniDb.setConnectionString(TestDatabases::instance().parkConnectionString());
        s.UserFolder = scratch.path() + QStringLiteral("/kullanici/");
    }

    // The workbook as openpyxl reads it: {"freeze": "A2", "rows": [[{"t": type, "v": value,
    // "f": number format}, ...], ...], "widthA": width of column A, "leftMargin": inches}.
    // openpyxl refuses a sheet whose XML numbers carry decimal commas.
    static QJsonObject readXlsx(const QString &path)
    {
        static const char *script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = [[{"t": type(c.value).__name__, "v": str(c.value), "f": c.number_format} for c in row]
        for row in ws.iter_rows()]
print(json.dumps({"freeze": ws.freeze_panes, "title": ws.title, "rows": rows,
                  "widthA": ws.column_dimensions["A"].width,
                  "leftMargin": ws.page_margins.left}))
)";
        QProcess python;
        // The system's Python, which the install step gives openpyxl, before any other one on
        // the path.
        const QString system = QStringLiteral("/usr/bin/python3");
        python.start(QFileInfo::exists(system) ? system : QStringLiteral("python3"),
            {QStringLiteral("-c"), QString::fromUtf8(script), path});
        python.waitForFinished(60000);
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    QTemporaryDir scratch;
};
