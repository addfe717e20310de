/*
 * Builds a table's SELECT from name, filter, order and hint settings, fills in and audits rows as
 * they are posted, and defers writes when a TDDTransaction is attached and the lock type is
 * BatchOptimistic. In that mode the before-post and before-delete hooks record what is about to
 * change, and their after hooks enter the row in the inserted, updated or deleted list.
 * writeChanges turns those lists into SQL and moves them to the written lists, after which
 * acceptWrittenChanges or restoreWrittenLists has to settle the outcome. Field 0 is taken as the
 * key throughout. Closing the set discards the lists.
 */
#include "data/ddset/TDDSet.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "data/ddset/FieldTypeName.h"
#include "data/ddset/SentenceTranslation.h"
#include "data/ddset/TDDTransaction.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Fallbacks shared by the whole process: a set without its own connection or prompt takes these.
// They are plain pointers and nothing here deletes them, so whoever registers an object must keep
// it alive or register null before destroying it.
Connection *defaultConnection = nullptr;
Prompt *defaultPrompt = nullptr;
// While this is empty, CheckForInvalidData writes its lines to the log instead.
std::function<void(const QStringList &)> diagnosticSink;

// Longer table expressions are derived tables and stay as written.
constexpr int maxBracketedTableName = 30;

// PostgreSQL writes column defaults in its own way; they are brought into the form the
// catalogue of the park's server gives, which the default rules below are written for.
QString serverStyleDefault(const QString &text, bool isTSql)
{
    if (isTSql)
        return text;
    // Matches a quoted literal with an optional cast: 'abc'::character varying becomes (N'abc').
    // Doubled quotes inside the literal stay doubled.
    static const QRegularExpression quoted(u"^'((?:[^']|'')*)'(::.*)?$"_s);
    const QRegularExpressionMatch m = quoted.match(text);
    if (m.hasMatch())
        return u"(N'"_s + m.captured(1) + u"')"_s;
    const QString lower = text.toLower();
    // A sequence is no default to show in a new row; the empty result makes InitDefaultValues skip
    // the column.
    if (lower.startsWith(u"nextval("))
        return {};
    if (lower == u"now()" || lower.startsWith(u"current_timestamp")
        || lower.startsWith(u"localtimestamp") || lower == u"current_date")
        return u"(getdate())"_s;
    if (lower == u"gen_random_uuid()")
        return u"(newid())"_s;
    if (lower == u"true")
        return u"((1))"_s;
    if (lower == u"false")
        return u"((0))"_s;
    QString plain = text;
    // What is left is a number or an expression, which loses its cast: 5::numeric becomes ((5)),
    // the same form as true and false above.
    const qsizetype cast = plain.indexOf(u"::"_s);
    if (cast >= 0)
        plain.truncate(cast);
    return u"(("_s + plain + u"))"_s;
}

} // namespace

TDDSet::TDDSet(Prompt *prompt)
    : m_prompt(prompt)
{
}

// The transaction must not be left with a destroyed set, so the set signs off here. The pointer
// therefore has to be null or still refer to a live transaction at this point.
TDDSet::~TDDSet()
{
    if (m_transaction)
        m_transaction->removeDataSet(this);
}

// A set belongs to at most one transaction: it leaves the old one before it joins the new one.
// Passing null only detaches it, and passing the current one changes nothing, so the set is not
// added twice.
void TDDSet::setETransaction(TDDTransaction *transaction)
{
    if (transaction == m_transaction)
        return;
    if (m_transaction)
        m_transaction->removeDataSet(this);
    m_transaction = transaction;
    if (m_transaction)
        m_transaction->AddDataSet(this);
}

void TDDSet::setDefaultConnection(Connection *connection)
{
    defaultConnection = connection;
}

void TDDSet::setDefaultPrompt(Prompt *prompt)
{
    defaultPrompt = prompt;
}

void TDDSet::show(const QString &text) const
{
    if (Prompt *prompt = m_prompt ? m_prompt : defaultPrompt)
        prompt->message(text);
    else
        qWarning().noquote() << text;
}

bool TDDSet::transactionReadOnly() const
{
    return m_transaction && m_transaction->ReadOnly();
}

// Without a connection the result is an invalid QVariant, which callers read as empty text or 0
// and so treat as no session.
QVariant TDDSet::sessionValue(const QString &name) const
{
    return connection() ? connection()->sessionValues().value(name) : QVariant();
}

void TDDSet::useDefaultConnection()
{
    if (!connection() && defaultConnection)
        setConnection(defaultConnection);
}

// Lets code that cannot work without a database fail with the set's name instead of dereferencing
// null. The default connection is adopted on the way and stays set afterwards.
Connection &TDDSet::requireConnection()
{
    useDefaultConnection();
    if (!connection())
        throw NeskError(u"%1 veri kümesi için bağlantı bulunamadı"_s.arg(name()));
    return *connection();
}

