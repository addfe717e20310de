/*
 * Holds a statement's result as rows with a cursor and writes changed records back to a table.
 * open() copies the values into one flat list, m_values, where a row is an offset; a static set
 * keeps all rows, a forward-only set just the current one. edit(), insert() and append() prepare a
 * record in m_buffer, setValue() changes only that buffer, and post() writes it to the server or,
 * without the optimistic lock, keeps it for a batch. Moving the cursor posts an open edit first,
 * then reopens the open detail sets. Events fire around these steps through the do... methods.
 */
#include "data/RecordSet.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/NeskError.h"
#include "data/Transaction.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QtEndian>

#include <optional>

using namespace Qt::StringLiterals;

// Bool is not counted as an integer; toFieldType() converts it in a branch of its own.
bool FieldDef::isInteger() const
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool FieldDef::isFloat() const
{
    return type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

bool FieldDef::isString() const
{
    return type.id() == QMetaType::QString || type.id() == QMetaType::QChar;
}

bool FieldDef::isDateTime() const
{
    return type.id() == QMetaType::QDate || type.id() == QMetaType::QTime
        || type.id() == QMetaType::QDateTime;
}

namespace {

// PostgreSQL folds only the ASCII letters of an unquoted name, so only those are raised back:
// a Turkish dotless ı stays as the park's name has it.
QString asciiUpper(const QString &name)
{
    // Example: "satış_no" becomes "SATış_NO"; ı and ş lie outside a to z and stay.
    QString result = name;
    for (QChar &c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

// A value given to a field, in the field's type. Empty text is no value for a field that is
// not a text field.
QVariant toFieldType(const FieldDef &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Text fields leave before the empty-text test, so an empty string stays an empty string there
    // and does not become null.
    if (field.isString())
        return value.toString();
    const bool isText = value.metaType().id() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    if (isText && text.isEmpty())
        return {};
    bool ok = true;
    QVariant result;
    if (field.isInteger()) {
        const qlonglong n = isText ? text.toLongLong(&ok) : value.toLongLong(&ok);
        result = n;
    } else if (field.isFloat()) {
        double d = 0;
        if (isText) {
            // The user's locale is tried first and the plain form with a dot second. Where the
            // comma is the decimal sign, "2,5" is read by the first; where the dot groups
            // thousands, "1.234" means 1234.
            d = QLocale().toDouble(text, &ok);
            if (!ok)
                d = text.toDouble(&ok);
        } else {
            d = value.toDouble(&ok);
        }
        result = d;
    } else if (field.type.id() == QMetaType::Bool) {
        if (isText) {
            const QString lower = text.toLower();
            // Text other than these four words is refused, while a non-text value follows
            // QVariant's own rule for bool.
            ok = lower == u"true" || lower == u"false" || lower == u"1" || lower == u"0";
            result = lower == u"true" || lower == u"1";
        } else {
            result = value.toBool();
        }
    } else if (field.type.id() == QMetaType::QDateTime || field.type.id() == QMetaType::QDate) {
        // Text is tried as ISO first, which is what QVariant converts from, then as the locale's
        // short date and time, then as its short date alone, which gets midnight.
        QDateTime dt = value.toDateTime();
        if (isText && !dt.isValid())
            dt = QLocale().toDateTime(text, QLocale::ShortFormat);
        if (isText && !dt.isValid())
            dt = QDateTime(QLocale().toDate(text, QLocale::ShortFormat), QTime(0, 0));
        ok = dt.isValid();
        result = field.type.id() == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
    } else {
        result = value;
        if (result.metaType() != field.type && result.canConvert(field.type))
            ok = result.convert(field.type);
    }
    if (!ok)
        throw NeskError(u"'%1' değeri %2 alanına uygun değil"_s.arg(value.toString(), field.name));
    if (field.isInteger() || field.isFloat())
        result.convert(field.type);
    return result;
}

// Two nulls are equal and a null differs from every real value, an empty string included.
// writeRow() relies on this to notice a field that was cleared or filled.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    return a == b;
}

// The id is stored low byte first: 258 gives the bytes 2, 1, 0, 0. rowOf() reads it back in the
// same order.
QByteArray bookmarkOf(quint32 id)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(id, bytes.data());
    return bytes;
}

} // namespace

// Unlinks in both directions, so neither a master nor a detail that lives longer keeps a pointer
// to this set. Details stay open but have no master from now on.
RecordSet::~RecordSet()
{
    if (m_master)
        m_master->m_details.removeAll(this);
    for (RecordSet *detail : std::as_const(m_details))
        detail->m_master = nullptr;
}

// Closes first, because open() does nothing on an active set. The statement and parameters are
// kept, so a later open() without arguments runs the same query again.
void RecordSet::open(Connection &connection, const QString &sql, const QVariantList &parameters)
{
    close();
    m_connection = &connection;
    m_commandText = sql;
    m_parameters = parameters;
    open();
}

void RecordSet::open()
{
    if (isActive())
        return;
    // Runs before the connection, statement and parameters are looked at, so a beforeOpen handler
    // can still set them.
    doBeforeOpen();
    if (!m_connection)
        throw NeskError(u"Kayıt kümesinin bağlantısı yok: %1"_s.arg(m_name));
    QString sql = m_commandText;
    QVariantList parameters = m_parameters;
    // A detail reads its ":NAME" parameters from the master's current record.
    if (m_master && parameters.isEmpty()) {
        // Rewrites each ":NAME" as "?" and collects the values in the same order. In "ID = :ID AND
        // T = ':x' AND D::date" only :ID is replaced: the quoted text is copied as it is, and a
        // colon next to another colon is a PostgreSQL cast.
        QString plain;
        QChar quote;
        for (qsizetype i = 0; i < sql.size(); ++i) {
            const QChar c = sql[i];
            if (!quote.isNull()) {
                // A doubled quote inside a literal closes and at once reopens it, so the state is
                // right again after the pair.
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u':' && i + 1 < sql.size()
                && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
                && (i == 0 || sql[i - 1] != u':')) {
                qsizetype end = i + 1;
                while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
                    ++end;
                const QString name = sql.mid(i + 1, end - i - 1);
                // A closed master or an unknown name binds null. A condition such as "ID = ?" then
                // matches no row and the detail opens empty.
                parameters << (m_master->isActive() && m_master->hasField(name)
                        ? m_master->value(name)
                        : QVariant());
                plain += u'?';
                // The loop's own increment then moves on to the first character after the name.
                i = end - 1;
                continue;
            }
            plain += c;
        }
        sql = plain;
    }
    try {
        runAndRead(sql, parameters);
    } catch (...) {
        // The rows may have been read in part. The result is dropped before doOpenFailed() runs,
        // so the set is already inactive there, and the error still reaches the caller.
        clearResult();
        doOpenFailed();
        throw;
    }
    doAfterOpen();
    doAfterScroll();
    notifyObservers(-1);
    reopenDetails();
}

// Builds the field list from the result's columns, then reads all rows for a static set or the
// first one otherwise. An error on the way leaves a half-filled set, which open() clears.
void RecordSet::runAndRead(const QString &sql, const QVariantList &parameters)
{
    // A static set copies every row and lets the query go, so it reads forward only too: the
    // driver then hands the rows over one by one as the server sends them, instead of first
    // holding the whole result.
    m_query = m_connection->execute(sql, parameters, true);
    // PostgreSQL reports unquoted names in lower case; the program names fields in upper case.
    m_upperCaseNames = !m_connection->dialect().isTSql();
    // With T-SQL the flags taken from the driver below are final. Otherwise resolveFieldFlags()
    // asks the server for the rest before the first change.
    m_flagsResolved = !m_upperCaseNames;
    const QSqlRecord record = m_query.record();
    m_fields.clear();
    m_fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        FieldDef def;
        def.name = m_upperCaseNames ? asciiUpper(f.name()) : f.name();
        def.type = f.metaType();
        // Qt gives a negative length when it is not known; that becomes 0.
        def.size = f.length() > 0 ? f.length() : 0;
        def.flags = (f.isAutoValue() ? FieldDef::AutoIncrement : 0)
            | (f.isReadOnly() ? FieldDef::ReadOnly : 0)
            | (f.requiredStatus() == QSqlField::Required ? FieldDef::Required : 0);
        // Settings are kept by upper-case name outside m_fields, which is rebuilt here, so they
        // survive closing and can be made before the first open.
        const auto setting = m_fieldSettings.constFind(def.name.toUpper());
        if (setting != m_fieldSettings.constEnd()) {
            def.defaultExpression = setting->defaultExpression;
            def.displayFormat = setting->displayFormat;
        }
        m_fields.append(def);
    }
    m_state = State::Browse;
    // Bookmarks count the rows as read, so a reopened set finds the same positions again.
    m_nextRowId = 1;
    if (m_cursorType == CursorType::Static) {
        while (fetchOne()) { }
        // The rows are copied by now, so the driver's result can be released.
        m_query.finish();
        m_current = -1;
        if (m_rows.isEmpty()) {
            m_eof = m_bof = true;
        } else {
            m_current = 0;
            m_bof = true;
            m_eof = false;
        }
    } else {
        m_bof = true;
        // The first row is fetched at once, so value() works straight after opening. An empty
        // result is at its beginning and its end together.
        m_eof = !fetchOne();
        m_current = m_eof ? -1 : 0;
    }
}

