/*
 * Pins the exact SQL text that GridFilterSql writes for a filter tree, and the reading of a typed
 * filter cell by FilterRowText. Small helpers build the trees, and a table of named cases runs as
 * one parameterized test for T-SQL. Separate tests cover PostgreSQL, the accepted spellings of
 * yes, no and dates, and the refusals, which arrive as a NeskError. The day is passed in as a
 * fixed date, so relative filters such as "this week" give the same text whenever the tests run.
 * No database is needed.
 */
#include "finder/GridFilterSql.h"
#include "data/NeskError.h"
#include "data/SqlDialect.h"
#include "finder/FilterItems.h"
#include "finder/FilterRowText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A Tuesday.
const QDate today(2026, 12, 15);

// Equal on a text column means "starts with" in the expected SQL: PNR equal to AB12 becomes LIKE
// 'AB12%'. An exact comparison comes from NotEqual or from a value list.
FilterCondition text(const QString &field, const QString &value)
{
    return item(field, ColumnKind::Text, FilterOperator::Equal, {value});
}

// Needed where a case joins with Or or NotAnd, or nests one list in another; plain AND lists of
// conditions use andOf.
FilterList list(FilterList::Join join, std::initializer_list<FilterNode> nodes)
{
    FilterList l;
    l.join = join;
    l.items = nodes;
    return l;
}

// A node carries either a condition or a nested list. Here the second member stays empty, and
// sub() does the reverse.
FilterNode leaf(const FilterCondition &c)
{
    return FilterNode {c, {}};
}

// The nested list keeps its own join, which is how an OR group can stand inside an AND list with
// its own brackets.
FilterNode sub(const FilterList &l)
{
    return FilterNode {{}, {l}};
}


// One row of the table: a filter tree and the T-SQL text it has to become.
struct FilterCase
{
    // Also turned into the test's name below, so it must stay unique even after its spaces and
    // punctuation have become underscores.
    const char *name;
    FilterList criteria;
    QString tsql;
};

// Carries no state; it only gives the parameterized test its FilterCase.
class GridFilterTexts : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(GridFilterTexts, BecomeTheirSqlCondition)
{
    const FilterCase &c = GetParam();
    // The whole string is compared, so the leading blank and the double blanks around LIKE are
    // part of the expectation. A change of spacing in GridFilterSql fails here even if the SQL
    // means the same.
    EXPECT_EQ(GridFilterSql(c.criteria, SqlDialect(SqlDialect::Kind::TSql), today), c.tsql);
}

// Short names that keep the rows of the table readable.
const auto D = ColumnKind::DateTime;
using Op = FilterOperator;
using Join = FilterList::Join;

