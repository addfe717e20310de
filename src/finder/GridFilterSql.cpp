/*
 * Translates a tree of filter conditions into the text of an SQL condition. list() walks the tree,
 * calls itself for sub-lists and joins the pieces, while leaf() sends one condition to the method
 * for its operator or column kind. Those methods turn values into literals through
 * numberLiteral(), toDate(), toBool() or the text quoting, and a value that does not convert ends
 * the whole translation with a NeskError. An empty string means "no restriction" and is left out
 * when pieces are joined.
 */
#include "finder/GridFilterSql.h"

#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"

#include <QDateTime>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Lives for one translation and changes nothing in itself, so the result depends only on the
// criteria, the dialect and the given day.
class Translator
{
public:
    Translator(const SqlDialect &dialect, const QDate &today)
        : m_dialect(dialect)
        , m_today(today)
    {
    }

    // Joins the pieces with the list's operator and puts NOT around the whole for the two negated
    // joins. With NotOr and the pieces A and B the result is NOT (A OR B). Criteria that restrict
    // nothing give an empty string at every level.
    QString list(const FilterList &criteria) const
    {
        const bool orList
            = criteria.join == FilterList::Join::Or || criteria.join == FilterList::Join::NotOr;
        const QString separator = orList ? u" OR "_s : u" AND "_s;
        QString result;
        for (const FilterNode &item : criteria.items) {
            QString text;
            if (item.isList()) {
                const QString inner = list(item.list.front());
                if (!inner.isEmpty())
                    text = u'(' + inner + u')';
            } else {
                text = leaf(item.condition);
            }
            // An empty piece must not leave a separator behind: A, an empty group and B joined by
            // OR give A OR B. The caller's bracket is likewise added only around a sub-list that
            // produced text.
            if (text.isEmpty())
                continue;
            if (!result.isEmpty())
                result += separator;
            result += text;
        }
        const bool negated
            = criteria.join == FilterList::Join::NotAnd || criteria.join == FilterList::Join::NotOr;
        // Negating an empty condition would give NOT (), which is not valid SQL, so it stays
        // empty.
        if (negated && !result.isEmpty())
            result = u"NOT ("_s + result + u')';
        return result;
    }

private:
    // The order of the checks matters: the blank and list operators are settled before the column
    // kind is looked at, and relative dates before the ordinary comparisons. Field names go into
    // the SQL as they are, so they must be column names chosen by the program, not typed text.
    QString leaf(const FilterCondition &c) const
    {
        // What was typed; values picked from the drop-down came from the database itself.
        const bool picked = c.op == FilterOperator::InList || c.op == FilterOperator::NotInList;
        // Runs before any SQL is built and covers string values only; dates, numbers and booleans
        // that arrive typed need no character check.
        for (const QVariant &v : c.values)
            if (!picked && v.typeId() == QMetaType::QString)
                MetinGirdisi::denetle(c.field, v.toString());
        switch (c.op) {
        case FilterOperator::Blank:
            if (c.kind == ColumnKind::Text)
                return u" ("_s + c.field + u" = '' OR "_s + c.field + u" IS NULL)"_s;
            return u" ("_s + c.field + u" IS NULL)"_s;
        case FilterOperator::NonBlank:
            // The NULL rows drop out here as well, because NULL <> '' is unknown in SQL and not
            // true.
            if (c.kind == ColumnKind::Text)
                return u" ("_s + c.field + u" <> '')"_s;
            return u" ("_s + c.field + u" IS NOT NULL)"_s;
        case FilterOperator::InList:
        case FilterOperator::NotInList:
            return valueList(c);
        default:
            break;
        }
        // Relies on the order of the enum: each operator from Today onwards that was not handled
        // above is taken as a relative date. A new ordinary operator must therefore be declared
        // before Today.
        if (c.op >= FilterOperator::Today)
            return relativeDate(c);
        switch (c.kind) {
        case ColumnKind::Text:
            return text(c);
        case ColumnKind::Boolean:
            return boolean(c);
        case ColumnKind::Date:
        case ColumnKind::DateTime:
            return date(c);
        case ColumnKind::Integer:
        case ColumnKind::Float:
            return number(c);
        }
        // Reached only for a kind without a case above; list() then skips the condition as if it
        // were not there.
        return {};
    }