// Appends the next row and returns true, or returns false at the end. A server error on the way is
// raised, so a broken read is never taken for a complete one.
bool RecordSet::fetchOne()
{
    if (!m_query.isActive())
        return false;
    if (!m_query.next()) {
        // The server can fail part way through the rows (a division by zero in row 5000):
        // that is no end of the rows.
        if (m_query.lastError().isValid())
            m_connection->raise(m_query.lastError());
        return false;
    }
    if (m_cursorType == CursorType::ForwardOnly) {
        // Just one row is held at a time: its values start again at offset 0 and m_rows.first() is
        // the current record.
        m_rows.clear();
        m_values.clear();
    }
    Row row;
    // Both offsets name the same block as long as the row is unchanged; post() separates them when
    // a batch edit needs the old values too.
    row.values = row.original = m_values.size();
    row.id = m_nextRowId++;
    for (int i = 0; i < m_fields.size(); ++i)
        m_values.append(m_query.value(i));
    m_rows.append(row);
    return true;
}

// With 3 fields the third row read starts at offset 6, so its field 1 lies at 7.
const QVariant &RecordSet::valueOf(const Row &row, int index) const
{
    return m_values.at(row.values + index);
}

// A negative offset marks a row without original values, and each of its fields reads as null.
QVariant RecordSet::originalOf(const Row &row, int index) const
{
    return row.original < 0 ? QVariant() : m_values.at(row.original + index);
}