// Assembles the statement in a fixed order: row limit, columns, table with hints, conditions,
// order. Only doBeforeOpen puts it to use, and only while the command text is empty, so a setting
// changed later has no effect until that text is cleared.
QString TDDSet::SelectStatement(const SqlDialect &dialect) const
{
    QString table = eTableName.size() <= maxBracketedTableName ? dialect.quoteIdentifier(eTableName)
                                                               : eTableName;
    // With an index IX1 the hints read "NOLOCK , INDEX=IX1", or "INDEX=IX1" when eNotUseWithNoLock
    // is set. The dialect may answer with an empty hint, and then the table name stays bare.
    const QString index = eForceIndexName.trimmed();
    QString hints;
    if (!eNotUseWithNoLock)
        hints = u"NOLOCK "_s + (index.isEmpty() ? QString() : u", INDEX="_s + index);
    else if (!index.isEmpty())
        hints = u"INDEX="_s + index;
    if (!hints.isEmpty()) {
        const QString hint = dialect.tableHint(hints);
        if (!hint.isEmpty())
            table += hint + u' ';
    }

    int top = 0;
    // Both tests are needed: toInt alone would accept "-5", and the digits alone would accept
    // 99999999999, which does not fit an int. The text ends up in the SQL, so anything but a plain
    // row count is refused.
    if (!eTop.isEmpty()) {
        bool ok = false;
        top = eTop.toInt(&ok);
        static const QRegularExpression digits(u"^[0-9]+$"_s);
        if (!ok || !digits.match(eTop).hasMatch())
            throw NeskError(u"%1: eTop bir satır sayısı olmalı, \"%2\" değil"_s.arg(name(), eTop));
    }

    QString sql = eDistinct ? u"SELECT DISTINCT "_s : u"SELECT "_s;
    // The dialect is asked twice, here and after ORDER BY, because databases differ in where the
    // row limit stands in the statement.
    if (!eTop.isEmpty())
        sql += dialect.topClause(top);
    sql += eColumns.isEmpty() ? u" * FROM "_s + table : eColumns + u" FROM "_s + table;

    QString conditions;
    // Each condition gets its own parentheses, so an OR inside one filter cannot swallow the next.
    // With eFilter "A=1 OR A=2" and eFilterUser "B=3" the clause becomes, spaces aside, WHERE
    // ((A=1 OR A=2) AND (B=3)). Blank filters add nothing, and no filter at all means no WHERE.
    const auto add = [&conditions](const QString &text) {
        if (text.trimmed().isEmpty())
            return;
        if (!conditions.isEmpty())
            conditions += u" AND "_s;
        conditions += u" ("_s + text + u") "_s;
    };
    add(eMasterDetayFilter);
    if (!eFilterOptions.testFlag(foNotUseFilter))
        add(eFilter);
    if (!eFilterOptions.testFlag(foNotUseUserFilter))
        add(eFilterUser);
    if (!eFilterOptions.testFlag(foNotUseSubeFilter))
        add(eFilterSube);
    if (!conditions.trimmed().isEmpty())
        sql += u" WHERE ("_s + conditions + u')';
    if (!eOrder.isEmpty())
        sql += u" ORDER BY "_s + eOrder + u' ';
    if (!eTop.isEmpty())
        sql += dialect.limitClause(top);
    return sql;
}

// Without eTableName the name is cut out of the command text: the word after the first "FROM ", up
// to the next space. "select A from CARI where B=1" gives CARI; a text without "FROM " gives an
// empty name, which callers have to expect.
QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty())
        return eTableName;
    const QString text = commandText();
    const qsizetype from = text.toUpper().indexOf(u"FROM "_s);
    if (from < 0)
        return {};
    const QString rest = text.mid(from + 5, 1000);
    const qsizetype blank = rest.indexOf(u' ');
    return blank < 0 ? rest : rest.left(blank);
}

// Takes off one enclosing pair of brackets or double quotes, so that [CARI] becomes CARI. The
// plain name is needed because it is bound as a parameter in catalogue and counter queries, and
// quoted afresh by the dialect in writeChanges.
QString TDDSet::updateTableName() const
{
    QString table = TableNameFind().trimmed();
    if (table.size() >= 2
        && ((table.startsWith(u'[') && table.endsWith(u']'))
            || (table.startsWith(u'"') && table.endsWith(u'"'))))
        table = table.mid(1, table.size() - 2);
    return table;
}

// Asks the database for the next key value, naming the table and its first field. No row, a null
// or a value that is not an int is an error and never a 0, since the result goes straight into the
// key field.
int TDDSet::SayacBul()
{
    Connection &db = requireConnection();
    if (fieldCount() == 0)
        throw NeskError(u"%1 veri kümesinin anahtar alanı yok"_s.arg(name()));
    QSqlQuery query
        = db.execute(db.dialect().nextCounterQuery(), {updateTableName(), field(0).name});
    if (!query.next() || query.value(0).isNull())
        throw NeskError(
            u"SPREADID2 %1.%2 için sayaç vermedi"_s.arg(updateTableName(), field(0).name));
    bool ok = false;
    const int counter = query.value(0).toInt(&ok);
    if (!ok)
        throw NeskError(u"SPREADID2 sayacı bir tamsayı değil: %1"_s.arg(query.value(0).toString()));
    return counter;
}