    // A prefix pattern that matches the typed text as it stands: LIKE's own wildcards in it
    // are escaped.
    static QString likePattern(const QString &typed)
    {
        // Besides % and _ the opening bracket is special, since it starts a character set in SQL
        // Server patterns, and so is the backslash, because it serves as the escape character
        // itself.
        static const QString special = u"%_[\\"_s;
        QString escaped;
        bool needsEscape = false;
        for (const QChar ch : typed) {
            if (special.contains(ch)) {
                escaped += u'\\';
                needsEscape = true;
            }
            escaped += ch;
        }
        // The closing % is added after escaping so that it stays a wildcard. Typed 50% becomes the
        // pattern 50\%% with an ESCAPE clause, which finds values starting with "50%"; typed AB12
        // becomes AB12% without the clause.
        return QuotedStr(escaped + u'%') + (needsEscape ? u" ESCAPE '\\'"_s : QString());
    }

    // Matching text ignores case by Turkish rules on either server (SqlDialect::caseless).
    QString text(const FilterCondition &c) const
    {
        const QString f = c.field;
        // Column and value have to be folded alike: caseless() wraps the column in the SQL and
        // caselessValue() does the same to the typed text. Folding only one side would lose
        // matches.
        const QString folded = m_dialect.caseless(f);
        switch (c.op) {
        case FilterOperator::Equal: {
            const QString v = single(c).toString();
            // Without this branch an empty text would become the pattern '%', which matches every
            // non-NULL value instead of the empty ones.
            if (v.isEmpty())
                return u" ("_s + f + u" = '' OR "_s + f + u" IS NULL)"_s;
            return u" ("_s + folded + u"  LIKE  "_s + likePattern(m_dialect.caselessValue(v))
                + u')';
        }
        case FilterOperator::Like:
            return u" ("_s + m_dialect.caseless(m_dialect.quoteIdentifier(f)) + u" LIKE "_s
                + likePattern(m_dialect.caselessValue(single(c).toString())) + u')';
        case FilterOperator::NotLike:
            return u" ("_s + folded + u" NOT LIKE "_s
                + likePattern(m_dialect.caselessValue(single(c).toString())) + u')';
        case FilterOperator::NotEqual:
            return u" ("_s + folded + u" <> "_s
                + QuotedStr(m_dialect.caselessValue(single(c).toString())) + u')';
        case FilterOperator::Between:
        case FilterOperator::NotBetween:
            return u" ("_s + f + u' ' + sqlOperator(c.op) + u' ' + QuotedStr(first(c).toString())
                + u" AND "_s + QuotedStr(second(c).toString()) + u')';
        default:
            return u" ("_s + f + u' ' + sqlOperator(c.op) + u' ' + QuotedStr(single(c).toString())
                + u')';
        }
    }

    QString boolean(const FilterCondition &c) const
    {
        if (c.op != FilterOperator::Equal && c.op != FilterOperator::NotEqual)
            throw NeskError(
                u"%1 sütunu yalnız eşit ya da eşit değil ile süzülebilir."_s.arg(c.field));
        // Folds value and operator into one question, whether rows with the flag on are wanted.
        // "Not equal to hayır" gives false == false, hence true, the same as "equal to evet".
        const bool wanted = toBool(c, single(c)) == (c.op == FilterOperator::Equal);
        // A flag the view leaves NULL is off.
        if (wanted)
            return u" ("_s + c.field + u" <> 0 )"_s;
        return u" ("_s + c.field + u" = '0' OR "_s + c.field + u" IS NULL)"_s;
    }

    QString number(const FilterCondition &c) const
    {
        const QString f = c.field;
        switch (c.op) {
        case FilterOperator::Like:
        case FilterOperator::NotLike:
            throw NeskError(u"%1 sütunu bir sayı; metin gibi aranamaz."_s.arg(f));
        case FilterOperator::Between:
        case FilterOperator::NotBetween:
            return u" ("_s + f + u' ' + sqlOperator(c.op) + u' ' + numberLiteral(c, first(c))
                + u" AND "_s + numberLiteral(c, second(c)) + u')';
        default: {
            const QVariant v = single(c);
            // A blank entry asks about missing values. It has to be caught before numberLiteral(),
            // which would reject the empty text as not being a number.
            if (v.toString().trimmed().isEmpty())
                return c.op == FilterOperator::NotEqual ? u" ("_s + f + u" IS NOT NULL)"_s
                                                        : u" ("_s + f + u" IS NULL)"_s;
            return u" ("_s + f + u' ' + sqlOperator(c.op) + u' ' + numberLiteral(c, v) + u')';
        }
        }
    }

