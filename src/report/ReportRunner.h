#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QHash>
#include <QSet>
#include <QString>

class Connection;
class Prompt;
class ReportDataSource;
class ReportEngine;

// What the program hands every template it runs: the template folder, the connections DB and
// uniDb for the templates' own queries, and the four variables "username" and "userid"
// (answered in any letter case), "neskno" and "portalid" (answered only when spelt exactly so).
class ReportRunner
{
public:
    explicit ReportRunner(const QString &templateFolder)
        : m_folder(templateFolder)
    {
    }

    void setConnections(Connection *db, Connection *uniDb);
    void setUser(const QString &userName, int userId);
    void setBooth(const QString &neskNo, const QString &portalId);
    // Where load() tells the person about parts of a template it does not support (once per
    // file); without a prompt the caller reads ReportTemplate::unsupported() itself.
    void setPrompt(Prompt *prompt) { m_prompt = prompt; }

    // The file of that name in the template folder. Letter case is ignored when the exact name
    // is not there, so "KartVip.fr3" and "KartVIP.fr3" reach the same file.
    QString templatePath(const QString &fileName) const;
    // Throws ReportError (a missing template is named with its path).
    ReportTemplate load(const QString &fileName) const;

    // Gives the engine the connections and variables.
    void configure(ReportEngine &engine) const;
    // Runs the template with the program's datasets by name ("frBilet", "frKart").
    PreparedReport prepare(const ReportTemplate &report,
        const QHash<QString, const ReportDataSource *> &datasets = {}) const;

private:
    QString m_folder;
    Connection *m_db = nullptr;
    Connection *m_uniDb = nullptr;
    QString m_userName;
    int m_userId = 0;
    QString m_neskNo;
    QString m_portalId;
    Prompt *m_prompt = nullptr;
    mutable QSet<QString> m_reported;
};