void TDDSet::InitDefaultValues()
{
    if (!eInitDefaultValues)
        return;
    // Cleared before the work starts, so the catalogue is asked at most once per request, even
    // when the table name is empty or the query fails. Later reopenings keep the expressions found
    // the first time.
    eInitDefaultValues = false;
    const QString table = updateTableName();
    if (table.isEmpty() || !connection())
        return;
    try {
        const SqlDialect dialect = connection()->dialect();
        const QString sql = dialect.columnDefaultsQuery();
        QVariantList parameters;
        // The dialect's query may name the table in several places, and each placeholder gets the
        // same name.
        for (qsizetype i = 0; i < sql.count(u'?'); ++i)
            parameters << table;
        RecordSet columns;
        columns.open(*connection(), sql, parameters);
        for (; !columns.eof(); columns.next()) {
            const QVariant columnDefault = columns.value(1);
            if (columnDefault.isNull())
                continue;
            const int index = fieldIndex(columns.value(0).toString());
            if (index < 0)
                continue;
            const FieldDef &f = field(index);
            // An expression already set on the field wins over the one in the catalogue.
            if (!f.defaultExpression.isEmpty() || f.has(FieldDef::ReadOnly))
                continue;
            QString d = serverStyleDefault(columnDefault.toString(), dialect.isTSql());
            if (d.isEmpty())
                continue;
            if (f.type.id() == QMetaType::QUuid) {
                if (!d.contains(u'{')) {
                    const qsizetype open = d.indexOf(u"('"_s);
                    if (open >= 0)
                        d.replace(open, 2, u"('{"_s);
                    const qsizetype close = d.indexOf(u"')"_s);
                    if (close >= 0)
                        d.replace(close, 2, u"}')"_s);
                }
            } else if (f.type.id() == QMetaType::Bool) {
                // Only the two spellings of zero mean False; every other default, such as ((1)),
                // becomes True.
                d = d == u"0" || d == u"((0))" ? u"False"_s : u"True"_s;
            } else if (f.isFloat()) {
                // The text is later assigned to the field as typed input, so it takes the locale's
                // decimal sign: with a comma locale ((1.5)) becomes ((1,5)). The parentheses come
                // off in doOnNewRecord.
                d.replace(u'.', QLocale().decimalPoint());
            } else if (!f.isDateTime()) {
                // Drops the three leading and two trailing characters of the wrapper: (N'abc') has
                // 8 characters, and mid(3, 3) leaves abc. Numbers such as ((5)) lose only their
                // parentheses below.
                if (d.startsWith(u"(N'"_s))
                    d = d.mid(3, d.size() - 5);
                d.remove(u'(').remove(u')');
            }
            setDefaultExpression(f.name, d);
        }
    } catch (const NeskError &) {
        // Defaults are a convenience: a table the catalogue does not describe has none.
    }
}

// Decides whether the key is to be filled from SayacBul: an int first field, not numbered by the
// server, whose name ends in ID and has no earlier ID in it. STOKID qualifies, as its first ID is
// at 4 and 6 - 2 = 4; IDCARDID does not, as its first is at 0.
bool TDDSet::keyTakesCounter() const
{
    if (fieldCount() == 0)
        return false;
    const FieldDef &key = field(0);
    const QString upper = key.name.toUpper();
    return !key.has(FieldDef::AutoIncrement) && key.type.id() == QMetaType::Int
        && upper.endsWith(u"ID"_s) && upper.indexOf(u"ID"_s) == upper.size() - 2;
}

bool TDDSet::Clone()
{
    // The values are taken before insert(), which makes the new, empty record the current one.
    QVariantList remembered;
    for (int i = 0; i < fieldCount(); ++i)
        remembered << value(i);
    if (!insert())
        return true;
    if (keyTakesCounter())
        setValue(0, SayacBul());
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef &f = field(i);
        const QString upper = f.name.toUpper();
        const QVariant &v = remembered.at(i);
        // The copy must not inherit the identity of its source, so key-like fields keep what the
        // new record gave them. Nulls are skipped as well, which leaves a default in place where
        // the source had no value. The record is not posted here.
        if (f.has(FieldDef::Calculated) || v.isNull() || !v.isValid() || f.name == u"ID"
            || upper.contains(u"OTOID"_s) || f.has(FieldDef::AutoIncrement)
            || (i == 0 && upper.contains(u"ID"_s)))
            continue;
        setValue(i, v);
    }
    return true;
}

bool TDDSet::CloseOpen()
{
    close();
    // With the text gone, doBeforeOpen builds the statement again and the current eFilter takes
    // effect. Under eNotClrCT the text is kept, so the set reopens with its old statement.
    if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT)
        setCommandText({});
    open();
    return isActive();
}

void TDDSet::RefreshRecord()
{
    const bool wasFirst = bof();
    const bool wasLast = eof();
    const QByteArray position = bookmark();
    resync();
    gotoBookmark(position);
    // gotoBookmark lands on a row, so a cursor that stood past the last row or before the first is
    // moved out again by one step.
    if (wasLast && !eof())
        next();
    if (wasFirst && !bof())
        prior();
}

void TDDSet::RefreshWithoutBlink()
{
    const QByteArray position = bookmark();
    disableControls();
    try {
        close();
        open();
    } catch (...) {
        // disableControls must be paired with enableControls on every path, or the attached
        // controls would stay frozen after a failed reopen. The caller still gets the error.
        gotoBookmark(position);
        enableControls();
        throw;
    }
    gotoBookmark(position);
    enableControls();
}

// Counts a record that is merely open for editing, even if nothing was typed yet.
// HasUncommittedChanges asks isModified() instead and so ignores an untouched edit.
bool TDDSet::HasChanges() const
{
    return !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() || !FDeletedRecords.isEmpty()
        || !FModifiedFields.isEmpty() || state() == State::Edit || state() == State::Insert;
}

bool TDDSet::HasUncommittedChanges() const
{
    return !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() || !FDeletedRecords.isEmpty()
        || !FModifiedFields.isEmpty() || isModified();
}

// Appends the decimal digits of each byte to the number so far, starting from 1, and cuts the
// result to 32 bits, so it can turn negative. Bytes 1 and 12 give 1, 11, 1112; bytes 11 and 2 give
// 1, 111, 1112 as well. The value is therefore no key for a row, and the change lists hold the
// bookmarks themselves. An empty bookmark gives 1.
qint64 TDDSet::BookmarkValue(const QByteArray &bookmark)
{
    qint32 v = 1;
    for (const char byte : bookmark) {
        const QString text = QString::number(v) + QString::number(quint8(byte));
        v = qint32(quint32(quint64(text.toLongLong())));
    }
    return v;
}