const FilterCase filterCases[] = {
    // The park's own texts for plain AND lists.
    {"two equal text items", andOf({text(u"PNR"_s, u"AB12"_s), text(u"TYPE"_s, u"ADULT"_s)}),
        u" (PNR  LIKE  'AB12%') AND  (TYPE  LIKE  'ADULT%')"_s},
    {"not equal compares exactly",
        andOf({item(u"TYPE"_s, ColumnKind::Text, Op::NotEqual, {u"ADULT"_s})}),
        u" (TYPE <> 'ADULT')"_s},
    {"integers as quoted text",
        andOf({item(u"RESID"_s, ColumnKind::Integer, Op::Equal, {u"123"_s}),
            item(u"SERINO"_s, ColumnKind::Integer, Op::GreaterOrEqual, {2})}),
        u" (RESID = '123') AND  (SERINO >= '2')"_s},
    {"not like", andOf({item(u"NAME"_s, ColumnKind::Text, Op::NotLike, {u"Al"_s})}),
        u" (NAME NOT LIKE 'Al%')"_s},
    {"like in expression form", andOf({item(u"NAME"_s, ColumnKind::Text, Op::Like, {u"Al"_s})}),
        u" ([NAME] LIKE 'Al%')"_s},
    {"empty criteria", FilterList {}, QString()},
    // Lists built recursively, each joined with its own operator.
    {"or list", list(Join::Or, {leaf(text(u"PNR"_s, u"A"_s)), leaf(text(u"PNR"_s, u"B"_s))}),
        u" (PNR  LIKE  'A%') OR  (PNR  LIKE  'B%')"_s},
    {"or list inside and list",
        list(Join::And,
            {leaf(text(u"PNR"_s, u"A"_s)),
                sub(list(Join::Or,
                    {leaf(text(u"TYPE"_s, u"ADULT"_s)), leaf(text(u"TYPE"_s, u"CHILD"_s))})),
                leaf(text(u"NAME"_s, u"Ali"_s))}),
        u" (PNR  LIKE  'A%') AND ( (TYPE  LIKE  'ADULT%') OR  (TYPE  LIKE  'CHILD%')) AND  (NAME  LIKE  'Ali%')"_s},
    {"item after a sub-list of an or list joins with OR",
        list(Join::Or,
            {sub(andOf({text(u"PNR"_s, u"A"_s), text(u"TYPE"_s, u"ADULT"_s)})),
                leaf(text(u"NAME"_s, u"Ali"_s))}),
        u"( (PNR  LIKE  'A%') AND  (TYPE  LIKE  'ADULT%')) OR  (NAME  LIKE  'Ali%')"_s},
    {"not and", list(Join::NotAnd, {leaf(text(u"PNR"_s, u"A"_s))}), u"NOT ( (PNR  LIKE  'A%'))"_s},
    {"empty sub-list adds nothing",
        list(Join::And, {sub(FilterList {}), leaf(text(u"PNR"_s, u"A"_s))}),
        u" (PNR  LIKE  'A%')"_s},
    // Booleans one by one: typed text keeps its "False".
    {"flag true", andOf({item(u"ISDISABLED"_s, ColumnKind::Boolean, Op::Equal, {true})}),
        u" (ISDISABLED <> 0 )"_s},
    {"flag false also matches NULL",
        andOf({item(u"ISDISABLED"_s, ColumnKind::Boolean, Op::Equal, {u"False"_s})}),
        u" (ISDISABLED = '0' OR ISDISABLED IS NULL)"_s},
    {"typed False stays",
        andOf({text(u"NAME"_s, u"False"_s),
            item(u"BLACKLIST"_s, ColumnKind::Boolean, Op::NotEqual, {false})}),
        u" (NAME  LIKE  'False%') AND  (BLACKLIST <> 0 )"_s},
    // Value lists from the drop-down.
    {"value list", andOf({item(u"TYPE"_s, ColumnKind::Text, Op::InList, {u"ADULT"_s, u"CHILD"_s})}),
        u" (TYPE IN ('ADULT', 'CHILD'))"_s},
    {"value list excluded",
        andOf({item(u"SALECHANNEL"_s, ColumnKind::Integer, Op::NotInList, {1, 4})}),
        u" (SALECHANNEL NOT IN ('1', '4'))"_s},
    {"value list of days",
        andOf({item(u"VALIDEND"_s, D, Op::InList, {QDate(2026, 3, 5), QDate(2026, 3, 7)})}),
        u" ((VALIDEND >= '2026-03-05' AND VALIDEND < '2026-03-06') OR (VALIDEND >= '2026-03-07' AND VALIDEND < '2026-03-08'))"_s},
    // Dates as half-open day ranges.
    {"day of a date-time", andOf({item(u"CREATION_DATE"_s, D, Op::Equal, {u"05.03.2026"_s})}),
        u" (CREATION_DATE >= '2026-03-05' AND CREATION_DATE < '2026-03-06')"_s},
    {"not that day", andOf({item(u"CREATION_DATE"_s, D, Op::NotEqual, {QDate(2026, 3, 5)})}),
        u" (CREATION_DATE < '2026-03-05' OR CREATION_DATE >= '2026-03-06')"_s},
    {"between keeps the last day",
        andOf({item(u"VALIDEND"_s, D, Op::Between, {u"01.03.2026"_s, u"31.03.2026"_s})}),
        u" (VALIDEND >= '2026-03-01' AND VALIDEND < '2026-04-01')"_s},
    {"up to a day", andOf({item(u"VALIDEND"_s, D, Op::LessOrEqual, {QDate(2026, 3, 5)})}),
        u" (VALIDEND < '2026-03-06')"_s},
    {"after a day", andOf({item(u"VALIDEND"_s, D, Op::Greater, {QDate(2026, 3, 5)})}),
        u" (VALIDEND >= '2026-03-06')"_s},
    {"this week", andOf({item(u"CREATION_DATE"_s, D, Op::ThisWeek), text(u"PNR"_s, u"A"_s)}),
        u" (CREATION_DATE >= '2026-12-14' AND CREATION_DATE < '2026-12-21') AND  (PNR  LIKE  'A%')"_s},
    {"last month", andOf({item(u"VALIDEND"_s, D, Op::LastMonth)}),
        u" (VALIDEND >= '2026-11-01' AND VALIDEND < '2026-12-01')"_s},
    {"yesterday", andOf({item(u"VALIDEND"_s, ColumnKind::Date, Op::Yesterday)}),
        u" (VALIDEND >= '2026-12-14' AND VALIDEND < '2026-12-15')"_s},
    {"next year", andOf({item(u"VALIDEND"_s, D, Op::NextYear)}),
        u" (VALIDEND >= '2027-01-01' AND VALIDEND < '2028-01-01')"_s},
    // Blank matches NULL too.
    {"blank text", andOf({item(u"EMAIL"_s, ColumnKind::Text, Op::Blank)}),
        u" (EMAIL = '' OR EMAIL IS NULL)"_s},
    {"non-blank text", andOf({item(u"EMAIL"_s, ColumnKind::Text, Op::NonBlank)}),
        u" (EMAIL <> '')"_s},
    {"blank date", andOf({item(u"GECISZAMANI"_s, D, Op::Blank)}), u" (GECISZAMANI IS NULL)"_s},
    {"empty date value", andOf({item(u"GECISZAMANI"_s, D, Op::NotEqual, {QString()})}),
        u" (GECISZAMANI IS NOT NULL)"_s},
    // Floats through the literal helper, typed with the workstation's comma.
    {"float typed with a comma",
        andOf({item(u"PERSON_AMOUNT"_s, ColumnKind::Float, Op::Equal, {u"12,5"_s})}),
        u" (PERSON_AMOUNT = 12.5)"_s},
    {"float range",
        andOf({item(u"PERSON_AMOUNT"_s, ColumnKind::Float, Op::Between, {10.25, u"1.000,5"_s})}),
        u" (PERSON_AMOUNT BETWEEN 10.25 AND 1000.5)"_s},
    // What a person types reaches SQL as a literal.
    {"quote", andOf({text(u"SURNAME"_s, u"O'Brien"_s)}), u" (SURNAME  LIKE  'O''Brien%')"_s},
    {"percent is not a wildcard", andOf({text(u"NAME"_s, u"50%"_s)}),
        u" (NAME  LIKE  '50\\%%' ESCAPE '\\')"_s},
    {"underscore and bracket are not wildcards", andOf({text(u"NAME"_s, u"A_[B]\\"_s)}),
        u" (NAME  LIKE  'A\\_\\[B]\\\\%' ESCAPE '\\')"_s},
    {"comment and statement", andOf({text(u"NAME"_s, u"x'; DROP TABLE STDUSER; --"_s)}),
        u" (NAME  LIKE  'x''; DROP TABLE STDUSER; --%')"_s},
    {"quote in exact comparison",
        andOf({item(u"NAME"_s, ColumnKind::Text, Op::NotEqual, {u"a' OR '1'='1"_s})}),
        u" (NAME <> 'a'' OR ''1''=''1')"_s},
    {"quote in a value list",
        andOf({item(u"NAME"_s, ColumnKind::Text, Op::InList, {u"O'Neil"_s, u"--"_s})}),
        u" (NAME IN ('O''Neil', '--'))"_s},
    {"Turkish letters", andOf({text(u"NAME"_s, u"ŞİŞLİ ığüöçĞ"_s)}),
        u" (NAME  LIKE  'ŞİŞLİ ığüöçĞ%')"_s},
};

