#include "data/RecordSet.h"

#include "data/Connection.h"
#include "data/NeskError.h"

#include <QSqlField>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

void RecordSet::open(Connection &connection, const QString &sql, const QVariantList &parameters)
{
    close();
    m_query = connection.execute(sql, parameters, m_cursorType == CursorType::ForwardOnly);
    // PostgreSQL reports unquoted names in lower case; the program names fields in upper case.
    m_upperCaseNames = !connection.dialect().isTSql();
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        FieldDef def;
        def.name = m_upperCaseNames ? f.name().toUpper() : f.name();
        def.type = f.metaType();
        def.size = f.length() > 0 ? f.length() : 0;
        def.flags = (f.isAutoValue() ? FieldDef::AutoIncrement : 0)
            | (f.isReadOnly() ? FieldDef::ReadOnly : 0)
            | (f.requiredStatus() == QSqlField::Required ? FieldDef::Required : 0);
        m_fields.append(def);
    }
    m_active = true;
    if (m_cursorType == CursorType::Static) {
        while (fetchOne()) {
        }
        m_query.finish();
        first();
    } else {
        m_bof = true;
        m_eof = !fetchOne();
        m_current = m_eof ? -1 : 0;
    }
}

bool RecordSet::fetchOne()
{
    if (!m_query.isActive() || !m_query.next())
        return false;
    QVariantList row;
    row.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        row.append(m_query.value(i));
    if (m_cursorType == CursorType::ForwardOnly)
        m_rows = {row};
    else
        m_rows.append(row);
    return true;
}

void RecordSet::close()
{
    m_query = QSqlQuery();
    m_fields.clear();
    m_rows.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_active = false;
}

int RecordSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RecordSet::value(int index) const
{
    if (index < 0 || index >= m_fields.size())
        throw NeskError(u"Alan bulunamadı: %1. alan"_s.arg(index + 1));
    if (m_cursorType == CursorType::ForwardOnly)
        return m_eof || m_rows.isEmpty() ? QVariant() : m_rows.first().at(index);
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    return m_rows[m_current].at(index);
}

QVariant RecordSet::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw NeskError(u"Alan bulunamadı: %1"_s.arg(name));
    return value(index);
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
            ++m_current;
        } else {
            m_eof = true;
            m_rows.clear();
        }
        return;
    }
    if (m_current + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    moveTo(m_current + 1);
}

void RecordSet::prior()
{
    if (m_cursorType == CursorType::ForwardOnly)
        throw NeskError(u"İleri yönlü kayıt kümesi geri gidemez"_s);
    if (m_current <= 0) {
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

void RecordSet::moveTo(int row)
{
    if (m_rows.isEmpty()) {
        m_current = -1;
        m_eof = m_bof = true;
        return;
    }
    m_current = std::clamp(row, 0, int(m_rows.size()) - 1);
    m_bof = m_current == 0 && row <= 0;
    m_eof = false;
}