QVariantList RecordSet::valuesOf(const Row &row) const
{
    return m_values.mid(row.values, m_fields.size());
}

// Appends a block and returns where it starts. Rows hold offsets, not pointers, so they stay right
// when the list grows and moves. Blocks no longer used remain until the result is cleared.
qsizetype RecordSet::store(const QVariantList &values)
{
    const qsizetype offset = m_values.size();
    m_values.append(values);
    return offset;
}

// Writes in place, so the list must have exactly one value per field; a longer one would run into
// the next row. If the row's original shares the block, it changes as well, which is why the first
// batch edit takes a new block.
void RecordSet::overwrite(const Row &row, const QVariantList &values)
{
    std::copy(values.cbegin(), values.cend(), m_values.begin() + row.values);
}

// Fires no event and tells no observer, so a failed open() and close() can both use it and add
// their own calls.
void RecordSet::clearResult()
{
    m_query = QSqlQuery();
    m_fields.clear();
    // A closed set holds no rows, nor room for them.
    m_rows = {};
    m_values = {};
    m_deletedRows.clear();
    m_buffer.clear();
    m_modified = false;
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
}

// Details close with their master, and each closes its own details in turn. On a set that is not
// open nothing happens and no event fires.
void RecordSet::close()
{
    if (!isActive())
        return;
    clearResult();
    doAfterClose();
    notifyObservers(-1);
    for (RecordSet *detail : std::as_const(m_details))
        detail->close();
}

// Ignores case. When a join returns the same name twice, the first column is found; the other can
// be reached by its index.
int RecordSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Stored by name for later openings and also put into the field now if the set is open.
void RecordSet::setDefaultExpression(const QString &fieldName, const QString &expression)
{
    m_fieldSettings[fieldName.toUpper()].defaultExpression = expression;
    const int index = fieldIndex(fieldName);
    if (index >= 0)
        m_fields[index].defaultExpression = expression;
}

// Kept in the same two places as the default expression.
void RecordSet::setDisplayFormat(const QString &fieldName, const QString &format)
{
    m_fieldSettings[fieldName.toUpper()].displayFormat = format;
    const int index = fieldIndex(fieldName);
    if (index >= 0)
        m_fields[index].displayFormat = format;
}

// A set named tblPark with a field AD gives tblParkAD; an index out of range gives the set's name
// alone.
QString RecordSet::fieldComponentName(int index) const
{
    return m_name + m_fields.value(index).name;
}

// While a record is edited or inserted the buffer is read, so callers see values not yet posted.
// Otherwise the current row answers, or null when there is none; only a wrong index raises an
// error.
QVariant RecordSet::value(int index) const
{
    if (index < 0 || index >= m_fields.size())
        throw NeskError(u"Alan bulunamadı: %1. alan"_s.arg(index + 1));
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.at(index);
    // m_current goes on counting here although one row is held: on the fifth row it is 4, so it
    // cannot serve as an index.
    if (m_cursorType == CursorType::ForwardOnly)
        return m_eof || m_rows.isEmpty() ? QVariant() : valueOf(m_rows.first(), index);
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    return valueOf(m_rows[m_current], index);
}

QVariant RecordSet::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw NeskError(u"Alan bulunamadı: %1"_s.arg(name));
    return value(index);
}

// The value before the changes not yet written. A new record has none and gives null. After an
// optimistic post the written values are the old ones.
QVariant RecordSet::oldValue(int index) const
{
    if (index < 0 || index >= m_fields.size())
        throw NeskError(u"Alan bulunamadı: %1. alan"_s.arg(index + 1));
    if (m_state == State::Insert || m_current < 0 || m_current >= m_rows.size())
        return {};
    return originalOf(m_rows[m_current], index);
}