// The prefix is left empty, so the tests are listed under the plain suite name. The function below
// supplies the last part of each name in place of a running number.
INSTANTIATE_TEST_SUITE_P(, GridFilterTexts, ::testing::ValuesIn(filterCases),
    [](const ::testing::TestParamInfo<FilterCase> &info) {
        std::string name;
        // GoogleTest does not take blanks or punctuation in a test name: "day of a date-time"
        // becomes day_of_a_date_time. The cast is needed because isalnum is undefined for a
        // negative char.
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// PostgreSQL compares text without regard to case by Turkish rules, as the park's server's
// collation does for the T-SQL texts above.
TEST(GridFilterSql, WritesIdentifiersCaselessTextAndDatesForPostgreSql)
{
    const SqlDialect pg(SqlDialect::Kind::PostgreSql);
    const QString folded = u"LOWER(TRANSLATE(%1, 'İIĞÜŞÖÇ', 'iığüşöç'))"_s;
    // Like is written in expression form, with the column as a quoted identifier. PostgreSQL keeps
    // the case of quoted names, so it has to be "name" in small letters, where T-SQL has [NAME].
    EXPECT_EQ(
        GridFilterSql(andOf({item(u"NAME"_s, ColumnKind::Text, Op::Like, {u"Al"_s})}), pg, today),
        u" ("_s + folded.arg(u"\"name\""_s) + u" LIKE 'al%')"_s);
    // Equal leaves the column name unquoted, and PostgreSQL folds that to small letters itself.
    // The date column is compared directly, without the text folding.
    EXPECT_EQ(GridFilterSql(
                  andOf({text(u"PNR"_s, u"AB12"_s), item(u"VALIDEND"_s, D, Op::Today)}), pg, today),
        u" ("_s + folded.arg(u"PNR"_s)
            + u"  LIKE  'ab12%') AND  (VALIDEND >= '2026-12-15' AND VALIDEND < '2026-12-16')"_s);
    // CHILD turns into 'chıld' with a dotless ı. That looks odd but is right, because the stored
    // CHILD is folded the same way on the left side. NotEqual and InList need the folding as much
    // as LIKE does.
    EXPECT_EQ(GridFilterSql(andOf({text(u"NAME"_s, u"IRMAK İrem"_s),
                                item(u"TYPE"_s, ColumnKind::Text, Op::NotEqual, {u"CHILD"_s}),
                                item(u"TYPE"_s, ColumnKind::Text, Op::InList, {u"ADULT"_s})}),
                  pg, today),
        u" ("_s + folded.arg(u"NAME"_s) + u"  LIKE  'ırmak irem%') AND  ("_s + folded.arg(u"TYPE"_s)
            + u" <> 'chıld') AND  ("_s + folded.arg(u"TYPE"_s) + u" IN ('adult'))"_s);
}

// Yes and no in any case, and dates in the short and the ISO form.
TEST(GridFilterSql, ReadsYesNoInAnyCaseAndBothDateForms)
{
    const SqlDialect tsql(SqlDialect::Kind::TSql);
    // Case and surrounding blanks must not matter, and the words of both languages and the digit
    // lead to the same condition.
    for (const QString &yes : {u"Evet"_s, u"EVET"_s, u" evet "_s, u"TRUE"_s, u"1"_s})
        EXPECT_EQ(
            GridFilterSql(
                andOf({item(u"ISDISABLED"_s, ColumnKind::Boolean, Op::Equal, {yes})}), tsql, today),
            u" (ISDISABLED <> 0 )"_s)
            << yes.toStdString();
    // Both Hayır and hayir are accepted, so the word works with the dotted and the dotless letter.
    // The condition for "no" also takes in NULL, as an unset flag counts as no.
    for (const QString &no : {u"HAYIR"_s, u"Hayır"_s, u"hayir"_s, u"FALSE"_s, u"0"_s})
        EXPECT_EQ(
            GridFilterSql(
                andOf({item(u"ISDISABLED"_s, ColumnKind::Boolean, Op::Equal, {no})}), tsql, today),
            u" (ISDISABLED = '0' OR ISDISABLED IS NULL)"_s)
            << no.toStdString();
    // Both forms of the day, with or without blanks around it, must give the same range from 15
    // December up to the start of the 16th.
    for (const QString &day : {u"15.12.2026"_s, u"2026-12-15"_s, u" 2026-12-15 "_s})
        EXPECT_EQ(GridFilterSql(andOf({item(u"VALIDEND"_s, D, Op::Equal, {day})}), tsql, today),
            u" (VALIDEND >= '2026-12-15' AND VALIDEND < '2026-12-16')"_s)
            << day.toStdString();
}

TEST(GridFilterSql, RefusesItemsItCannotExpressWithAMessage)
{
    const SqlDialect tsql(SqlDialect::Kind::TSql);
    // Each row holds one condition that cannot be written as SQL and the full message the user
    // gets, which names the column and, for an unreadable value, repeats what was typed.
    const struct
    {
        FilterCondition item;
        QString message;
    } refused[] = {
        {item(u"PNR"_s, ColumnKind::Text, Op::ThisWeek),
            u"\"Bu Hafta\" yalnız tarih sütunlarında kullanılabilir (PNR)."_s},
        {item(u"RESID"_s, ColumnKind::Integer, Op::Equal, {u"12a"_s}),
            u"'12a' RESID sütunu için bir tam sayı değil."_s},
        {item(u"RESID"_s, ColumnKind::Integer, Op::Equal, {u"1; DELETE"_s}),
            u"'1; DELETE' RESID sütunu için bir tam sayı değil."_s},
        {item(u"PERSON_AMOUNT"_s, ColumnKind::Float, Op::Less, {u"abc"_s}),
            u"'abc' PERSON_AMOUNT sütunu için bir sayı değil."_s},
        {item(u"ISDISABLED"_s, ColumnKind::Boolean, Op::Equal, {u"belki"_s}),
            u"'belki' ISDISABLED sütunu için evet ya da hayır değil."_s},
        {item(u"ISDISABLED"_s, ColumnKind::Boolean, Op::Greater, {true}),
            u"ISDISABLED sütunu yalnız eşit ya da eşit değil ile süzülebilir."_s},
        {item(u"VALIDEND"_s, D, Op::Equal, {u"32.13.2026"_s}),
            u"'32.13.2026' VALIDEND sütunu için bir tarih değil."_s},
        {item(u"RESID"_s, ColumnKind::Integer, Op::Like, {u"1"_s}),
            u"RESID sütunu bir sayı; metin gibi aranamaz."_s},
        {item(u"TYPE"_s, ColumnKind::Text, Op::InList),
            u"TYPE sütunu için listeden en az bir değer seçin."_s},
        {item(u"NAME"_s, ColumnKind::Text, Op::Equal, {u"a"_s + QChar(0) + u"b"_s}),
            u"\"NAME\" alanında yazılamayan bir karakter var (2. karakter, U+0000); lütfen "
            "metni yeniden yazın."_s},
    };
    for (const auto &r : refused) {
        // A copy, because the table is const and the ThisWeek row still needs its caption: the
        // message quotes displayText, not the operator's internal name.
        FilterCondition c = r.item;
        if (c.op == Op::ThisWeek)
            c.displayText = u"Bu Hafta"_s;
        try {
            GridFilterSql(andOf({c}), tsql, today);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << "accepted " << r.message.toStdString();
        } catch (const NeskError &e) {
            EXPECT_EQ(e.text(), r.message);
        }
    }
}

TEST(FilterRowText, ReadsTheOperatorTheValueAndRanges)
{
    // The column name plays no part in these checks, so a fixed one is used and the cases vary
    // just the kind and the written text.
    const auto read = [](ColumnKind kind, const QString &written) {
        return FilterRowText(u"F"_s, kind, written);
    };
    // A cell with only blanks yields no condition at all, rather than a search for blanks.
    EXPECT_FALSE(read(ColumnKind::Text, u"   "_s));
    // The values stay text as typed, so ">=100" gives the string 100 and not a number. Two dots
    // split the date cell into a range, but "a..b" in a text column remains a single value.
    const struct
    {
        ColumnKind kind;
        QString written;
        FilterOperator op;
        QVariantList values;
    } cases[] = {
        {ColumnKind::Text, u"AB12"_s, Op::Equal, {u"AB12"_s}},
        {ColumnKind::Text, u"<> ADULT"_s, Op::NotEqual, {u"ADULT"_s}},
        {ColumnKind::Integer, u">=100"_s, Op::GreaterOrEqual, {u"100"_s}},
        {ColumnKind::Integer, u"<5"_s, Op::Less, {u"5"_s}},
        {ColumnKind::DateTime, u"01.03.2026..31.03.2026"_s, Op::Between,
            {u"01.03.2026"_s, u"31.03.2026"_s}},
        {ColumnKind::Text, u"a..b"_s, Op::Equal, {u"a..b"_s}},
    };
    for (const auto &c : cases) {
        const auto condition = read(c.kind, c.written);
        // Has to be an ASSERT: the lines below dereference the result, which is not allowed when
        // it is empty.
        ASSERT_TRUE(condition) << c.written.toStdString();
        EXPECT_EQ(condition->op, c.op) << c.written.toStdString();
        EXPECT_EQ(condition->values, c.values) << c.written.toStdString();
        // The display text keeps the operator sign, so "<> ADULT" is shown as written while the
        // value is just ADULT.
        EXPECT_EQ(condition->displayText, c.written.trimmed());
    }
}

} // namespace
