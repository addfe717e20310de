/*
 * Finds and loads templates in one folder and runs them with the program's connections, variables
 * and datasets. The setters only store values; configure() copies them into an engine, so a change
 * takes effect from the next configure() or prepare() on. Connections, prompt and datasets are
 * borrowed pointers that must outlive their use here.
 */
#include "report/ReportRunner.h"

#include "data/Prompt.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

void ReportRunner::setConnections(Connection *db, Connection *uniDb)
{
    m_db = db;
    m_uniDb = uniDb;
}

void ReportRunner::setUser(const QString &userName, int userId)
{
    m_userName = userName;
    m_userId = userId;
}

void ReportRunner::setBooth(const QString &neskNo, const QString &portalId)
{
    m_neskNo = neskNo;
    m_portalId = portalId;
}

QString ReportRunner::templatePath(const QString &fileName) const
{
    const QDir folder(m_folder);
    const QString exact = folder.filePath(fileName);
    if (QFileInfo::exists(exact))
        return exact;
    for (const QString &entry : folder.entryList(QDir::Files)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    // The path that does not exist is returned on purpose: ReportTemplate::load() then names it in
    // its error.
    return exact;
}

ReportTemplate ReportRunner::load(const QString &fileName) const
{
    ReportTemplate report = ReportTemplate::load(templatePath(fileName));
    // The file is marked as reported only when a prompt is set, so loads made before setPrompt()
    // do not use up the one message.
    if (m_prompt && !report.unsupported().isEmpty() && !m_reported.contains(report.fileName())) {
        m_reported.insert(report.fileName());
        m_prompt->message(u"%1 şablonunda desteklenmeyen ve yok sayılan öğeler:\n%2"_s.arg(
            QFileInfo(report.fileName()).fileName(), report.unsupported().join(u"\n"_s)));
    }
    return report;
}

void ReportRunner::configure(ReportEngine &engine) const
{
    if (m_db)
        engine.setConnection(u"DB"_s, m_db);
    if (m_uniDb)
        engine.setConnection(u"uniDb"_s, m_uniDb);
    engine.setVariable(u"username"_s, m_userName, Qt::CaseInsensitive);
    engine.setVariable(u"userid"_s, m_userId, Qt::CaseInsensitive);
    engine.setVariable(u"neskno"_s, m_neskNo, Qt::CaseSensitive);
    engine.setVariable(u"portalid"_s, m_portalId, Qt::CaseSensitive);
}

PreparedReport ReportRunner::prepare(
    const ReportTemplate &report, const QHash<QString, const ReportDataSource *> &datasets) const
{
    // Each call builds its own engine, so no datasets carry over from an earlier run.
    ReportEngine engine(report);
    configure(engine);
    for (auto it = datasets.begin(); it != datasets.end(); ++it)
        engine.setDataSource(it.key(), it.value());
    return engine.prepare();
}