qint64 TDDSet::GetBookmarkValue() const
{
    return BookmarkValue(bookmark());
}

void TDDSet::EnableScrollEvents()
{
    // A surplus call at zero is ignored, so it cannot unbalance the count that doBeforeScroll and
    // doAfterScroll test.
    if (FDisableScrollEvents != 0)
        --FDisableScrollEvents;
}

// With a transaction attached the request is answered with a message and the filter in force stays
// as it was; no exception tells the caller.
void TDDSet::setFilterText(const QString &text)
{
    if (m_transaction) {
        show(u"Transaction kullanıldığında filtre kullanılamaz.!"_s);
        return;
    }
    RecordSet::setFilterText(text);
}

void TDDSet::setFiltered(bool filtered)
{
    if (m_transaction) {
        show(u"Transaction kullanıldığında filtre kullanılamaz.!"_s);
        return;
    }
    RecordSet::setFiltered(filtered);
}

void TDDSet::clearChangeLists()
{
    FDeletedRecords.clear();
    FInsertedRecords.clear();
    FUpdatedRecords.clear();
    FDelRecords.clear();
    FInsRecords.clear();
    FUpdRecords.clear();
    // The names are tagged with bookmarks of rows that are gone; a reopened set hands the same
    // bookmarks to other rows.
    FModifiedFields.clear();
    FPendingAudit.clear();
    FWrittenAudit.clear();
    FInsertedKeys.clear();
}

QString TDDSet::sessionUserName() const
{
    return sessionValue(u"SessionUserName"_s).toString();
}

bool TDDSet::writeNeedsTransaction() const
{
    // A session user name is what turns auditing on. A write then consists of the change and its
    // audit row, and the two belong in one transaction.
    return !sessionUserName().isEmpty();
}

// Writes the audit row that doBeforePost or doBeforeDelete prepared for an immediate write. With
// BatchOptimistic none is waiting here, because the rows go to FPendingAudit and are written by
// writeChanges.
void TDDSet::doAfterWrite()
{
    if (!m_auditForWrite || !connection())
        return;
    const AuditRow row = *m_auditForWrite;
    // Emptied before the write, so a failure there cannot leave the row behind to be written with
    // a later change.
    m_auditForWrite.reset();
    TableAuditLog::write(*connection(), row, m_prompt ? m_prompt : defaultPrompt);
}

void TDDSet::doBeforeOpen()
{
    RecordSet::doBeforeOpen();
    useDefaultConnection();
    if (!commandText().isEmpty() || !connection())
        return;
    setCommandText(SelectStatement(connection()->dialect()));
}

// A statement that failed is not kept: the set was never open, so no close would drop it, and
// every later open would run it again whatever the filter says by then.
void TDDSet::doOpenFailed()
{
    if (!eNotClrCT)
        setCommandText({});
}

void TDDSet::doAfterOpen()
{
    RecordSet::doAfterOpen();
    // Runs after the open because the defaults are matched against the fields of the opened set.
    InitDefaultValues();
}

void TDDSet::doAfterClose()
{
    // Clearing the text makes the next open build its statement from the settings of that moment.
    if (!eNotClrCT)
        setCommandText({});
    clearChangeLists();
    RecordSet::doAfterClose();
}

void TDDSet::doOnNewRecord()
{
    RecordSet::doOnNewRecord();
    // With a transaction the defaults are put into the record on the client: ((5)) becomes 5, and
    // (getdate()) becomes the clock time of this machine. A value the field refuses is reported,
    // and the remaining fields are still filled.
    if (m_transaction) {
        for (int i = 0; i < fieldCount(); ++i) {
            QString expression = field(i).defaultExpression;
            if (expression.isEmpty() || expression.toUpper() == u"NEWID")
                continue;
            try {
                expression.remove(u'(').remove(u')');
                setDefaultExpression(field(i).name, expression);
                if (expression.toLower().contains(u"getdate"_s))
                    setValue(i, QDateTime::currentDateTime());
                else if (!expression.isEmpty() && expression != u"NULL")
                    setValue(i, expression);
            } catch (const NeskError &e) {
                show(fieldComponentName(i) + u" : "_s + e.text());
            }
        }
    }
    // Comes after the defaults, so the counter replaces whatever a default may have put into the
    // key.
    if (keyTakesCounter())
        setValue(0, SayacBul());
    const QVariant branch = sessionValue(u"SessionBranchId"_s);
    if (eSubeZorunlu && hasField(u"SUBEID"_s) && !branch.toString().isEmpty())
        setValue(u"SUBEID"_s, branch);
}

bool TDDSet::doBeforeInsert()
{
    if (transactionReadOnly())
        return false;
    // A detail row needs a master row. An empty master is given a new record first, and a master
    // still in Insert state is posted further down, so its record is complete before the detail
    // starts. A read-only transaction refuses before the master is touched.
    RecordSet *master = this->master();
    if (master && master->state() == State::Browse && master->isEmpty())
        master->insert();
    if (!eAllowedUpdateKinds.testFlag(ukInsert))
        return false;
    if (master && master->state() == State::Insert)
        master->post();
    return RecordSet::doBeforeInsert();
}

bool TDDSet::doBeforeEdit()
{
    if (!eAllowedUpdateKinds.testFlag(ukModify) || transactionReadOnly())
        return false;
    return RecordSet::doBeforeEdit();
}

