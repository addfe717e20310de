/*
 * Pins down the text helpers behind the SQL layer with fixed inputs and expected outputs:
 * inverting text, writing literals, reading dates and recognising a SELECT. The tests share no
 * state and need no database. Bad input has to end in NeskError for numbers and dates, while empty
 * text is a valid input for the inverter, the quoting and the SELECT check.
 */
#include "data/InvertText.h"
#include "data/NeskError.h"
#include "data/SqlText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

TEST(InvertText, ComplementsEveryCodeUnit)
{
    // P is 0x0050, and flipping all 16 bits gives 0xFFAF.
    EXPECT_EQ(InvertText(u"P"_s).at(0).unicode(), 0xFFAF);
    EXPECT_EQ(InvertText(QString()), QString());
}

TEST(InvertText, TwiceGivesTheTextBack)
{
    // The samples include a surrogate pair, a surrogate without its partner and a zero code unit,
    // so the inversion has to work unit by unit without validating or stopping early.
    const QString samples[] = {
        u"Provider=SQLOLEDB.1;Password=Şifre;User ID=sa;Initial Catalog=DIDA"_s,
        u"ğüşıöçĞÜŞİÖÇ"_s,
        QString::fromUtf16(u"emoji \U0001F3A2 and a lone surrogate \xD800 end"),
        QString(QChar(0xFFFF)) + QChar(0x0000),
    };
    for (const QString &text : samples)
        EXPECT_EQ(InvertText(InvertText(text)), text) << text.toStdString();
}

TEST(SqlLiterals, DatesAndNumbers)
{
    EXPECT_EQ(SqlDateLiteral(QDateTime(QDate(2019, 7, 1), QTime(14, 30))), u"'2019-07-01'"_s);
    EXPECT_EQ(SqlDateLiteral(QDate(1999, 12, 31)), u"'1999-12-31'"_s);
    const struct
    {
        double value;
        QString text;
    } numbers[] = {{12.5, u"12.5"_s}, {0, u"0"_s}, {-3.25, u"-3.25"_s}, {1200, u"1200"_s},
                   {0.1, u"0.1"_s}, {1234567.891, u"1234567.891"_s}};
    for (const auto &n : numbers)
        EXPECT_EQ(SqlFloatLiteral(n.value), n.text);
    EXPECT_THROW(SqlFloatLiteral(std::numeric_limits<double>::quiet_NaN()), NeskError);
    EXPECT_THROW(SqlFloatLiteral(std::numeric_limits<double>::infinity()), NeskError);
}

TEST(SqlLiterals, QuotedStringDoublesInnerQuotes)
{
    EXPECT_EQ(QuotedStr(u"O'Neil"_s), u"'O''Neil'"_s);
    EXPECT_EQ(QuotedStr(QString()), u"''"_s);
    // Each of the two inner quotes becomes two, and the enclosing pair brings the total to six.
    EXPECT_EQ(QuotedStr(u"''"_s), u"''''''"_s);
}

TEST(Tarih, ReadsTheShortDateFormat)
{
    EXPECT_EQ(Tarih(u"01.07.2019"_s), QDate(2019, 7, 1));
    EXPECT_EQ(Tarih(u"1.7.2019"_s), QDate(2019, 7, 1));
    EXPECT_THROW(Tarih(u"2019-13-45"_s), NeskError);
    EXPECT_THROW(Tarih(QString()), NeskError);
}

TEST(IsSelectStatement, FindsSelectInTheFirstThreePositions)
{
    // With two brackets SELECT starts at the third character and still counts; a third bracket
    // pushes it to the fourth and the answer is false.
    const struct
    {
        QString sql;
        bool isSelect;
    } cases[] = {
        {u"SELECT 1"_s, true},
        {u"  select * from x"_s, true}, // leading blanks are trimmed
        {u"(SELECT 1)"_s, true},
        {u"((SELECT 1))"_s, true},
        {u"(((SELECT 1)))"_s, false},
        {u"EXEC SP_X"_s, false},
        {u"UPDATE X SET A=1  SELECT 1"_s, false},
        {u"\n\tSelect ID FROM T"_s, true},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSelectStatement(c.sql), c.isSelect) << c.sql.toStdString();
}
