#pragma once

#include <QList>
#include <QMetaType>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Connection;

// A field of a record set: what the server said about a result column.
struct FieldDef
{
    enum Flag { AutoIncrement = 1, ReadOnly = 2, Calculated = 4, Required = 8 };

    QString name;
    QMetaType type;
    int size = 0;
    int flags = 0;

    bool has(Flag flag) const { return (flags & flag) != 0; }
};

// Client-side rows of one statement's result set. With the static cursor every row is read
// when the set opens and can be visited in any order; with the forward-only cursor rows are
// read one at a time as `next()` asks for them and earlier rows are gone.
class RecordSet
{
public:
    enum class CursorType { Static, ForwardOnly };

    RecordSet() = default;
    virtual ~RecordSet() = default;
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    CursorType cursorType() const { return m_cursorType; }
    void setCursorType(CursorType type) { m_cursorType = type; }

    // Runs the statement on the connection and positions on the first row. Errors propagate.
    void open(Connection &connection, const QString &sql, const QVariantList &parameters = {});
    void close();
    bool isActive() const { return m_active; }

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int index) const { return m_fields.at(index); }
    const QList<FieldDef> &fields() const { return m_fields; }
    // -1 when the set has no such field; names are matched without regard to case.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // Values of the current row. Throws NeskError naming a missing field.
    QVariant value(int index) const;
    QVariant value(const QString &name) const;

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

protected:
    QList<FieldDef> m_fields;
    QList<QVariantList> m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;

private:
    bool fetchOne();

    CursorType m_cursorType = CursorType::Static;
    bool m_active = false;
    QSqlQuery m_query;
    bool m_upperCaseNames = false;
};