// Changes only the buffer; the row stays as it was until post(). A value that does not fit the
// field raises an error and leaves the buffer's earlier value in place.
void RecordSet::setValue(int index, const QVariant &value)
{
    if (index < 0 || index >= m_fields.size())
        throw NeskError(u"Alan bulunamadı: %1. alan"_s.arg(index + 1));
    if (m_state != State::Edit && m_state != State::Insert)
        throw NeskError(u"%1 kayıt kümesi düzenleme durumunda değil"_s.arg(m_name));
    m_buffer[index] = toFieldType(m_fields[index], value);
    m_modified = true;
}

void RecordSet::setValue(const QString &name, const QVariant &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw NeskError(u"Alan bulunamadı: %1"_s.arg(name));
    setValue(index, value);
}

// Reads any row without moving the cursor and without events. The row under the cursor shows the
// buffer while a change is open, and positions outside the set give null instead of an error.
QVariant RecordSet::valueAt(int row, int index) const
{
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(index);
    if (row < 0 || row >= m_rows.size() || index < 0 || index >= m_fields.size())
        return {};
    if (m_cursorType == CursorType::ForwardOnly)
        return valueOf(m_rows.first(), index);
    return valueOf(m_rows[row], index);
}

void RecordSet::first()
{
    if (m_cursorType == CursorType::ForwardOnly) {
        if (m_current != 0)
            throw NeskError(u"İleri yönlü kayıt kümesi başa dönemez"_s);
        return;
    }
    moveTo(0);
}

void RecordSet::next()
{
    if (m_cursorType == CursorType::ForwardOnly) {
        if (m_eof)
            return;
        m_bof = false;
        if (fetchOne()) {
            // Only the count moves on; fetchOne() has already replaced the row held.
            ++m_current;
        } else {
            m_eof = true;
            m_rows.clear();
            m_values.clear();
        }
        return;
    }
    // At the last row the cursor stays where it is and only m_eof is set, so value() still gives
    // the last record. Loops must test eof, not the value.
    if (m_current + 1 >= m_rows.size()) {
        if (m_state == State::Edit || m_state == State::Insert)
            post();
        m_eof = true;
        return;
    }
    moveTo(m_current + 1);
}

void RecordSet::prior()
{
    if (m_cursorType == CursorType::ForwardOnly)
        throw NeskError(u"İleri yönlü kayıt kümesi geri gidemez"_s);
    // The mirror of next(): on the first row an open change is posted, m_bof is set and the cursor
    // stays.
    if (m_current <= 0) {
        if (m_state == State::Edit || m_state == State::Insert)
            post();
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
}

void RecordSet::last()
{
    if (m_cursorType == CursorType::ForwardOnly)
        throw NeskError(u"İleri yönlü kayıt kümesi sona atlayamaz"_s);
    moveTo(int(m_rows.size()) - 1);
}

// The common way for moves within a static set. A row outside the range lands on the nearest end.
void RecordSet::moveTo(int row)
{
    // Posted before the row count is read below, because posting a new record adds a row. If
    // post() raises an error, the cursor does not move and the change stays open.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    if (m_rows.isEmpty()) {
        m_current = -1;
        m_eof = m_bof = true;
        return;
    }
    const int target = std::clamp(row, 0, int(m_rows.size()) - 1);
    // Staying on the same row fires no scroll events and leaves the details alone; it only takes
    // back an end-of-set mark.
    if (target != m_current) {
        scrollTo(target);
    } else {
        m_eof = false;
    }
    m_bof = m_current == 0 && row <= 0;
}

// beforeScroll still sees the old row; afterScroll and the reopened details see the new one.
// Changing this order would give details the parameters of the wrong record.
void RecordSet::scrollTo(int row)
{
    doBeforeScroll();
    m_current = row;
    m_eof = false;
    m_bof = false;
    doAfterScroll();
    reopenDetails();
}

// During an insert this is the id already reserved for the new record. post() gives the row the
// same id, so the bookmark stays good.
QByteArray RecordSet::bookmark() const
{
    if (m_state == State::Insert)
        return bookmarkOf(m_bufferId);
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    return bookmarkOf(m_rows[m_current].id);
}

// Searches by id, since inserting and deleting shift the row numbers. Ids only count up while the
// set is open, so a bookmark of a deleted row finds nothing and never another row.
int RecordSet::rowOf(const QByteArray &bookmark) const
{
    if (bookmark.size() != 4)
        return -1;
    const quint32 id = qFromLittleEndian<quint32>(bookmark.constData());
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return i;
    return -1;
}

// When the bookmark is unknown, the cursor and an open change are left as they were.
bool RecordSet::gotoBookmark(const QByteArray &bookmark)
{
    const int row = rowOf(bookmark);
    if (row < 0)
        return false;
    moveTo(row);
    return true;
}

