#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class Connection;
class SqlDialect;

// A field of a record set: what the server said about a result column, plus the settings a
// program gives a field (default expression, display format), which survive a reopen.
struct FieldDef
{
    enum Flag { AutoIncrement = 1, ReadOnly = 2, Calculated = 4, Required = 8 };

    QString name;
    QMetaType type;
    int size = 0;
    int flags = 0;
    QString defaultExpression;
    QString displayFormat;

    bool has(Flag flag) const { return (flags & flag) != 0; }
    bool isInteger() const;
    bool isFloat() const;
    bool isString() const;
    bool isDateTime() const;
};

// Client-side rows of one statement's result set. With the static cursor every row is read
// when the set opens and can be visited in any order; with the forward-only cursor rows are
// read one at a time as `next()` asks for them and earlier rows are gone.
//
// A static set can also change its rows: edit, insert and delete a record, and post it. Posting
// writes the row to the update table (see updateTableName()) with bound parameters and
// addresses it by its key, the first field. With the batch-optimistic lock type changes stay
// on the client until a later writer takes them. Derived classes step in through the hooks
// below; the events let a user of the set do the same without deriving.
class RecordSet
{
public:
    enum class CursorType { Static, ForwardOnly };
    enum class State { Inactive, Browse, Edit, Insert };
    enum class LockType { Optimistic, BatchOptimistic };

    // Event handlers of a user of the set; each gets the set itself.
    struct Events
    {
        std::function<void(RecordSet &)> beforeOpen, afterOpen, afterClose, beforeScroll,
            afterScroll, beforeInsert, afterInsert, onNewRecord, beforeEdit, afterEdit, beforePost,
            afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete;
    };

    // Someone showing the rows (a grid model). Told after the rows changed; row -1 means
    // anything may have changed.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void recordSetChanged(int row) = 0;
    };

    RecordSet() = default;
    virtual ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    Events events;

    // The component name, used in messages about its fields.
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    CursorType cursorType() const { return m_cursorType; }
    void setCursorType(CursorType type) { m_cursorType = type; }
    LockType lockType() const { return m_lockType; }
    void setLockType(LockType type) { m_lockType = type; }

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection) { m_connection = connection; }
    QString commandText() const { return m_commandText; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    // Positional values for the "?" of the command text.
    void setParameters(const QVariantList &parameters) { m_parameters = parameters; }

    // Runs the statement on the connection and positions on the first row. Errors propagate.
    void open(Connection &connection, const QString &sql, const QVariantList &parameters = {});
    // Opens with the connection and command text already set.
    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int index) const { return m_fields.at(index); }
    const QList<FieldDef> &fields() const { return m_fields; }
    // -1 when the set has no such field; names are matched without regard to case.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // Settings of a field by name; they are kept when the set closes and reopens.
    void setDefaultExpression(const QString &fieldName, const QString &expression);
    void setDisplayFormat(const QString &fieldName, const QString &format);
    // The field's name as a component: set name + field name.
    QString fieldComponentName(int index) const;

    // Values of the current record (the edit buffer while editing or inserting). Throws
    // NeskError naming a missing field.
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    // The value as last read from or written to the database.
    QVariant oldValue(int index) const;
    // Sets a field of the record being edited or inserted; text is converted to the field's
    // type. Throws NeskError outside edit and insert, or when the text does not convert.
    void setValue(int index, const QVariant &value);
    void setValue(const QString &name, const QVariant &value);
    // A field set since edit() or insert().
    bool isModified() const { return m_modified; }

    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Rows read so far (all rows with the static cursor).
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_current; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    // Value of any row without moving to it (grids).
    QVariant valueAt(int row, int index) const;

    // Identity of a record for the lifetime of the open set: four bytes, little-endian.
    QByteArray bookmark() const;
    bool bookmarkValid(const QByteArray &bookmark) const { return rowOf(bookmark) >= 0; }
    // Moves to the record; false when it is gone.
    bool gotoBookmark(const QByteArray &bookmark);

    // Each of these returns false when a hook refused the change (silently, nothing changed).
    bool edit();
    bool insert();
    bool append();
    bool deleteRecord();
    void post();
    void cancel();
    // Reads the current record again from the update table.
    void resync();
    // Drops the changes held on the client with the batch-optimistic lock type.
    void cancelBatch();

    // Display updates: observers hear nothing while disabled and one change when enabled.
    void disableControls() { ++m_disableControls; }
    void enableControls();
    bool controlsDisabled() const { return m_disableControls > 0; }
    void addObserver(Observer *observer);
    void removeObserver(Observer *observer);

    // A detail set reopens with the master's values for its ":NAME" parameters whenever the
    // master moves.
    RecordSet *master() const { return m_master; }
    void setMaster(RecordSet *master);

    QString filterText() const { return m_filterText; }
    bool filtered() const { return m_filtered; }
    virtual void setFilterText(const QString &text);
    virtual void setFiltered(bool filtered);

    // Throws NeskError naming the field when the connection's engine cannot store the value
    // as it is (a NUL character in a PostgreSQL text column).
    static void checkStorable(const SqlDialect &dialect, const FieldDef &field,
                              const QVariant &value);

