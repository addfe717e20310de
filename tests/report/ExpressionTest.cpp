/*
 * Tests the small language inside report memos without a template or a database. A memo text is
 * parsed into literal parts and bracketed expressions; an expression is evaluated against a
 * context that supplies fields, variables and aggregates, and its value is turned into text by a
 * format or by the Turkish default. Faulty expressions are refused while parsing, with
 * std::invalid_argument. The last tests cover page lists for printing, where one-based text
 * becomes zero-based indices and bad text raises ReportError.
 */
#include "report/PageList.h"
#include "report/ReportError.h"
#include "report/ReportExpression.h"
#include "report/ReportExpressionContext.h"
#include "report/ReportFormat.h"
#include "report/ReportMemoText.h"

#include <QDate>
#include <QHash>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A row of frBilet and two variables, enough for the language itself.
class FixedContext : public ReportExpressionContext
{
public:
    // Throws on an unknown dataset or field, so a wrongly parsed name fails the test. BOS is known
    // but null, which is a different case: it must print as nothing.
    QVariant field(const QString &dataset, const QString &fieldName) const override
    {
        if (dataset != u"frBilet")
            throw std::invalid_argument("dataset");
        static const QHash<QString, QVariant> row {{u"AD"_s, u"Ayşe"_s}, {u"SOYAD"_s, u"Yılmaz"_s},
            {u"FIYATI"_s, 1234.5}, {u"ADET"_s, 3}, {u"GECERLILIK"_s, QDate(2026, 3, 7)},
            {u"BOS"_s, QVariant()}};
        if (!row.contains(fieldName))
            throw std::invalid_argument("field");
        return row.value(fieldName);
    }
    QVariant variable(const QString &name) const override
    {
        if (name == u"username")
            return u"Elif Çelik"_s;
        if (name == u"Page#")
            return 2;
        throw std::invalid_argument("variable");
    }
    // The argument is ignored: 99 merely proves that SUM takes its result from the context instead
    // of adding up rows itself.
    QVariant aggregate(const void *) const override { return 99; }
};

QString evaluateText(const QString &memoText)
{
    FixedContext context;
    QString text;
    const ReportMemoText parsed = ReportMemoText::parse(memoText);
    for (const ReportMemoText::Part &part : parsed.parts()) {
        // An empty expression marks a literal part, which is copied as it stands, also when it
        // contains characters such as < or /.
        if (part.expression.isEmpty()) {
            text += part.literal;
            continue;
        }
        const QVariant value = part.expression.evaluate(context);
        // A part without its own format goes through toText(), which writes 1234.5 as 1234,5 with
        // no grouping.
        text += part.formatKind ? ReportFormat::format(value, *part.formatKind, part.formatString)
                                : ReportFormat::toText(value);
    }
    return text;
}

struct TextCase
{
    const char16_t *memo;
    const char16_t *expected;
};

// Carries no state; it exists because TEST_P needs a fixture class with a parameter type.
class MemoTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(MemoTextTest, EvaluatesInTheTurkishLocale)
{
    EXPECT_EQ(
        evaluateText(QString::fromUtf16(GetParam().memo)), QString::fromUtf16(GetParam().expected));
}