void RecordSet::checkEditable() const
{
    if (!isActive())
        throw NeskError(u"%1 kayıt kümesi açık değil"_s.arg(m_name));
    if (m_cursorType == CursorType::ForwardOnly)
        throw NeskError(u"İleri yönlü kayıt kümesi değiştirilemez: %1"_s.arg(m_name));
}

// Asked for only before a first change, so a set that is just read costs no extra query. The flags
// decide which fields writeRow() leaves out and whether it fetches a new identity.
void RecordSet::resolveFieldFlags()
{
    if (m_flagsResolved || !m_connection)
        return;
    m_flagsResolved = true;
    // The PostgreSQL driver does not say which result columns the server fills itself.
    const QString table = updateTableName();
    const QString sql = m_connection->dialect().generatedColumnsQuery();
    if (table.isEmpty() || sql.isEmpty())
        return;
    // Each row gives a column's name, then whether it is an identity and whether it is read-only.
    // Columns the statement did not select are skipped.
    QSqlQuery query = m_connection->execute(sql, {table});
    while (query.next()) {
        const int index = fieldIndex(query.value(0).toString());
        if (index < 0)
            continue;
        if (query.value(1).toInt() != 0)
            m_fields[index].flags |= FieldDef::AutoIncrement;
        if (query.value(2).toInt() != 0)
            m_fields[index].flags |= FieldDef::ReadOnly;
    }
}

// Does nothing more when a change is already open. Without a current row it starts a new record
// instead. A false result means that the change was refused and the set stays in Browse.
bool RecordSet::edit()
{
    checkEditable();
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (m_current < 0 || m_current >= m_rows.size())
        return insert();
    resolveFieldFlags();
    if (!doBeforeEdit())
        return false;
    // Copied only after the hook, so the buffer starts from the row as the hook left it.
    m_buffer = valuesOf(m_rows[m_current]);
    m_bufferId = m_rows[m_current].id;
    m_modified = false;
    m_state = State::Edit;
    doAfterEdit();
    return true;
}

// The new record goes in front of the current one: with the cursor on row 2 it becomes row 2 and
// the old one row 3. In an empty set it becomes row 0.
bool RecordSet::insert()
{
    return beginNewRecord(std::max(m_current, 0));
}

bool RecordSet::append()
{
    return beginNewRecord(-1);
}

// Opens a new record in the buffer only; a negative position means the end. m_rows does not change
// before post(), so cancelling has nothing to remove.
bool RecordSet::beginNewRecord(int position)
{
    checkEditable();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    resolveFieldFlags();
    if (!doBeforeInsert())
        return false;
    doBeforeScroll();
    m_buffer = QVariantList(m_fields.size());
    // The id is taken now so that bookmark() can name the record before it is posted.
    m_bufferId = m_nextRowId++;
    m_insertAt = position < 0 ? int(m_rows.size()) : std::min(position, int(m_rows.size()));
    m_modified = false;
    m_state = State::Insert;
    try {
        // Runs in the Insert state, because a handler fills in starting values with setValue(),
        // which refuses other states.
        doOnNewRecord();
    } catch (...) {
        m_state = State::Browse;
        m_buffer.clear();
        throw;
    }
    // Starting values set by the handler do not count as a change to the record.
    m_modified = false;
    doAfterInsert();
    doAfterScroll();
    return true;
}

// Finishes an open change and does nothing in other states. With the optimistic lock the server is
// written first and the set after it: if that fails, the state and the buffer are untouched and
// the record can be corrected and posted again or cancelled.
void RecordSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // Comes before the buffer is used, so a handler can still change values, or stop the post by
    // raising an error.
    doBeforePost();
    const bool isNew = m_state == State::Insert;
    Row row = isNew ? Row() : m_rows[m_current];
    if (isNew)
        row.id = m_bufferId;
    if (m_lockType == LockType::Optimistic) {
        std::optional<Transaction> transaction;
        // A transaction already running is joined and left for its owner to commit; one is started
        // here only if doAfterWrite() must stand or fall with the row.
        if (writeNeedsTransaction() && !m_connection->inTransaction())
            transaction.emplace(*m_connection);
        // The written values take the identity the server gives; the record being edited keeps
        // none until the write stands, so that a post tried again after a failure inserts anew.
        QVariantList written = m_buffer;
        writeRow(row, written, isNew);
        doAfterWrite();
        if (transaction)
            transaction->commit();
        if (isNew)
            row.values = store(written);
        else
            overwrite(row, written);
        // What was written now counts as the original, so the next edit sends only what differs
        // from it.
        row.original = row.values;
    } else if (isNew) {
        row.values = store(m_buffer);
        row.inserted = true;
    } else {
        // The values as read stay where they are, for writing and for cancelling the batch.
        if (row.values == row.original)
            row.values = store(m_buffer);
        else
            overwrite(row, m_buffer);
        // Example: a row read at offset 3 in a list of 12 values gets its edited copy at 12 and
        // keeps 3 as its original; a second edit overwrites from 12.
        row.modified = true;
    }
    if (isNew) {
        m_rows.insert(m_insertAt, row);
        // The cursor goes to the new record, wherever it was before.
        m_current = m_insertAt;
        m_eof = m_bof = false;
    } else {
        m_rows[m_current] = row;
    }
    // Set before afterPost fires, so a handler finds a finished record and may start another
    // change.
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    doAfterPost();
    notifyObservers(isNew ? -1 : m_current);
}