    // Days are compared as half-open ranges, so that a date-time column matches the whole
    // day and a range keeps its last day.
    QString date(const FilterCondition &c) const
    {
        const QString f = c.field;
        // All date conditions in this method are built from these two, >= a day and < a day. With
        // from(d) and before(d.addDays(1)) a row at 23:59 on day d still counts as d.
        const auto from = [&f](const QDate &d) { return f + u" >= "_s + SqlDateLiteral(d); };
        const auto before = [&f](const QDate &d) { return f + u" < "_s + SqlDateLiteral(d); };
        switch (c.op) {
        case FilterOperator::Like:
        case FilterOperator::NotLike:
            throw NeskError(u"%1 sütunu bir tarih; metin gibi aranamaz."_s.arg(f));
        case FilterOperator::Between:
        case FilterOperator::NotBetween: {
            QDate low = toDate(c, first(c));
            QDate high = toDate(c, second(c));
            // The two bounds may be typed in either order. Unswapped, a range from the 10th to the
            // 5th would ask for dates that are both after and before each other and find nothing.
            if (high < low)
                std::swap(low, high);
            if (c.op == FilterOperator::Between)
                return u" ("_s + from(low) + u" AND "_s + before(high.addDays(1)) + u')';
            // The exact complement for rows with a date: for the 5th to the 10th it takes
            // everything before the 5th or from the 11th on. Rows with a NULL date fail both
            // comparisons and match neither form.
            return u" ("_s + before(low) + u" OR "_s + from(high.addDays(1)) + u')';
        }
        default:
            break;
        }
        const QVariant v = single(c);
        // Only "equal" and "not equal" have a meaning without a date, as tests for NULL. An
        // ordering such as "less than" needs a day to compare with and is refused.
        if (v.isNull() || v.toString().trimmed().isEmpty()) {
            if (c.op == FilterOperator::Equal)
                return u" ("_s + f + u" IS NULL)"_s;
            if (c.op == FilterOperator::NotEqual)
                return u" ("_s + f + u" IS NOT NULL)"_s;
            throw NeskError(u"%1 sütunu için bir tarih yazın."_s.arg(f));
        }
        const QDate d = toDate(c, v);
        switch (c.op) {
        case FilterOperator::Equal:
            return u" ("_s + from(d) + u" AND "_s + before(d.addDays(1)) + u')';
        case FilterOperator::NotEqual:
            return u" ("_s + before(d) + u" OR "_s + from(d.addDays(1)) + u')';
        case FilterOperator::Less:
            return u" ("_s + before(d) + u')';
        case FilterOperator::LessOrEqual:
            // "Up to and including the 5th" is written as before the 6th, and "after the 5th"
            // below as from the 6th on, so the time of day plays no part.
            return u" ("_s + before(d.addDays(1)) + u')';
        case FilterOperator::Greater:
            return u" ("_s + from(d.addDays(1)) + u')';
        case FilterOperator::GreaterOrEqual:
            return u" ("_s + from(d) + u')';
        default:
            throw NeskError(u"%1 sütunu bu işleçle süzülemez."_s.arg(f));
        }
    }

