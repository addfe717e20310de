#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class Connection;
class ReportDataSource;
class RecordSet;

// Runs a template: opens its data-page queries on the program's connections, walks the
// datasets through the bands and lays the result out into pages. The program supplies the
// datasets by the names the template uses, its variables and its connections ("DB", "uniDb")
// before prepare(); all of them must outlive the engine's prepare() call.
//
// Bands: report title, page header, header, master data (over a dataset, or RowCount times),
// group header and footer (by their Condition), footer, page footer and report summary. A band
// that does not fit the rest of the page starts a new one. Aggregates accumulate the rows of
// the data band they name and restart after the band that shows them is printed, so a group
// footer shows its group, a page footer its page and the summary the whole report.
class ReportEngine
{
public:
    explicit ReportEngine(const ReportTemplate &report);
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    void setDataSource(const QString &name, const ReportDataSource *source);
    // The program's answer to a variable; matching is exact or without regard to case.
    void setVariable(const QString &name, const QVariant &value,
        Qt::CaseSensitivity matching = Qt::CaseSensitive);
    void setConnection(const QString &name, Connection *connection);

    // Throws ReportError naming the template and the object at fault (a dataset that is not
    // supplied, an unknown field or variable, a query that fails, data a barcode cannot hold).
    PreparedReport prepare();

    struct ProgramVariable
    {
        QString name;
        QVariant value;
        Qt::CaseSensitivity matching;
    };

private:
    void runQueries();

    const ReportTemplate &m_report;
    QHash<QString, const ReportDataSource *> m_sources; // by lower-case name
    QList<ProgramVariable> m_variables;
    QHash<QString, Connection *> m_connections;
    QList<std::shared_ptr<RecordSet>> m_queryResults;
    QList<std::shared_ptr<ReportDataSource>> m_querySources;
};