// The first field is taken as the key, so the statement must select a column there that identifies
// one row of the table. The caller binds the value for the mark.
QString RecordSet::keyCondition() const
{
    return m_connection->dialect().quoteIdentifier(m_fields.first().name) + u" = ?"_s;
}

// Builds an INSERT or UPDATE with only the fields that need writing. Changing AD from "Ali" to
// "Veli" in the record with ID 7 sends UPDATE ... SET AD = ? WHERE ID = ? with the values Veli and
// 7. An edit that changed nothing sends no statement.
void RecordSet::writeRow(const Row &row, QVariantList &values, bool isNew)
{
    const QString table = updateTableName();
    if (table.isEmpty() || m_fields.isEmpty())
        throw NeskError(u"%1 kayıt kümesinin güncellenecek tablosu yok"_s.arg(m_name));
    const SqlDialect dialect = m_connection->dialect();
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (f.has(FieldDef::Calculated) || f.has(FieldDef::ReadOnly))
            continue;
        const QVariant &v = values.at(i);
        checkStorable(dialect, f, v);
        // A new record leaves out its null fields, so the table's defaults apply to them. An
        // edited one takes each field that differs from its original, including one set to null.
        const bool take = isNew ? !(v.isNull() || !v.isValid()) : !sameValue(v, originalOf(row, i));
        if (!take)
            continue;
        names << dialect.quoteIdentifier(f.name);
        marks << u"?"_s;
        bound << v;
    }
    const QString target = dialect.quoteIdentifier(table);
    if (isNew) {
        QString sql = names.isEmpty() ? u"INSERT INTO %1 DEFAULT VALUES"_s.arg(target)
                                      : u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
                                          target, names.join(u", "_s), marks.join(u", "_s));
        // The identity goes back into the first value, so the row stored by post() has the key
        // that later updates and deletes need.
        if (m_fields.first().has(FieldDef::AutoIncrement)) {
            QSqlQuery query = m_connection->execute(
                dialect.insertReturningIdentity(sql, m_fields.first().name), bound);
            if (query.next())
                values[0] = toFieldType(m_fields.first(), query.value(0));
        } else {
            m_connection->execute(sql, bound);
        }
    } else if (!names.isEmpty()) {
        // The key as it was read, not as edited, so a record whose key was changed is still found.
        // It is bound last because its mark comes last.
        const QVariant key = originalOf(row, 0);
        bound << key;
        QSqlQuery query
            = m_connection->execute(u"UPDATE %1 SET %2 WHERE %3"_s.arg(target,
                                        names.join(u" = ?, "_s) + u" = ?"_s, keyCondition()),
                bound);
        // No row matched, for example because somebody else deleted it. This raises an error so
        // that the set does not keep values that were never stored. A driver that cannot tell the
        // count returns -1 and passes.
        if (query.numRowsAffected() == 0)
            throw DbError(u"Güncellenecek kayıt bulunamadı: %1 %2 = %3"_s.arg(
                table, m_fields.first().name, key.toString()));
    }
}

// Deletes by the original key. If no row matched it raises an error, and deleteRecord() then keeps
// the record in the set.
void RecordSet::deleteRow(const Row &row)
{
    const QString table = updateTableName();
    if (table.isEmpty() || m_fields.isEmpty())
        throw NeskError(u"%1 kayıt kümesinin güncellenecek tablosu yok"_s.arg(m_name));
    QSqlQuery query
        = m_connection->execute(u"DELETE FROM %1 WHERE %2"_s.arg(
                                    m_connection->dialect().quoteIdentifier(table), keyCondition()),
            {originalOf(row, 0)});
    if (query.numRowsAffected() == 0)
        throw DbError(u"Silinecek kayıt bulunamadı: %1 %2 = %3"_s.arg(
            table, m_fields.first().name, originalOf(row, 0).toString()));
}

// PostgreSQL text cannot hold a NUL character. Checking here gives a message with the field's name
// before anything is sent.
void RecordSet::checkStorable(
    const SqlDialect &dialect, const FieldDef &field, const QVariant &value)
{
    if (!dialect.textHoldsNul() && value.metaType().id() == QMetaType::QString
        && value.toString().contains(QChar(0)))
        throw NeskError(
            u"%1 alanındaki metin NUL karakteri içeriyor; bu karakter saklanamaz."_s.arg(
                field.name));
}