// Some cases hold rules that are easy to break. The price 1234.5 times 3 is 3703.5, printed as
// 3.703,50 by %2.2n, while %2.2f leaves the grouping out. In a date format the slash stands for
// the locale's separator, so dd/mm/yy gives 07.03.26. Copy counts from 1. Upper case follows
// Turkish, i to İ and ı to I. Inside quotes a doubled quote is one quote and brackets are plain
// text. Angle brackets outside an expression are literal, hence <2>.
INSTANTIATE_TEST_SUITE_P(Expressions, MemoTextTest,
    ::testing::Values(TextCase {u"Ad: [frBilet.\"AD\"] [frBilet.\"SOYAD\"]", u"Ad: Ayşe Yılmaz"},
        TextCase {u"[<frBilet.\"AD\"> + ' ' + <frBilet.\"SOYAD\">]", u"Ayşe Yılmaz"},
        TextCase {u"[frBilet.\"FIYATI\"]", u"1234,5"},
        TextCase {u"[frBilet.\"FIYATI\" #n%2.2n] TL", u"1.234,50 TL"},
        TextCase {u"[frBilet.\"FIYATI\" #n%2.2f]", u"1234,50"},
        TextCase {u"[frBilet.\"FIYATI\" #n#,##0.00]", u"1.234,50"},
        TextCase {u"[<frBilet.\"FIYATI\"> * <frBilet.\"ADET\"> #n%2.2n]", u"3.703,50"},
        TextCase {u"[<frBilet.\"ADET\"> * 2 + 1]", u"7"},
        TextCase {u"[7 div 2]/[7 mod 2]/[7 / 2]", u"3/1/3,5"},
        TextCase {u"[frBilet.\"GECERLILIK\"]", u"07.03.2026"},
        TextCase {u"[frBilet.\"GECERLILIK\" #ddd mmmm yyyy]", u"07 Mart 2026"},
        TextCase {u"[frBilet.\"GECERLILIK\" #ddd/mm/yy]", u"07.03.26"},
        TextCase {u"[username] / <[Page#]>", u"Elif Çelik / <2>"},
        TextCase {u"[<username>]", u"Elif Çelik"},
        TextCase {u"[IIF(<frBilet.\"ADET\"> > 2, 'çok', 'az')]", u"çok"},
        TextCase {u"[IIF((<frBilet.\"ADET\"> >= 3) and not (1 = 2), 'evet', 'hayır')]", u"evet"},
        TextCase {u"[UpperCase('istanbul ılık')]", u"İSTANBUL ILIK"},
        TextCase {u"[Copy(<frBilet.\"SOYAD\">, 1, 3)]", u"Yıl"},
        TextCase {u"[FormatFloat('0.000', 2.5)]", u"2,500"}, TextCase {u"[frBilet.\"BOS\"]|", u"|"},
        TextCase {u"['it''s [ok]']", u"it's [ok]"},
        TextCase {u"[SUM(<frBilet.\"FIYATI\">, MasterData1)]", u"99"}));

struct FormatCase
{
    QVariant value;
    ReportFormat::Kind kind;
    const char16_t *format;
    const char16_t *expected;
};

TEST(DisplayFormatTest, FormatsValuesAsTheTemplatesAsk)
{
    using K = ReportFormat::Kind;
    // In %.3d the precision pads with zeros, 7 to 007, and 0.## drops unneeded decimals, 12.0 to
    // 12. With two decimals -1234.567 is rounded to -1.234,57. A text under a numeric format
    // passes unchanged, and a null value gives an empty text. The Boolean format lists the word
    // for false first.
    const FormatCase cases[] = {
        {30.0, K::Numeric, u"%2.2n", u"30,00"},
        {1234567.891, K::Numeric, u"%2.2n", u"1.234.567,89"},
        {-8.5, K::Numeric, u"%2.2f", u"-8,50"},
        {42, K::Numeric, u"%d", u"42"},
        {7, K::Numeric, u"%.3d", u"007"},
        {1234.5, K::Numeric, u"%2.2m", u"₺1.234,50"},
        {0.5, K::Numeric, u"#,##0.00", u"0,50"},
        {-1234.567, K::Numeric, u"#,##0.00 TL", u"-1.234,57 TL"},
        {12.0, K::Numeric, u"0.##", u"12"},
        {u"metin"_s, K::Numeric, u"%2.2n", u"metin"},
        {QDateTime(QDate(2026, 12, 31), QTime(9, 5)), K::DateTime, u"dd.mm.yyyy hh:nn",
            u"31.12.2026 09:05"},
        {QDate(2026, 1, 2), K::DateTime, u"d mmm yyyy dddd", u"2 Oca 2026 Cuma"},
        {true, K::Boolean, u"Hayır,Evet", u"Evet"},
        {false, K::Boolean, u"Hayır,Evet", u"Hayır"},
        {QVariant(), K::Numeric, u"%2.2n", u""},
    };
    for (const FormatCase &c : cases) {
        EXPECT_EQ(ReportFormat::format(c.value, c.kind, QString::fromUtf16(c.format)),
            QString::fromUtf16(c.expected))
            << "format " << QString::fromUtf16(c.format).toStdString();
    }
}