    // Every case sets a half-open range: low is the first day inside and high the first day after
    // it. The column is compared with fixed dates computed here, so the server's own clock has no
    // influence.
    QString relativeDate(const FilterCondition &c) const
    {
        if (c.kind != ColumnKind::Date && c.kind != ColumnKind::DateTime)
            throw NeskError(u"\"%1\" yalnız tarih sütunlarında kullanılabilir (%2)."_s.arg(
                c.displayText, c.field));
        // dayOfWeek() counts from Monday = 1 to Sunday = 7, so weeks begin on Monday. On a
        // Wednesday 1 - 3 = -2 days leads back to Monday, and on a Sunday 1 - 7 = -6 does.
        const QDate monday = m_today.addDays(1 - m_today.dayOfWeek());
        // Months are added to the first of the month and not to today, because addMonths()
        // shortens days that do not exist: 31 January plus one month is the end of February. From
        // the first, the result is again a first.
        const QDate month(m_today.year(), m_today.month(), 1);
        const QDate year(m_today.year(), 1, 1);
        QDate low;
        QDate high;
        switch (c.op) {
        case FilterOperator::Today:
            low = m_today;
            high = low.addDays(1);
            break;
        case FilterOperator::Yesterday:
            low = m_today.addDays(-1);
            high = m_today;
            break;
        case FilterOperator::Tomorrow:
            low = m_today.addDays(1);
            high = low.addDays(1);
            break;
        case FilterOperator::ThisWeek:
            low = monday;
            high = low.addDays(7);
            break;
        case FilterOperator::LastWeek:
            low = monday.addDays(-7);
            high = monday;
            break;
        case FilterOperator::NextWeek:
            low = monday.addDays(7);
            high = low.addDays(7);
            break;
        case FilterOperator::ThisMonth:
            low = month;
            high = low.addMonths(1);
            break;
        case FilterOperator::LastMonth:
            low = month.addMonths(-1);
            high = month;
            break;
        case FilterOperator::NextMonth:
            low = month.addMonths(1);
            high = low.addMonths(1);
            break;
        case FilterOperator::ThisYear:
            low = year;
            high = low.addYears(1);
            break;
        case FilterOperator::LastYear:
            low = year.addYears(-1);
            high = year;
            break;
        case FilterOperator::NextYear:
            low = year.addYears(1);
            high = low.addYears(1);
            break;
        default:
            return {};
        }
        return u" ("_s + c.field + u" >= "_s + SqlDateLiteral(low) + u" AND "_s + c.field + u" < "_s
            + SqlDateLiteral(high) + u')';
    }

    // Handles values ticked in the drop-down. Dates become one range per day, booleans are reduced
    // to a single comparison, and texts and numbers go into an IN list.
    QString valueList(const FilterCondition &c) const
    {
        // An empty selection would produce IN (), which is not valid SQL.
        if (c.values.isEmpty())
            throw NeskError(u"%1 sütunu için listeden en az bir değer seçin."_s.arg(c.field));
        const bool in = c.op == FilterOperator::InList;
        if (c.kind == ColumnKind::Date || c.kind == ColumnKind::DateTime) {
            QStringList days;
            for (const QVariant &v : c.values) {
                const QDate d = toDate(c, v);
                // A day is matched as a range and not through IN, since a date-time column rarely
                // holds exact midnight.
                days << u"("_s + c.field + u" >= "_s + SqlDateLiteral(d) + u" AND "_s + c.field
                        + u" < "_s + SqlDateLiteral(d.addDays(1)) + u')';
            }
            const QString any = days.join(u" OR "_s);
            return in ? u" ("_s + any + u')' : u" (NOT ("_s + any + u"))"_s;
        }
        if (c.kind == ColumnKind::Boolean) {
            // Copied so that field, kind and display text stay the same while operator and values
            // are replaced for boolean().
            FilterCondition one = c;
            QList<bool> seen;
            for (const QVariant &v : c.values)
                if (!seen.contains(toBool(c, v)))
                    seen << toBool(c, v);
            // Yes and no together cover every row, as boolean() counts NULL as no. "In" then needs
            // no condition and returns an empty text, while "not in" can match nothing and says so
            // with 1 = 0.
            if (seen.size() == 2)
                return in ? QString() : u" (1 = 0)"_s;
            one.op = in ? FilterOperator::Equal : FilterOperator::NotEqual;
            one.values = {seen.front()};
            return boolean(one);
        }
        QStringList literals;
        for (const QVariant &v : c.values)
            literals << (c.kind == ColumnKind::Text
                    ? QuotedStr(m_dialect.caselessValue(v.toString()))
                    : numberLiteral(c, v));
        // The literals of a text column were folded above, so the column must be folded too or the
        // IN list would miss values that differ only in case.
        const QString column = c.kind == ColumnKind::Text ? m_dialect.caseless(c.field) : c.field;
        return u" ("_s + column + (in ? u" IN ("_s : u" NOT IN ("_s) + literals.join(u", "_s)
            + u"))"_s;
    }

