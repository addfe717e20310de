#pragma once

#include "data/RecordSet.h"
#include "data/ddset/TDDSet.h"

#include <memory>

class Connection;
class Prompt;

// The ad-hoc query routines of the main window over the park connection and the shared
// lookup set qL. qL is single and shared: one lookup finishes before the next starts.
class Queries
{
public:
    Queries(Connection &db, Prompt &prompt);

    TDDSet qL;

    // Opens a query on DB and hands it to the caller. Errors propagate.
    std::unique_ptr<RecordSet> QRun(const QString &sql, const QVariantList &parameters = {});
    // Runs a query into qL, or executes a statement; errors are shown, never raised.
    void qRunL(const QString &sql, Connection *connection = nullptr);
    // First column of the first row as an integer; 0 when there is no row or on an error.
    int SqlLookupInteger(const QString &sql);

private:
    Connection &m_db;
    Prompt &m_prompt;
};