// Gathers what is needed while the row can still be read: its fetched key, its bookmark and its
// audit row. doAfterDelete uses the first two to update the lists.
bool TDDSet::doBeforeDelete()
{
    if (!eAllowedUpdateKinds.testFlag(ukDelete) || transactionReadOnly())
        return false;
    RecordSet::doBeforeDelete();
    // The row in the table still carries the key it was fetched with.
    FDeleteRecId = oldValue(0);
    FDeleteRecBM = bookmark();
    useDefaultConnection();
    m_auditForWrite.reset();
    const QString user = sessionUserName();
    // A row held only on the client was never in the table: its deletion is no change to it.
    if (!user.isEmpty() && !FInsertedRecords.contains(FDeleteRecBM)) {
        AuditRow row = TableAuditLog::deleteRow(*this, TableNameFind(), user);
        if (lockType() == LockType::BatchOptimistic)
            FPendingAudit.append(row);
        else
            m_auditForWrite = row;
    }
    return true;
}

// The order matters: automatic values go in first, then the base class hook runs, and only then
// are the changed fields and the audit row worked out, so that both see the values as they will be
// stored.
void TDDSet::doBeforePost()
{
    RecordSet *master = this->master();
    if (!eMasterDetayFilter.trimmed().isEmpty() && master) {
        // Copies the master's key into the detail row. "(CARIID = :ID)" is stripped to CARIID=:ID;
        // the sign is at 6, so the detail field is CARIID, and mid(8) skips the sign and the colon
        // and gives ID. A condition of several parts yields a name the master does not have, and
        // nothing is copied.
        QString condition = eMasterDetayFilter;
        condition.remove(u'(').remove(u')').remove(u' ');
        const qsizetype equals = condition.indexOf(u'=');
        if (equals > 0) {
            const QString detailField = condition.left(equals);
            const QString masterField = condition.mid(equals + 2);
            if (!detailField.isEmpty() && !masterField.isEmpty() && hasField(detailField)
                && master->hasField(masterField))
                setValue(detailField, master->value(masterField));
        }
    }

    if (connection()) {
        const QString branch = sessionValue(u"SessionBranchId"_s).toString();
        // A value already present is kept; only a null is filled from the session.
        if (eSubeZorunlu && hasField(u"SUBEID"_s) && !branch.isEmpty()
            && value(u"SUBEID"_s).isNull())
            setValue(u"SUBEID"_s, branch);
        const int userId = sessionValue(u"SessionUserId"_s).toInt();
        // Without a user id in the session neither the user nor the date is stamped. The user id
        // fills only a null field, while the date is set anew on each post.
        if (userId != 0) {
            const bool isNew = state() == State::Insert;
            const QString userField = isNew ? u"ADD_USERID"_s : u"EDIT_USERID"_s;
            const QString dateField = isNew ? u"ADD_DATE"_s : u"EDIT_DATE"_s;
            if (hasField(userField) && value(userField).isNull())
                setValue(userField, userId);
            if (hasField(dateField))
                setValue(dateField, QDateTime::currentDateTime());
        }
    }

    // Taken before the post, because doAfterPost needs it to list an edited row under the bookmark
    // it had while being edited.
    FLastPostBookmark = bookmark();

    // eNotSetNumFZero switches off the whole pass, the change of empty strings to null included.
    if (!eNotSetNumFZero) {
        for (int i = 0; i < fieldCount(); ++i) {
            const FieldDef &f = field(i);
            try {
                const QVariant v = value(i);
                if (f.isString()) {
                    if (eEmptyStringsToNull && !v.isNull() && v.isValid() && v.toString().isEmpty())
                        setValue(i, QVariant());
                } else if (f.isInteger() || f.isFloat() || f.type.id() == QMetaType::Bool) {
                    // A null number or boolean is stored as 0, but a field with ID anywhere in its
                    // name keeps its null, as a 0 there would look like a reference to a row.
                    if ((v.isNull() || !v.isValid()) && !f.name.contains(u"ID"_s))
                        setValue(i, 0);
                }
            } catch (const NeskError &e) {
                show(u"Null to Zero "_s + e.text());
            }
        }
    }

    useDefaultConnection();
    RecordSet::doBeforePost();
    FIsNewRow = state() == State::Insert;

    // The changed fields decide which columns writeChanges puts into its INSERT or UPDATE. Values
    // are compared as text, and a null that becomes an empty string or 0 counts as changed.
    // Calculated fields have no column to write and are left out.
    if (m_transaction && lockType() == LockType::BatchOptimistic) {
        QStringList names;
        for (int i = 0; i < fieldCount(); ++i) {
            if (field(i).has(FieldDef::Calculated))
                continue;
            const QVariant before = oldValue(i);
            const QVariant now = value(i);
            const bool beforeNull = before.isNull() || !before.isValid();
            const bool nowNull = now.isNull() || !now.isValid();
            const QString beforeText = beforeNull ? QString() : before.toString();
            const QString nowText = nowNull ? QString() : now.toString();
            if (((beforeNull && !nowNull) || beforeText != nowText)
                && !names.contains(field(i).name))
                names << field(i).name;
        }
        Fmdfields = names;
    }

    // A row prepared for an earlier post that failed must not be written with this one.
    m_auditForWrite.reset();
    const QString user = sessionUserName();
    // Only edits of rows the table already holds are audited here; a row still waiting for its
    // INSERT has no stored state that could have changed. editRow may also return nothing, and
    // then no audit row is kept.
    if (!user.isEmpty() && state() == State::Edit && !FInsertedRecords.contains(bookmark())) {
        if (std::optional<AuditRow> row = TableAuditLog::editRow(*this, TableNameFind(), user)) {
            if (lockType() == LockType::BatchOptimistic)
                FPendingAudit.append(*row);
            else
                m_auditForWrite = row;
        }
    }
}