// Names a row by its position without moving the cursor; empty when there is no such row.
QByteArray RecordSet::bookmarkAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return bookmarkOf(m_rows[row].id);
}

QVariant RecordSet::originalAt(int row, int index) const
{
    if (row < 0 || row >= m_rows.size() || index < 0 || index >= m_fields.size())
        return {};
    return originalOf(m_rows[row], index);
}

// Called once a batch has been written: it makes the current values the originals and forgets the
// deleted rows, so cancelBatch() cannot go back beyond this point. Each pair brings the key the
// server gave to a row; a bookmark no longer in the set is skipped.
void RecordSet::acceptBatch(const QList<QPair<QByteArray, QVariant>> &keys)
{
    for (const auto &[bookmark, key] : keys) {
        const int row = rowOf(bookmark);
        if (row >= 0 && !m_fields.isEmpty())
            m_values[m_rows[row].values] = toFieldType(m_fields.first(), key);
    }
    for (Row &row : m_rows) {
        row.original = row.values;
        row.inserted = false;
        row.modified = false;
    }
    m_deletedRows.clear();
    notifyObservers(-1);
}

// The rows were never touched, so dropping the buffer is enough to undo the change.
void RecordSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    doBeforeCancel();
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    doAfterCancel();
    // Leaving a new record shows the row under the cursor again, which is a move for listeners
    // although m_current has not changed.
    if (wasInsert)
        doAfterScroll();
    notifyObservers(m_current);
}

// A record still being inserted is only cancelled. Otherwise an open edit is dropped and the row
// goes from the server at once or, in a batch, is remembered for later. The set changes last, so a
// failed delete leaves the row visible.
bool RecordSet::deleteRecord()
{
    checkEditable();
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0 || m_current >= m_rows.size())
        throw NeskError(u"%1 kayıt kümesinde silinecek kayıt yok"_s.arg(m_name));
    resolveFieldFlags();
    if (!doBeforeDelete())
        return false;
    const Row &row = m_rows[m_current];
    // A row added in the current batch is unknown to the server, so it disappears without a
    // statement or a mark.
    if (!row.inserted) {
        if (m_lockType == LockType::Optimistic) {
            std::optional<Transaction> transaction;
            if (writeNeedsTransaction() && !m_connection->inTransaction())
                transaction.emplace(*m_connection);
            deleteRow(row);
            doAfterWrite();
            if (transaction)
                transaction->commit();
        } else
            m_deletedRows.append(row);
    }
    m_rows.removeAt(m_current);
    // The cursor now stands on the row that followed, or on the new last row if the last one went;
    // in an empty set it becomes -1.
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    doAfterDelete();
    doAfterScroll();
    notifyObservers(-1);
    return true;
}

// Reads the current record again by its original key. Changes to this row that wait in a batch are
// replaced by the server's values.
void RecordSet::resync()
{
    checkEditable();
    if (m_current < 0 || m_current >= m_rows.size())
        return;
    const QString table = updateTableName();
    if (table.isEmpty())
        throw NeskError(u"%1 kayıt kümesinin tablosu yok"_s.arg(m_name));
    Row &row = m_rows[m_current];
    QSqlQuery query
        = m_connection->execute(u"SELECT * FROM %1 WHERE %2"_s.arg(
                                    m_connection->dialect().quoteIdentifier(table), keyCondition()),
            {originalOf(row, 0)});
    if (!query.next()) {
        // Gone from the database: it leaves the set as well.
        m_rows.removeAt(m_current);
        if (m_current >= m_rows.size())
            m_current = int(m_rows.size()) - 1;
        m_eof = m_rows.isEmpty();
        m_bof = m_rows.isEmpty();
        notifyObservers(-1);
        return;
    }
    const QSqlRecord record = query.record();
    // Starts from the present values and matches columns by name, because the table's order can
    // differ from the statement's. A field the table does not have, such as one from a join, keeps
    // its value.
    QVariantList values = valuesOf(row);
    for (int i = 0; i < record.count(); ++i) {
        const int index = fieldIndex(record.fieldName(i));
        if (index >= 0)
            values[index] = query.value(i);
    }
    overwrite(row, values);
    row.original = row.values;
    row.inserted = row.modified = false;
    notifyObservers(m_current);
}