protected:
    // The table that posts, deletes and resyncs write to; empty means the set is read-only.
    virtual QString updateTableName() const { return {}; }

    // With the optimistic lock type: whether a post or delete and doAfterWrite() share one
    // database transaction (begun here unless the connection is in one already), and what a
    // derived set writes beside the row, after the row's own statement succeeded.
    virtual bool writeNeedsTransaction() const { return false; }
    virtual void doAfterWrite() {}

    // Rows by bookmark, without moving to them (a move reopens details and fires events).
    int rowOf(const QByteArray &bookmark) const;
    QByteArray bookmarkAt(int row) const;
    QVariant originalAt(int row, int index) const;
    // Records that a batch writer stored the client's changes: rows become as in the database,
    // with the values given (identities the server assigned) put in first.
    void acceptBatch(const QList<QPair<QByteArray, QVariant>> &keys);

    // Hooks of a derived set. The base behaviour fires the matching event. A before hook of
    // insert, edit or delete that returns false stops the change silently.
    virtual void doAfterCancel();
    virtual void doAfterClose();
    virtual void doAfterDelete();
    virtual void doAfterEdit();
    virtual void doAfterInsert();
    virtual void doAfterOpen();
    virtual void doAfterPost();
    virtual void doAfterScroll();
    virtual void doBeforeCancel();
    virtual bool doBeforeDelete();
    virtual bool doBeforeEdit();
    virtual bool doBeforeInsert();
    virtual void doBeforeOpen();
    // After a statement that failed to run or to deliver its rows: the set is closed again,
    // and a derived set drops what it prepared for that statement, so that the next open is
    // not a repetition of the failure.
    virtual void doOpenFailed() { }
    virtual void doBeforePost();
    virtual void doBeforeScroll();
    virtual void doOnNewRecord();

    void notifyObservers(int row);

private:
    // A row's values live in m_values, so that reading a result allocates per set, not per
    // row. `values` is where the row's fields start there; `original` where the fields as in
    // the database start: the same place until a batch change is held on the client, -1 for a
    // row not in the database yet.
    struct Row
    {
        qsizetype values = 0;
        qsizetype original = -1;
        quint32 id = 0;
        bool inserted = false; // held on the client, not in the database yet
        bool modified = false;
    };

    void runAndRead(const QString &sql, const QVariantList &parameters);
    // Drops the rows, fields and the query; the set is inactive afterwards.
    void clearResult();
    bool fetchOne();
    const QVariant &valueOf(const Row &row, int index) const;
    QVariant originalOf(const Row &row, int index) const;
    QVariantList valuesOf(const Row &row) const;
    // Puts values at the end of m_values and returns where they start.
    qsizetype store(const QVariantList &values);
    // Overwrites the row's values in place.
    void overwrite(const Row &row, const QVariantList &values);
    bool beginNewRecord(int position);
    void checkEditable() const;
    void resolveFieldFlags();
    // Writes the values to the update table as the row's new contents; an identity the server
    // assigned goes into values.
    void writeRow(const Row &row, QVariantList &values, bool isNew);
    void deleteRow(const Row &row);
    void scrollTo(int row);
    QString keyCondition() const;
    void reopenDetails();

    QString m_name;
    CursorType m_cursorType = CursorType::Static;
    LockType m_lockType = LockType::Optimistic;
    State m_state = State::Inactive;
    Connection *m_connection = nullptr;
    QString m_commandText;
    QVariantList m_parameters;
    QSqlQuery m_query;
    bool m_upperCaseNames = false;
    bool m_flagsResolved = false;

    QList<FieldDef> m_fields;
    QHash<QString, FieldDef> m_fieldSettings; // by upper-cased name
    QList<Row> m_rows;
    QVariantList m_values; // the rows' fields one after another
    QList<Row> m_deletedRows; // batch-optimistic deletes not yet written
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    quint32 m_nextRowId = 1;

    QVariantList m_buffer;
    quint32 m_bufferId = 0;
    int m_insertAt = -1;
    bool m_modified = false;

    int m_disableControls = 0;
    bool m_changedWhileDisabled = false;
    QList<Observer *> m_observers;
    RecordSet *m_master = nullptr;
    QList<RecordSet *> m_details;

    QString m_filterText;
    bool m_filtered = false;
};
