#include "finder/FilterRowText.h"

using namespace Qt::StringLiterals;

std::optional<FilterCondition> FilterRowText(
    const QString &field, ColumnKind kind, const QString &text)
{
    const QString written = text.trimmed();
    if (written.isEmpty())
        return std::nullopt;
    FilterCondition c;
    c.field = field;
    c.kind = kind;
    c.displayText = written;
    static const QList<QPair<QString, FilterOperator>> prefixes = {
        {u"<>"_s, FilterOperator::NotEqual},
        {u"<="_s, FilterOperator::LessOrEqual},
        {u">="_s, FilterOperator::GreaterOrEqual},
        {u"<"_s, FilterOperator::Less},
        {u">"_s, FilterOperator::Greater},
        {u"="_s, FilterOperator::Equal},
    };
    QString value = written;
    for (const auto &[prefix, op] : prefixes) {
        if (written.startsWith(prefix)) {
            c.op = op;
            value = written.mid(prefix.size()).trimmed();
            break;
        }
    }
    const qsizetype range = value.indexOf(u".."_s);
    if (c.op == FilterOperator::Equal && kind != ColumnKind::Text && range > 0) {
        c.op = FilterOperator::Between;
        c.values = {value.left(range).trimmed(), value.mid(range + 2).trimmed()};
        return c;
    }
    c.values = {value};
    return c;
}

QList<QPair<FilterOperator, QString>> FilterRowChoices(ColumnKind kind)
{
    QList<QPair<FilterOperator, QString>> choices = {
        {FilterOperator::Blank, u"(Boş)"_s},
        {FilterOperator::NonBlank, u"(Boş Değil)"_s},
    };
    if (kind == ColumnKind::Date || kind == ColumnKind::DateTime)
        choices += {
            {FilterOperator::Today, u"Bugün"_s},
            {FilterOperator::Yesterday, u"Dün"_s},
            {FilterOperator::Tomorrow, u"Yarın"_s},
            {FilterOperator::ThisWeek, u"Bu Hafta"_s},
            {FilterOperator::LastWeek, u"Geçen Hafta"_s},
            {FilterOperator::NextWeek, u"Gelecek Hafta"_s},
            {FilterOperator::ThisMonth, u"Bu Ay"_s},
            {FilterOperator::LastMonth, u"Geçen Ay"_s},
            {FilterOperator::NextMonth, u"Gelecek Ay"_s},
            {FilterOperator::ThisYear, u"Bu Yıl"_s},
            {FilterOperator::LastYear, u"Geçen Yıl"_s},
            {FilterOperator::NextYear, u"Gelecek Yıl"_s},
        };
    return choices;
}

FilterCondition FilterRowValues(
    const QString &field, ColumnKind kind, const QVariantList &values, const QStringList &shown)
{
    FilterCondition c;
    c.field = field;
    c.kind = kind;
    c.op = FilterOperator::InList;
    c.values = values;
    c.displayText
        = shown.size() == 1 ? u"= "_s + shown.front() : u"("_s + shown.join(u"; "_s) + u')';
    return c;
}