void TDDSet::doAfterPost()
{
    RecordSet::doAfterPost();
    // Without cached updates the post has written the record: nothing is left to list.
    if (!m_transaction || lockType() != LockType::BatchOptimistic) {
        Fmdfields.reset();
        FIsNewRow = false;
        FLastPostBookmark.clear();
        return;
    }
    if (Fmdfields && !Fmdfields->isEmpty()) {
        // Keyed by the bookmark itself: its numeric value repeats (rows 11 and 2561 share one).
        const QByteArray tag = bookmark();
        const QString names = Fmdfields->join(u',');
        // One entry per row: a second post of the same row replaces its list of names, so
        // writeChanges never finds two lists for one bookmark.
        auto entry = std::find_if(FModifiedFields.begin(), FModifiedFields.end(),
            [&tag](const auto &e) { return e.first == tag; });
        if (entry == FModifiedFields.end())
            FModifiedFields.append({tag, names});
        else
            entry->second = names;
    }
    Fmdfields.reset();
    const QByteArray current = bookmark();
    // A row stands in one list only. If it is inserted, posted, edited and posted again, it stays
    // in FInsertedRecords and is written once, as an INSERT with its latest values.
    if (FIsNewRow) {
        if (!FInsertedRecords.contains(current))
            FInsertedRecords.append(current);
    } else if (!FInsertedRecords.contains(FLastPostBookmark)
        && !FUpdatedRecords.contains(FLastPostBookmark)) {
        FUpdatedRecords.append(FLastPostBookmark);
    }
    FIsNewRow = false;
    FLastPostBookmark.clear();
}

void TDDSet::doAfterDelete()
{
    RecordSet::doAfterDelete();
    // Without cached updates the row is already gone from the table, so only the remembered key is
    // dropped.
    if (!m_transaction || !FDeleteRecId || lockType() != LockType::BatchOptimistic) {
        FDeleteRecId.reset();
        return;
    }
    // A row inserted since the last transaction post never reached the database: forgetting
    // it is all its deletion needs, and a DELETE of its key could hit another row.
    const bool neverWritten = FInsertedRecords.removeAll(FDeleteRecBM) > 0;
    FUpdatedRecords.removeAll(FDeleteRecBM);
    FModifiedFields.removeIf([this](const auto &entry) { return entry.first == FDeleteRecBM; });
    // The key is kept as fetched (a GUID, a text or a 64-bit number alike): the DELETE binds it.
    if (!neverWritten && !FDeleteRecId->isNull() && FDeleteRecId->isValid()) {
        // A key listed twice would make the second DELETE hit no row, which writeChanges treats as
        // an error.
        if (!FDeletedRecords.contains(*FDeleteRecId))
            FDeletedRecords.append(*FDeleteRecId);
    }
    FDeleteRecId.reset();
}

void TDDSet::doAfterCancel()
{
    RecordSet::doAfterCancel();
    FLastPostBookmark.clear();
}

void TDDSet::doBeforeScroll()
{
    if (FDisableScrollEvents <= 0)
        RecordSet::doBeforeScroll();
}

void TDDSet::doAfterScroll()
{
    if (FDisableScrollEvents <= 0)
        RecordSet::doAfterScroll();
}