TEST(DisplayFormatTest, AnUnreadableNumberFormatIsNamed)
{
    // check() returns the complaint as text, so an empty result means the format is usable.
    EXPECT_FALSE(ReportFormat::check(ReportFormat::Kind::Numeric, u"%2.2q"_s).isEmpty());
    EXPECT_TRUE(ReportFormat::check(ReportFormat::Kind::Numeric, u"%2.2n"_s).isEmpty());
}

TEST(ExpressionParseTest, FaultyExpressionsSayWhatIsWrong)
{
    // In order: an unclosed bracket, a missing operand, an unclosed parenthesis, an unknown
    // function, an unclosed quote, IIF without its third argument, COUNT without a band, and a
    // field reference without its closing angle bracket.
    const char16_t *faulty[] = {u"[frBilet.\"AD\"", u"[1 +]", u"[(1 + 2]", u"[Foo(1)]", u"['open]",
        u"[IIF(1, 2)]", u"[COUNT()]", u"[<frBilet.\"AD\"]"};
    for (const char16_t *text : faulty) {
        EXPECT_THROW(ReportMemoText::parse(QString::fromUtf16(text)), std::invalid_argument)
            << QString::fromUtf16(text).toStdString();
    }
}

TEST(ExpressionParseTest, ReferencesAndAggregatesAreListed)
{
    const ReportExpression expression = ReportExpression::parse(
        u"<frBilet.\"AD\"> + username + SUM(<frKart.\"FIYATI\">, MasterData2)"_s);
    const auto references = expression.references();
    // A field inside an aggregate counts as a reference too, so the list has three entries in the
    // order they are written; the band name is not among them.
    ASSERT_EQ(references.size(), 3);
    EXPECT_EQ(references.at(0).dataset, u"frBilet");
    EXPECT_EQ(references.at(1).name, u"username");
    EXPECT_EQ(references.at(2).dataset, u"frKart");
    const auto aggregates = expression.aggregates();
    ASSERT_EQ(aggregates.size(), 1);
    EXPECT_EQ(aggregates.at(0).function, u"SUM");
    EXPECT_EQ(aggregates.at(0).band, u"MasterData2");
}

struct PageListCase
{
    const char16_t *text;
    int pageCount;
    QList<int> expected;
};

TEST(PageListTest, SelectsAndOrdersPages)
{
    // Page numbers past the end are dropped: 1,4,2,5,3,6 on three pages leaves 1,2,3, so a list
    // meant for six pages still works on a shorter report. Empty text selects the whole report, a
    // repeated number is kept twice, and blanks do not matter.
    const PageListCase cases[] = {
        {u"", 3, {0, 1, 2}},
        {u"1,4,2,5,3,6", 6, {0, 3, 1, 4, 2, 5}},
        {u"1,3,2,4", 4, {0, 2, 1, 3}},
        {u" 2 - 4 ,1", 5, {1, 2, 3, 0}},
        {u"1,4,2,5,3,6", 3, {0, 1, 2}},
        {u"2,2", 2, {1, 1}},
    };
    for (const PageListCase &c : cases)
        EXPECT_EQ(PageList::parse(QString::fromUtf16(c.text), c.pageCount), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(PageListTest, TextThatIsNoPageListIsRefused)
{
    // A number above the page count is merely skipped, but 0, a range running backwards, an empty
    // entry, a letter or a leading minus is an error.
    for (const char16_t *text : {u"1,,2", u"a", u"0", u"3-1", u"-2"})
        EXPECT_THROW(PageList::parse(QString::fromUtf16(text), 5), ReportError)
            << QString::fromUtf16(text).toStdString();
}

} // namespace