// Returns to the last accepted state: rows added in the batch go, edited ones get their original
// values, and deleted ones come back. Those are placed at the end, not where they stood before.
void RecordSet::cancelBatch()
{
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    QList<Row> kept;
    for (Row &row : m_rows) {
        if (row.inserted)
            continue;
        if (row.modified) {
            // Pointing back at the block as read undoes the edit without copying.
            row.values = row.original;
            row.modified = false;
        }
        kept.append(row);
    }
    kept.append(m_deletedRows);
    m_deletedRows.clear();
    m_rows = kept;
    m_current = m_rows.isEmpty() ? -1 : std::clamp(m_current, 0, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.isEmpty();
    notifyObservers(-1);
}

// Calls nest: after two disables only the second enable has an effect. However many changes came
// in between, observers are told once, with -1; without a change they are not told at all.
void RecordSet::enableControls()
{
    if (m_disableControls <= 0)
        return;
    if (--m_disableControls == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        notifyObservers(-1);
    }
}

// An observer is listed once however often it is added. The set keeps a bare pointer, so an
// observer must be removed before it is destroyed.
void RecordSet::addObserver(Observer *observer)
{
    if (!m_observers.contains(observer))
        m_observers.append(observer);
}

void RecordSet::removeObserver(Observer *observer)
{
    m_observers.removeAll(observer);
}

// A row number means that row's values changed; -1 means the set as a whole did. While controls
// are disabled the call is only remembered.
void RecordSet::notifyObservers(int row)
{
    if (m_disableControls > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    // Walks the list itself, so an observer must not add or remove observers during this call.
    for (Observer *observer : std::as_const(m_observers))
        observer->recordSetChanged(row);
}

// Leaves the old master's list before joining the new one, so a set has one master at most. Null
// only detaches. Nothing is reopened here; the new master's values are read at the next open().
void RecordSet::setMaster(RecordSet *master)
{
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    if (m_master)
        m_master->m_details.append(this);
}

// A detail's parameters are read while it opens, so it has to be closed and opened again for
// another master record. Closed details stay closed. During an insert nothing is reopened, since
// the new master record is not stored yet.
void RecordSet::reopenDetails()
{
    if (m_state == State::Insert)
        return;
    for (RecordSet *detail : std::as_const(m_details)) {
        if (!detail->isActive())
            continue;
        detail->close();
        detail->open();
    }
}

void RecordSet::setFilterText(const QString &text)
{
    m_filterText = text;
}

void RecordSet::setFiltered(bool filtered)
{
    // Rows are chosen by the statement; there is no client-side filter expression to apply.
    if (filtered && !m_filterText.trimmed().isEmpty())
        throw NeskError(
            u"%1: istemci tarafında süzme yapılmaz, koşulu sorguya yazın"_s.arg(m_name));
    m_filtered = filtered;
}

void RecordSet::doAfterCancel()
{
    if (events.afterCancel)
        events.afterCancel(*this);
}

void RecordSet::doAfterClose()
{
    if (events.afterClose)
        events.afterClose(*this);
}

void RecordSet::doAfterDelete()
{
    if (events.afterDelete)
        events.afterDelete(*this);
}

void RecordSet::doAfterEdit()
{
    if (events.afterEdit)
        events.afterEdit(*this);
}

void RecordSet::doAfterInsert()
{
    if (events.afterInsert)
        events.afterInsert(*this);
}

void RecordSet::doAfterOpen()
{
    if (events.afterOpen)
        events.afterOpen(*this);
}

void RecordSet::doAfterPost()
{
    if (events.afterPost)
        events.afterPost(*this);
}

// Also fires after opening, starting a new record, cancelling one and deleting, so a handler must
// expect a set without a current row.
void RecordSet::doAfterScroll()
{
    if (events.afterScroll)
        events.afterScroll(*this);
}

void RecordSet::doBeforeCancel()
{
    if (events.beforeCancel)
        events.beforeCancel(*this);
}

// The event returns nothing, so the answer here is true. A handler stops the delete by raising an
// error, which leaves deleteRecord() before the server or the rows are touched.
bool RecordSet::doBeforeDelete()
{
    if (events.beforeDelete)
        events.beforeDelete(*this);
    return true;
}

// A handler that raises an error keeps the set in Browse, as the buffer is not filled yet.
bool RecordSet::doBeforeEdit()
{
    if (events.beforeEdit)
        events.beforeEdit(*this);
    return true;
}

// Runs after an open change was posted, but before the new record gets a buffer or an id.
bool RecordSet::doBeforeInsert()
{
    if (events.beforeInsert)
        events.beforeInsert(*this);
    return true;
}

void RecordSet::doBeforeOpen()
{
    if (events.beforeOpen)
        events.beforeOpen(*this);
}

// A handler's error leaves post() with the change still open.
void RecordSet::doBeforePost()
{
    if (events.beforePost)
        events.beforePost(*this);
}

void RecordSet::doBeforeScroll()
{
    if (events.beforeScroll)
        events.beforeScroll(*this);
}

// The place for starting values; an error raised here takes the set back to Browse and drops the
// new record.
void RecordSet::doOnNewRecord()
{
    if (events.onNewRecord)
        events.onNewRecord(*this);
}