    static QString sqlOperator(FilterOperator op)
    {
        switch (op) {
        case FilterOperator::Equal:
            return u"="_s;
        case FilterOperator::NotEqual:
            return u"<>"_s;
        case FilterOperator::Less:
            return u"<"_s;
        case FilterOperator::LessOrEqual:
            return u"<="_s;
        case FilterOperator::Greater:
            return u">"_s;
        case FilterOperator::GreaterOrEqual:
            return u">="_s;
        case FilterOperator::Between:
            return u"BETWEEN"_s;
        case FilterOperator::NotBetween:
            return u"NOT BETWEEN"_s;
        // Not a fallback to lean on: an operator without its own SQL sign would silently be
        // compared as "=". Callers have to handle Like and NotLike before they get here.
        default:
            return u"="_s;
        }
    }

    // Returns a reference into the condition's own value list, so the condition must outlive its
    // use. A missing value raises an error; an empty one is passed on for the caller to interpret.
    static const QVariant &single(const FilterCondition &c)
    {
        if (c.values.isEmpty())
            throw NeskError(u"%1 sütunu için bir değer yazın."_s.arg(c.field));
        return c.values.front();
    }
    static const QVariant &first(const FilterCondition &c) { return single(c); }
    static const QVariant &second(const FilterCondition &c)
    {
        if (c.values.size() < 2)
            throw NeskError(u"%1 sütunu için iki değer yazın."_s.arg(c.field));
        return c.values.at(1);
    }

    // Integers keep the park's quoted form ('123'), which both servers compare as numbers;
    // the text is checked first, so only digits reach the literal.
    static QString numberLiteral(const FilterCondition &c, const QVariant &v)
    {
        const QString typed = v.toString().trimmed();
        bool ok = false;
        if (c.kind == ColumnKind::Integer) {
            // The literal is rebuilt from the parsed number and not from the typed text, so " 007
            // " ends up as '7'. Fractions and values beyond 64 bits fail here and are reported.
            const qlonglong n = typed.toLongLong(&ok);
            if (!ok)
                throw NeskError(u"'%1' %2 sütunu için bir tam sayı değil."_s.arg(typed, c.field));
            return QuotedStr(QString::number(n));
        }
        double d = 0;
        // A value that is already a floating-point number skips the text parsing, so the locale
        // cannot change it.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            d = v.toDouble();
            ok = true;
        } else {
            // The workstation's locale goes first and the C locale is only the second try. Where
            // the comma is the decimal sign, "12,5" is read at once and "12.5" by the second try,
            // but "1.234" already succeeds at the first as 1234, with the dot taken as a thousands
            // separator.
            d = QLocale().toDouble(typed, &ok);
            if (!ok)
                d = QLocale::c().toDouble(typed, &ok);
        }
        if (!ok)
            throw NeskError(u"'%1' %2 sütunu için bir sayı değil."_s.arg(typed, c.field));
        return SqlFloatLiteral(d);
    }

    // The workstation's short date (dd.MM.yyyy on the park's machines) or the ISO form
    // yyyy-MM-dd that reports and exports print.
    static QDate toDate(const FilterCondition &c, const QVariant &v)
    {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate();
        // Drops the time of day; the conditions work with whole days.
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (const QDate iso = QDate::fromString(v.toString().trimmed(), u"yyyy-MM-dd"_s);
            iso.isValid())
            return iso;
        try {
            return Tarih(v.toString());
        } catch (const NeskError &) {
            // Thrown anew so that the message names the column and repeats what was typed.
            throw NeskError(u"'%1' %2 sütunu için bir tarih değil."_s.arg(v.toString(), c.field));
        }
    }

    // Accepts a real boolean or one of the listed words and refuses anything else, an empty text
    // included, instead of taking it as false.
    static bool toBool(const FilterCondition &c, const QVariant &v)
    {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        // In any case, by Turkish rules: "HAYIR" is "hayır"; "hayir" as typed without Turkish
        // letters counts too.
        const QString t = TurkishLower(v.toString().trimmed());
        if (t == u"1" || t == u"true" || t == u"evet")
            return true;
        if (t == u"0" || t == u"false" || t == u"hayır" || t == u"hayir")
            return false;
        throw NeskError(
            u"'%1' %2 sütunu için evet ya da hayır değil."_s.arg(v.toString(), c.field));
    }

    // Held by reference: the dialect passed in must live as long as the translator.
    const SqlDialect &m_dialect;
    QDate m_today;
};

} // namespace

QString GridFilterSql(const FilterList &criteria, const SqlDialect &dialect, const QDate &today)
{
    return Translator(dialect, today).list(criteria);
}
