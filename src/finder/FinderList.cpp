#include "finder/FinderList.h"

#include "data/Connection.h"
#include "data/NeskError.h"
#include "data/ReadConnection.h"
#include "data/ddset/FieldDisplayText.h"

#include <QCollator>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

FinderList::FinderList(const Definition &definition)
    : m_definition(definition)
{
    set.setName(definition.name);
    set.eTableName = definition.view;
    set.eOrder = definition.order;
    set.eTop = QString::number(DefaultRowLimit);
    set.eAllowedUpdateKinds = {};
    set.events.beforeOpen = [this](RecordSet &) {
        if (subeKosulu)
            set.eFilterSube = subeKosulu();
    };
}

ColumnKind FinderList::columnKind(const QString &field) const
{
    if (m_definition.flagColumns.contains(field, Qt::CaseInsensitive))
        return ColumnKind::Boolean;
    const int index = set.isActive() ? set.fieldIndex(field) : -1;
    return columnKindOf(index < 0 ? nullptr : &set.field(index), {});
}

void FinderList::setConnections(Connection &primary, ReadConnection *read)
{
    m_primary = &primary;
    m_read = read;
    set.setConnection(&primary);
}

void FinderList::usePrimary()
{
    if (m_primary)
        set.setConnection(m_primary);
}

void FinderList::reopenOnPrimary()
{
    set.close();
    usePrimary();
    set.open();
}

void FinderList::reopen()
{
    if (!m_read) {
        set.close();
        set.open();
        return;
    }
    m_read->run([this](Connection &connection) {
        set.close();
        set.setConnection(&connection);
        set.open();
    });
}

void FinderList::ara(const QString &condition)
{
    set.eFilter = condition;
    reopen();
}

void FinderList::araAnaSunucuda(const QString &condition)
{
    set.eFilter = condition;
    reopenOnPrimary();
}

void FinderList::filitrele(const QString &gridFilter)
{
    set.eTop = gridFilter.isEmpty() ? QString::number(DefaultRowLimit) : QString();
    if (gridFilter != set.eFilterUser || !set.eFilterSube.isEmpty() || !set.isActive()) {
        set.eFilterUser = gridFilter;
        set.eFilterSube.clear();
        reopen();
    }
}

QVariantList FinderList::farkliDegerler(const QString &field) const
{
    return farkliDegerler(field, set.eFilterUser);
}

QVariantList FinderList::farkliDegerler(const QString &field, const QString &gridFilter) const
{
    // The name goes into the statement, so it must be one of the list's own columns.
    const int index = set.isActive() ? set.fieldIndex(field) : -1;
    if (index < 0 || !set.connection())
        return {};
    const QString column = set.field(index).name;
    Connection &db = *set.connection();
    const SqlDialect d = db.dialect();
    QStringList conditions {column + u" IS NOT NULL"_s};
    for (const QString &condition : {set.eFilter, set.eFilterSube, gridFilter})
        if (!condition.trimmed().isEmpty())
            conditions << u'(' + condition + u')';
    QSqlQuery q
        = db.execute(u"SELECT DISTINCT "_s + d.topClause(MaxDistinctValues) + column + u" FROM "_s
            + m_definition.view + d.tableHint() + u" WHERE "_s + conditions.join(u" AND "_s)
            + u" ORDER BY "_s + column + d.limitClause(MaxDistinctValues));
    QVariantList values;
    while (q.next())
        values << q.value(0);
    if (set.field(index).isString()) {
        QCollator collator;
        std::sort(values.begin(), values.end(), [&collator](const QVariant &a, const QVariant &b) {
            return collator.compare(a.toString(), b.toString()) < 0;
        });
    }
    return values;
}

FinderList::Gorunum FinderList::gorunum(int row) const
{
    Gorunum g;
    const int disabled = set.fieldIndex(u"ISDISABLED"_s);
    if (disabled >= 0)
        g.ustuCizili = !set.valueAt(row, disabled).isNull();
    for (const QString &name : {u"KULLANILDI"_s, u"BLACKLIST"_s}) {
        const int index = set.fieldIndex(name);
        if (index >= 0 && set.valueAt(row, index).toInt() == 1)
            g.kirmizi = true;
    }
    return g;
}

QVariant FinderList::odakDegeri(const QString &field) const
{
    if (!odakVar())
        throw NeskError(u"%1: seçili satır yok (%2 okunamadı)"_s.arg(set.name(), field));
    return set.value(field);
}