// Writes deletes, then inserts, then updates, then audit rows, so a new row can take over a unique
// value that a deleted row held. Each list moves to its written counterpart only when it has been
// worked through completely. The method neither commits nor rolls back: the caller runs it inside
// a transaction and settles the lists afterwards.
void TDDSet::writeChanges(Connection &connection)
{
    if (FDeletedRecords.isEmpty() && FInsertedRecords.isEmpty() && FUpdatedRecords.isEmpty()
        && FPendingAudit.isEmpty())
        return;
    if (fieldCount() == 0)
        throw NeskError(u"%1 veri kümesinin anahtar alanı yok"_s.arg(name()));
    const SqlDialect dialect = connection.dialect();
    const QString tableName = updateTableName();
    if (tableName.isEmpty())
        throw NeskError(u"%1 veri kümesinin yazılacak tablosu yok"_s.arg(name()));
    const QString table = dialect.quoteIdentifier(tableName);
    const FieldDef &key = field(0);
    const QString keyCondition = dialect.quoteIdentifier(key.name) + u" = ?"_s;

    // Rows and their changed fields by bookmark, looked up once per written row.
    QHash<QByteArray, int> rowByBookmark;
    rowByBookmark.reserve(recordCount());
    for (int row = 0; row < recordCount(); ++row)
        rowByBookmark.insert(bookmarkAt(row), row);
    QHash<QByteArray, QString> namesByBookmark;
    namesByBookmark.reserve(FModifiedFields.size());
    for (const auto &[tag, names] : std::as_const(FModifiedFields))
        namesByBookmark.insert(tag, names);

    // Rows changed alike share one statement text: it is prepared once for all of them.
    std::map<QString, QSqlQuery> prepared;
    const auto run = [&](const QString &sql, const QVariantList &values) -> QSqlQuery & {
        // std::map does not move its entries, so the returned reference stays valid while further
        // statements are added. Another run with the same text executes the same query object
        // again, so its result has to be read before that.
        auto [entry, isNew] = prepared.try_emplace(sql, connection.database());
        QSqlQuery &query = entry->second;
        if (isNew) {
            query.setForwardOnly(true);
            if (!query.prepare(sql))
                connection.raise(query.lastError());
        }
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            connection.raise(query.lastError());
        return query;
    };

    // The names of a row's changed fields, with the row's current values bound to them.
    const auto changedValues = [&](int row, const QString &names, QStringList &columns,
                                   QVariantList &values) {
        // Field names come from the list kept by bookmark, values from the cached row, so the
        // row's latest state is written. A name the set no longer has stops the whole write
        // instead of silently losing a change.
        for (const QString &fieldName : names.split(u',', Qt::SkipEmptyParts)) {
            const int index = fieldIndex(fieldName);
            if (index < 0)
                throw NeskError(u"%1 veri kümesinde %2 alanı yok"_s.arg(name(), fieldName));
            if (field(index).has(FieldDef::ReadOnly) || field(index).has(FieldDef::Calculated))
                continue;
            const QVariant value = valueAt(row, index);
            checkStorable(dialect, field(index), value);
            columns << dialect.quoteIdentifier(field(index).name);
            values << value;
        }
    };

    for (const QVariant &keyValue : std::as_const(FDeletedRecords)) {
        QSqlQuery &query = run(u"DELETE FROM "_s + table + u" WHERE "_s + keyCondition, {keyValue});
        // No row matched the key, for instance because another user has deleted it; the exception
        // stops the batch. A driver that cannot tell the count reports -1, which passes.
        if (query.numRowsAffected() == 0)
            throw DbError(u"Silinecek kayıt bulunamadı: %1 %2 = %3"_s.arg(
                tableName, key.name, keyValue.toString()));
    }
    FDelRecords.append(FDeletedRecords);
    FDeletedRecords.clear();

    // The changed fields of a cached row; -1 when the row or its field list is gone or nothing
    // in it changed.
    const auto changesOf
        = [&](const QByteArray &bookmark, QStringList &columns, QVariantList &values) {
              const int row = rowByBookmark.value(bookmark, -1);
              const auto names = namesByBookmark.constFind(bookmark);
              if (row < 0 || names == namesByBookmark.constEnd())
                  return -1;
              changedValues(row, names.value(), columns, values);
              return columns.isEmpty() ? -1 : row;
          };
    for (const QByteArray &bookmark : std::as_const(FInsertedRecords)) {
        QStringList columns;
        QVariantList values;
        // A new row in which no field was filled produces no INSERT, yet it moves to the written
        // list with the others.
        if (changesOf(bookmark, columns, values) < 0)
            continue;
        const QString insert = u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s)
            + u") VALUES ("_s + QStringList(columns.size(), u"?"_s).join(u", "_s) + u')';
        if (key.has(FieldDef::AutoIncrement)) {
            // The server's identity goes back into the row, so that a later edit or delete of
            // it addresses the row written here.
            QSqlQuery &query = run(dialect.insertReturningIdentity(insert, key.name), values);
            if (!query.next() || query.value(0).isNull())
                throw DbError(u"%1 tablosuna eklenen satırın kimliği okunamadı"_s.arg(tableName));
            // The key is only noted here and reaches the row in acceptWrittenChanges, since a
            // rollback would make it invalid.
            FInsertedKeys.append({bookmark, query.value(0)});
        } else {
            run(insert, values);
        }
    }
    FInsRecords.append(FInsertedRecords);
    FInsertedRecords.clear();

    for (const QByteArray &bookmark : std::as_const(FUpdatedRecords)) {
        QStringList columns;
        QVariantList values;
        const int row = changesOf(bookmark, columns, values);
        if (row < 0)
            continue;
        // The row is addressed by the key it was fetched with, even when the edit changed it.
        const QVariant fetchedKey = originalAt(row, 0);
        // Appended last, because its placeholder stands last: with columns A and B the statement
        // is SET A = ?, B = ? WHERE key = ?, and the key is the third value.
        values << fetchedKey;
        QSqlQuery &query = run(u"UPDATE "_s + table + u" SET "_s + columns.join(u" = ?, "_s)
                + u" = ? WHERE "_s + keyCondition,
            values);
        if (query.numRowsAffected() == 0)
            throw DbError(u"Güncellenecek kayıt bulunamadı: %1 %2 = %3"_s.arg(
                tableName, key.name, fetchedKey.toString()));
    }
    FUpdRecords.append(FUpdatedRecords);
    FUpdatedRecords.clear();

    // The audit rows follow the changes they describe, inside the same transaction.
    for (const AuditRow &row : std::as_const(FPendingAudit))
        TableAuditLog::write(connection, row, m_prompt ? m_prompt : defaultPrompt);
    FWrittenAudit.append(FPendingAudit);
    FPendingAudit.clear();
}

// Puts the lists back after a rollback, so the next writeChanges repeats the whole batch. It also
// suits a batch that broke off halfway: if an INSERT failed, the finished deletes return from
// FDelRecords, while the inserts never left their list. FModifiedFields is not touched by writing
// and is still complete.
void TDDSet::restoreWrittenLists()
{
    FDeletedRecords.append(FDelRecords);
    FInsertedRecords.append(FInsRecords);
    FUpdatedRecords.append(FUpdRecords);
    FDelRecords.clear();
    FInsRecords.clear();
    FUpdRecords.clear();
    // Written audit rows go in front, which keeps the order in which the changes were made.
    FPendingAudit = FWrittenAudit + FPendingAudit;
    FWrittenAudit.clear();
    FInsertedKeys.clear();
}

void TDDSet::acceptWrittenChanges()
{
    // acceptBatch has to run first, since clearChangeLists also empties the keys it is given. A
    // closed set has no rows to update and only loses its lists.
    if (isActive())
        acceptBatch(FInsertedKeys);
    clearChangeLists();
}

