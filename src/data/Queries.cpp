/*
 * Runs SQL on request: QRun() opens a new set that the caller owns, while qRunL() and
 * SqlLookupInteger() share qL. qRunL() shows database errors through the prompt, so callers learn
 * of a failed query from qL staying closed.
 */
#include "data/Queries.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Prompt.h"
#include "data/SqlText.h"

using namespace Qt::StringLiterals;

Queries::Queries(Connection &db, Prompt &prompt) : m_db(db), m_prompt(prompt)
{
    qL.setName(u"qL"_s);
    qL.setPrompt(&prompt);
}

std::unique_ptr<RecordSet> Queries::QRun(const QString &sql, const QVariantList &parameters)
{
    auto query = std::make_unique<RecordSet>();
    query->open(m_db, sql, parameters);
    return query;
}

void Queries::qRunL(const QString &sql, Connection *connection)
{
    // Closed for plain statements too, so no older result remains in qL after the call.
    qL.close();
    WaitCursor wait(m_prompt);
    Connection &target = connection ? *connection : m_db;
    if (IsSelectStatement(sql)) {
        try {
            qL.open(target, sql);
        } catch (const NeskError &e) {
            if (e.text().contains(u"Bağlantı "_s)) {
                m_db.disconnect();
                m_prompt.error(e.text());
            } else {
                m_prompt.error(u"Query Calismadi : "_s + e.text());
                m_prompt.error(e.text());
            }
        }
        return;
    }
    try {
        target.execute(sql);
    } catch (const NeskError &e) {
        m_prompt.error(e.text() + u' ' + sql);
    }
}

int Queries::SqlLookupInteger(const QString &sql)
{
    qL.close();
    // Only the first row is needed, so the rest is not copied.
    qL.setCursorType(RecordSet::CursorType::ForwardOnly);
    int result = 0;
    try {
        qRunL(sql, &m_db);
        // A failed query was already shown by qRunL() and left qL closed, which gives 0 here.
        if (qL.isActive() && !qL.eof() && qL.fieldCount() > 0) {
            bool ok = false;
            const QVariant v = qL.value(0);
            result = v.isNull() ? 0 : v.toInt(&ok);
            if (!v.isNull() && !ok)
                throw NeskError(u"'%1' bir tamsayı değil"_s.arg(v.toString()));
        }
    } catch (const NeskError &e) {
        m_prompt.error(e.text());
        result = 0;
    }
    qL.close();
    // qL is shared; the next query expects a static set again.
    qL.setCursorType(RecordSet::CursorType::Static);
    return result;
}
