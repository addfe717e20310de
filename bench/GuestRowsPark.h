#pragma once

#include "app/MainState.h"
#include "support/ScriptedPrompt.h"

#include <QTemporaryDir>
#include <QVariant>

// A booth on a park database with many guest rows for the benchmarks that read the sales
// history, logged in as the given user and level with its booth panel shown (all users' sales).
// db/generate-sales fills the binary's clone up to the wanted count over the given number of days,
// unless it holds that many already; NESK_BENCH_GUEST_ROWS sets another count and
// NESK_BENCH_DATABASE names an already filled park database on the server instead.
class GuestRowsPark
{
public:
    GuestRowsPark(qint64 defaultRows, int days, const char *benchName, int userId, int adminLevel);

    MainState &state() { return m_state; }
    // The first value of a statement on the park database.
    QVariant scalar(const QString &sql);
    // Generates the missing guest rows once.
    void ensureGuests();

private:
    QString parkCatalog() const;

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    MainState m_state;
    qint64 m_wanted;
    int m_days;
    const char *m_benchName;
    bool m_filled = false;
};