// Forgets what was to be written; the rows held in the set keep their edited values.
void TDDSet::dropChanges()
{
    clearChangeLists();
}

QString TDDSet::DDSetExcStr(const QString &message) const
{
    const QString language = sessionValue(u"SessionLanguage"_s).toString();
    if (!connection())
        return message;
    return TranslateSentence(*connection(), language, message);
}

void TDDSet::setDiagnosticSink(std::function<void(const QStringList &)> sink)
{
    diagnosticSink = std::move(sink);
}

// Lists the fields of the current record whose value does not fit their type or length, for the
// message after a failed write. The opening and closing lines are there even when nothing was
// found, so a result of two lines means no suspect field.
QStringList TDDSet::CheckForInvalidData() const
{
    QStringList lines {u"çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin /*"_s};
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef &f = field(i);
        const QVariant v = value(i);
        const bool null = !v.isValid() || v.isNull();
        const QString text = null ? QString()
            : f.isFloat()         ? QLocale().toString(v.toDouble(), 'g', 17)
                                  : v.toString();
        const QString line = u"%1 (%2) size(%3) : %4"_s.arg(
            f.name, FieldTypeName(FieldTypeOf(f)), QString::number(f.size), text);
        bool ok = true;
        if (f.isFloat()) {
            QLocale().toDouble(text, &ok);
            if (!ok)
                lines << line;
        } else if (f.isInteger()) {
            text.toInt(&ok);
            // For text only the length is checked: 13 characters in a field of size 10 are
            // reported as 3 too many. A size of 0 or less means no limit is known.
            if (!ok)
                lines << line;
        } else if (f.isString() && !null && f.size > 0 && text.size() > f.size) {
            lines << line + u" - %1 karakter fazla girilmiş"_s.arg(text.size() - f.size);
        }
    }
    lines << u"çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin */"_s;
    if (diagnosticSink)
        diagnosticSink(lines);
    else
        qInfo().noquote() << lines.join(u'\n');
    return lines;
}

// Returns true only when the first open succeeds, after which columns that are too narrow are
// widened. If it fails, missing columns are added and the set is opened again; an error in that
// second attempt reaches the caller. A set already open is left alone.
bool TDDSet::OpenFix()
{
    if (isActive())
        return false;
    try {
        open();
    } catch (const NeskError &) {
        // Whatever stopped the open, the table may lack designed columns.
        AlterTable();
        return false;
    }
    ModifyTable();
    return true;
}

bool TDDSet::ModifyTable()
{
    widenColumns(requireConnection());
    open();
    return true;
}

bool TDDSet::AlterTable()
{
    addColumns(requireConnection());
    open();
    return true;
}

// Compares each designed field with the real column and only ever widens: a column of 20 designed
// as 50 is altered, one of 50 designed as 20 stays. Columns the table lacks are left to
// addColumns.
void TDDSet::widenColumns(Connection &connection)
{
    const SqlDialect dialect = connection.dialect();
    const TableSchema schema(dialect);
    RecordSet current;
    current.open(connection, dialect.firstRowQuery(eTableName));
    QStringList statements;
    for (const DesignedField &designed : std::as_const(designedFields)) {
        const int index = current.fieldIndex(designed.name);
        if (index < 0 || designed.tag == DesignedField::computedTag)
            continue;
        // A column without a length (text, nvarchar(max)) is as wide as a column gets.
        const int size = current.field(index).size;
        if (size <= 0 || size >= designed.size)
            continue;
        QSqlQuery type = connection.execute(schema.columnTypeQuery(), {eTableName, designed.name});
        if (!type.next())
            continue;
        // The catalogue's type and nullability are handed on, so that widening the column does not
        // change either of them; NO in the second value means the column refuses nulls.
        statements << schema.widenColumn(eTableName, designed.name, type.value(0).toString(),
            designed.size, type.value(1).toString().compare(u"NO"_s, Qt::CaseInsensitive) == 0);
    }
    if (statements.isEmpty())
        return;
    // All or none: a failing ALTER leaves the table as it was.
    std::optional<Transaction> transaction;
    // Inside a transaction that is already open the statements join it, and its owner decides on
    // the commit.
    if (!connection.inTransaction())
        transaction.emplace(connection);
    for (const QString &statement : std::as_const(statements))
        connection.execute(statement);
    if (transaction)
        transaction->commit();
}

// Adds the designed fields that the table does not have yet. A field whose type has no counterpart
// in the database is reported and skipped, while the others are still added.
void TDDSet::addColumns(Connection &connection)
{
    const SqlDialect dialect = connection.dialect();
    const TableSchema schema(dialect);
    RecordSet current;
    current.open(connection, dialect.firstRowQuery(eTableName));
    QStringList statements;
    for (const DesignedField &designed : std::as_const(designedFields)) {
        if (current.hasField(designed.name))
            continue;
        const std::optional<QString> statement = schema.addColumn(eTableName, designed);
        if (statement)
            statements << *statement;
        else
            show(u"Bu Alan Tipi Bulunamadı; Field Name :"_s + designed.name);
    }
    if (statements.isEmpty())
        return;
    // As in widenColumns, the additions succeed or fail together, and a commit happens here only
    // if the transaction was started here.
    std::optional<Transaction> transaction;
    if (!connection.inTransaction())
        transaction.emplace(connection);
    for (const QString &statement : std::as_const(statements))
        connection.execute(statement);
    if (transaction)
        transaction->commit();
}
