/*
 * Turns the text of a report expression into a tree of nodes and computes its value from that
 * tree. Parser reads the text by recursive descent, one method per level of precedence, and
 * evaluateNode later walks the tree, asking the context for fields, variables and aggregate
 * totals. collect walks the same tree without computing anything, so a caller can learn which data
 * and totals an expression needs. Nodes are shared as const once built, and an aggregate is
 * identified by the address of its node. Errors found here, in parsing or in evaluation, are
 * thrown through fail.
 */
#include "report/ReportExpression.h"

#include "report/ReportExpressionContext.h"
#include "report/ReportFormat.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

// One node of the parsed tree. The kind decides which of the other members carry meaning, and the
// meaning of name and field changes with it.
struct ReportExpression::Node
{
    enum class Kind { Constant, Field, Variable, Unary, Binary, Call, Aggregate };
    // The parser leaves this default in place for text, numbers and True/False, and sets only
    // value for them.
    Kind kind = Kind::Constant;
    QVariant value;
    QString name; // dataset, variable, operator or function
    QString field; // field of a dataset; band of an aggregate
    // Operands in source order. For an aggregate this holds the expression to accumulate, and
    // stays empty for COUNT.
    QList<std::shared_ptr<const Node>> arguments;
};

namespace {

using NodePtr = std::shared_ptr<const ReportExpression::Node>;
using Node = ReportExpression::Node;

// Raises std::invalid_argument, for bad syntax as well as for values that cannot be computed.
// Being noreturn, it may end a function that has to return a value, as closingAngle does.
[[noreturn]] void fail(const QString &cause)
{
    throw std::invalid_argument(cause.toStdString());
}

// Letters of any alphabet count, not just ASCII. The dot is left out on purpose of the grammar:
// reference() needs it to separate dataset and field.
bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

// Spelled in upper case because parsePrimary looks them up by the upper-cased name, which makes
// them case-insensitive in a template.
const QStringList &aggregateNames()
{
    static const QStringList names {u"SUM"_s, u"COUNT"_s, u"AVG"_s, u"MIN"_s, u"MAX"_s};
    return names;
}

// A name added here also needs its entry in checkArity and its branch in evaluateCall. Without the
// first, every argument is refused; without the second, the call returns the current date and
// time.
const QStringList &functionNames()
{
    static const QStringList names {u"IIF"_s, u"FORMATFLOAT"_s, u"FORMATDATETIME"_s, u"UPPERCASE"_s,
        u"LOWERCASE"_s, u"TRIM"_s, u"COPY"_s, u"LENGTH"_s, u"INTTOSTR"_s, u"FLOATTOSTR"_s,
        u"DATETOSTR"_s, u"ROUND"_s, u"DATE"_s, u"TIME"_s, u"NOW"_s};
    return names;
}

// Precedence from loosest to tightest: or, and, not, comparison, additive, multiplicative, unary
// minus, primary. Comparisons bind tighter than "and", so a = 1 and b = 2 needs no parentheses,
// unlike in Pascal.
class Parser
{
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {
    }

    NodePtr parse()
    {
        // parseOr stops quietly at the first thing it cannot use, so text left over here, such as
        // the second 2 in "1 2", is the sign of a syntax error.
        NodePtr node = parseOr();
        skipBlanks();
        if (m_pos < m_text.size())
            fail(u"unexpected \"%1\" at position %2"_s.arg(m_text.mid(m_pos, 10)).arg(m_pos + 1));
        return node;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_text.size();
    }
    // Moves past the symbol only on a match, so callers can try one symbol after another. Near the
    // end mid() returns a shorter string, which simply does not match.
    bool take(const QString &symbol)
    {
        skipBlanks();
        if (m_text.mid(m_pos, symbol.size()) != symbol)
            return false;
        m_pos += symbol.size();
        return true;
    }
    // A word operator (and, or, not, div, mod) as a whole word.
    bool takeWord(const QString &word)
    {
        skipBlanks();
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The character after the word must not continue an identifier; otherwise a name such as
        // "orders" would be read as the operator "or" followed by "ders".
        const int after = m_pos + word.size();
        if (after < m_text.size() && isIdentifierChar(m_text.at(after)))
            return false;
        m_pos = after;
        return true;
    }
    void expect(const QString &symbol)
    {
        if (!take(symbol)) {
            if (atEnd())
                fail(u"\"%1\" expected at the end"_s.arg(symbol));
            fail(u"\"%1\" expected at position %2"_s.arg(symbol).arg(m_pos + 1));
        }
    }
    // The operator is stored exactly as given, and evaluateBinary compares it exactly, so word
    // operators must be passed in lower case.
    static NodePtr binary(const QString &op, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Binary;
        node->name = op;
        node->arguments = {std::move(left), std::move(right)};
        return node;
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        // Looping and feeding left back in makes the operator group from the left; the other
        // binary levels below, except comparison, do the same.
        while (takeWord(u"or"_s))
            left = binary(u"or"_s, left, parseAnd());
        return left;
    }
    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (takeWord(u"and"_s))
            left = binary(u"and"_s, left, parseNot());
        return left;
    }
    NodePtr parseNot()
    {
        if (takeWord(u"not"_s)) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Unary;
            node->name = u"not"_s;
            // Recursing here allows "not not a". As the operand goes down to parseComparison, "not
            // a = b" negates the whole comparison.
            node->arguments = {parseNot()};
            return node;
        }
        return parseComparison();
    }
    NodePtr parseComparison()
    {
        NodePtr left = parseAdditive();
        // Longer operators must be tried before their prefixes. If "<" came first, "a <= b" would
        // lose its "<" and then fail on "= b" as an operand.
        for (const QString &op : {u"<>"_s, u"<="_s, u">="_s, u"="_s, u"<"_s, u">"_s}) {
            // Returns after a single comparison, so in "a < b < c" the second "<" is left over and
            // the expression is rejected.
            if (take(op))
                return binary(op, left, parseAdditive());
        }
        return left;
    }
    NodePtr parseAdditive()
    {
        // Grouping from the left matters for subtraction: 10 - 3 - 2 becomes (10 - 3) - 2 = 5, not
        // 10 - (3 - 2) = 9.
        NodePtr left = parseMultiplicative();
        for (;;) {
            if (take(u"+"_s))
                left = binary(u"+"_s, left, parseMultiplicative());
            else if (take(u"-"_s))
                left = binary(u"-"_s, left, parseMultiplicative());
            else
                return left;
        }
    }
    NodePtr parseMultiplicative()
    {
        NodePtr left = parseUnary();
        for (;;) {
            if (take(u"*"_s))
                left = binary(u"*"_s, left, parseUnary());
            else if (take(u"/"_s))
                left = binary(u"/"_s, left, parseUnary());
            else if (takeWord(u"div"_s))
                left = binary(u"div"_s, left, parseUnary());
            else if (takeWord(u"mod"_s))
                left = binary(u"mod"_s, left, parseUnary());
            else
                return left;
        }
    }
    NodePtr parseUnary()
    {
        // The sign belongs to the operand on its right before any multiplication, and the
        // recursion accepts repeated signs: --5 is 5.
        if (take(u"-"_s)) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Unary;
            node->name = u"-"_s;
            node->arguments = {parseUnary()};
            return node;
        }
        return parsePrimary();
    }
    // Returns an empty string, without failing, when no identifier character follows; callers
    // decide whether that is an error.
    QString identifier()
    {
        skipBlanks();
        const int start = m_pos;
        while (m_pos < m_text.size() && isIdentifierChar(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }
    // The rest of a reference after its first name: ."FIELD" or .FIELD makes it a field.
    NodePtr reference(const QString &first)
    {
        auto node = std::make_shared<Node>();
        if (take(u"."_s)) {
            skipBlanks();
            node->kind = Node::Kind::Field;
            node->name = first;
            // A quoted field name runs to the next quote and may hold blanks or signs; an unquoted
            // one is limited to identifier characters.
            if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
                const int end = m_text.indexOf(u'"', m_pos + 1);
                if (end < 0)
                    fail(u"unterminated field name after %1."_s.arg(first));
                node->field = m_text.mid(m_pos + 1, end - m_pos - 1);
                m_pos = end + 1;
            } else {
                node->field = identifier();
            }
            if (node->field.isEmpty())
                fail(u"field name expected after %1."_s.arg(first));
            return node;
        }
        node->kind = Node::Kind::Variable;
        node->name = first;
        return node;
    }
    // Reads one operand, choosing by its first character. Digits are tested before identifiers
    // because a digit is also an identifier character and would otherwise start a name.
    NodePtr parsePrimary()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            fail(u"an operand is missing at the end"_s);
        const QChar c = m_text.at(m_pos);
        if (c == u'(') {
            ++m_pos;
            NodePtr inner = parseOr();
            expect(u")"_s);
            return inner;
        }
        if (c == u'\'') {
            QString text;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    fail(u"unterminated text"_s);
                if (m_text.at(m_pos) == u'\'') {
                    // A doubled quote stands for one quote inside the text, so 'it''s' yields
                    // it's; a single one ends it.
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'\'') {
                        text += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                text += m_text.at(m_pos++);
            }
            auto node = std::make_shared<Node>();
            node->value = text;
            return node;
        }
        if (c.isDigit()) {
            const int start = m_pos;
            // Takes the whole run of digits and dots, so 1.2.3 is refused as one unreadable number
            // instead of being split.
            while (
                m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
                ++m_pos;
            const QString digits = m_text.mid(start, m_pos - start);
            auto node = std::make_shared<Node>();
            bool ok = false;
            // The dot decides the type: 12 becomes a 64-bit integer and 12.0 a double, which later
            // selects integer or floating arithmetic. An integer too large for 64 bits fails.
            if (digits.contains(u'.'))
                node->value = digits.toDouble(&ok);
            else
                node->value = digits.toLongLong(&ok);
            if (!ok)
                fail(u"unreadable number \"%1\""_s.arg(digits));
            return node;
        }
        // A "<" is a bracket only where an operand is expected; parseComparison has already
        // consumed one used as less-than, so a < <b> works.
        if (c == u'<') {
            // <frBilet."AD"> or <Variable Name>: the brackets mark a reference.
            const int end = closingAngle(m_pos + 1);
            const QString inner = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
            m_pos = end + 1;
            const int dot = inner.indexOf(u".\""_s);
            auto node = std::make_shared<Node>();
            if (dot > 0 && inner.endsWith(u'"')) {
                node->kind = Node::Kind::Field;
                node->name = inner.left(dot).trimmed();
                // Skips the dot and opening quote and drops the closing quote. For frBilet."AD",
                // dot is 7 and the size 12, so mid(9, 2) gives AD.
                node->field = inner.mid(dot + 2, inner.size() - dot - 3);
            } else {
                node->kind = Node::Kind::Variable;
                // The whole trimmed content is the name, so a variable with blanks in its name can
                // be reached only through brackets.
                node->name = inner;
            }
            if (node->name.isEmpty())
                fail(u"empty reference <>"_s);
            return node;
        }
        const QString name = identifier();
        if (name.isEmpty())
            fail(u"unexpected \"%1\" at position %2"_s.arg(c).arg(m_pos + 1));
        const QString upper = name.toUpper();
        if (name.compare(u"True"_s, Qt::CaseInsensitive) == 0
            || name.compare(u"False"_s, Qt::CaseInsensitive) == 0) {
            auto node = std::make_shared<Node>();
            node->value = upper == u"TRUE";
            return node;
        }
        // Without an opening parenthesis the name is not an aggregate and falls through to an
        // ordinary reference, so a variable may be called Count.
        if (aggregateNames().contains(upper) && take(u"("_s))
            return aggregate(upper);
        // Function names win over variables even without parentheses, so Date and Date() are the
        // same call. A variable of that name has to be written <Date>.
        if (functionNames().contains(upper)) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Call;
            node->name = upper;
            if (take(u"("_s)) {
                if (!take(u")"_s)) {
                    do {
                        node->arguments.append(parseOr());
                    } while (take(u","_s));
                    expect(u")"_s);
                }
            }
            checkArity(*node);
            return node;
        }
        // Catches a misspelt function here; otherwise its name would become a variable and the
        // error would point at the parenthesis.
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == u'(')
            fail(u"unknown function %1"_s.arg(name));
        return reference(name);
    }
    // Finds the ">" that ends a reference, starting just after its "<". A ">" between double
    // quotes belongs to the field name, so <a."X>Y"> is closed by the last one.
    int closingAngle(int from) const
    {
        bool quoted = false;
        for (int i = from; i < m_text.size(); ++i) {
            if (m_text.at(i) == u'"')
                quoted = !quoted;
            else if (!quoted && m_text.at(i) == u'>')
                return i;
        }
        fail(u"\">\" expected after \"%1\""_s.arg(m_text.mid(from - 1, 20)));
    }
    // Called after the opening parenthesis is consumed. COUNT takes just a band name, while the
    // others take an expression and an optional band; with no band, field stays empty.
    NodePtr aggregate(const QString &function)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Aggregate;
        node->name = function;
        if (function == u"COUNT") {
            node->field = identifier();
        } else {
            node->arguments.append(parseOr());
            if (take(u","_s))
                node->field = identifier();
        }
        if (take(u","_s))
            fail(u"%1 takes at most an expression and a band name"_s.arg(function));
        expect(u")"_s);
        if (function == u"COUNT" && node->field.isEmpty())
            fail(u"COUNT needs the name of a data band"_s);
        return node;
    }
    // Checks the number of arguments while parsing, because evaluateCall reads them by index
    // without looking. FORMATFLOAT with one argument fails here: 1 is below its low of 2.
    static void checkArity(const Node &node)
    {
        static const QHash<QString, QPair<int, int>> arity {{u"IIF"_s, {3, 3}},
            {u"FORMATFLOAT"_s, {2, 2}}, {u"FORMATDATETIME"_s, {2, 2}}, {u"UPPERCASE"_s, {1, 1}},
            {u"LOWERCASE"_s, {1, 1}}, {u"TRIM"_s, {1, 1}}, {u"COPY"_s, {3, 3}},
            {u"LENGTH"_s, {1, 1}}, {u"INTTOSTR"_s, {1, 1}}, {u"FLOATTOSTR"_s, {1, 1}},
            {u"DATETOSTR"_s, {1, 1}}, {u"ROUND"_s, {1, 1}}, {u"DATE"_s, {0, 0}},
            {u"TIME"_s, {0, 0}}, {u"NOW"_s, {0, 0}}};
        // A name missing from the table yields {0, 0}, the default pair.
        const auto [low, high] = arity.value(node.name);
        const int count = int(node.arguments.size());
        if (count < low || count > high)
            fail(u"%1 takes %2 argument(s), not %3"_s.arg(node.name).arg(low).arg(count));
    }

    // A reference, not a copy: the caller's string has to live as long as the parser. The nodes do
    // not depend on it.
    const QString &m_text;
    // Counts from zero; error messages add 1 for the reader.
    int m_pos = 0;
};

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// True for number types other than the floating ones; arithmetic on two such values stays in
// 64-bit integers.
bool isInteger(const QVariant &value)
{
    return ReportFormat::isNumber(value) && value.typeId() != QMetaType::Double
        && value.typeId() != QMetaType::Float;
}

// Null counts as 0. Text must be a complete number with a decimal point whatever the locale, so
// '12.5' is accepted and '12,5' fails.
double toNumber(const QVariant &value)
{
    if (isNull(value))
        return 0;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        if (!ok)
            fail(u"\"%1\" is not a number"_s.arg(value.toString()));
        return number;
    }
    return value.toDouble();
}

QString toText(const QVariant &value)
{
    return ReportFormat::toText(value);
}

// Returns a negative, zero or positive result, as QString::compare does. The tests run from
// specific to general, and pairs that match none of them are compared as text.
int compare(const QVariant &left, const QVariant &right)
{
    // Null takes part as 0, so a null field equals 0 and is less than 5. Against text it does not
    // come this way.
    if ((ReportFormat::isNumber(left) || isNull(left))
        && (ReportFormat::isNumber(right) || isNull(right))) {
        const double a = toNumber(left);
        const double b = toNumber(right);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (ReportFormat::isDateTime(left) && ReportFormat::isDateTime(right)) {
        const QDateTime a = ReportFormat::toDateTime(left);
        const QDateTime b = ReportFormat::toDateTime(right);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (left.typeId() == QMetaType::Bool && right.typeId() == QMetaType::Bool)
        return int(left.toBool()) - int(right.toBool());
    return QString::compare(toText(left), toText(right));
}

// Declared ahead because operators and calls evaluate their operands through it, while it
// dispatches back to them.
QVariant evaluateNode(const Node &node, const ReportExpressionContext &context);

QVariant evaluateBinary(const Node &node, const ReportExpressionContext &context)
{
    const QString &op = node.name;
    const QVariant left = evaluateNode(*node.arguments.at(0), context);
    // The right side is evaluated only when the left does not settle the result, so x <> 0 and 10
    // / x > 1 does not divide when x is 0. The result is a plain bool.
    if (op == u"and") {
        if (!left.toBool())
            return false;
        return evaluateNode(*node.arguments.at(1), context).toBool();
    }
    if (op == u"or") {
        if (left.toBool())
            return true;
        return evaluateNode(*node.arguments.at(1), context).toBool();
    }
    const QVariant right = evaluateNode(*node.arguments.at(1), context);
    if (op == u"=")
        return compare(left, right) == 0;
    if (op == u"<>")
        return compare(left, right) != 0;
    if (op == u"<")
        return compare(left, right) < 0;
    if (op == u">")
        return compare(left, right) > 0;
    if (op == u"<=")
        return compare(left, right) <= 0;
    if (op == u">=")
        return compare(left, right) >= 0;
    // Must come before the numeric cases: one text operand turns "+" into joining. Since "+"
    // groups from the left, 1 + 2 + 'x' adds first, while 'x' + 1 + 2 joins each number in turn.
    if (op == u"+" && (left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString))
        return toText(left) + toText(right);
    // The number is a count of days, fractions included: 0.5 adds 43200 seconds, or 12 hours.
    // Rounding keeps a fraction that is inexact in binary from losing a second.
    if (op == u"+" && ReportFormat::isDateTime(left) && ReportFormat::isNumber(right))
        return ReportFormat::toDateTime(left).addSecs(
            qint64(std::llround(right.toDouble() * 86400)));
    if ((op == u"div" || op == u"mod") && toNumber(right) == 0)
        fail(u"division by zero"_s);
    if (op == u"div")
        return qlonglong(toNumber(left)) / qlonglong(toNumber(right));
    if (op == u"mod")
        return qlonglong(toNumber(left)) % qlonglong(toNumber(right));
    // Yields a double even for two integers, so 7 / 2 is 3.5.
    if (op == u"/") {
        if (toNumber(right) == 0)
            fail(u"division by zero"_s);
        return toNumber(left) / toNumber(right);
    }
    // Integer pairs avoid the detour through double, which cannot hold every whole number above
    // 2^53 exactly.
    const bool integers = isInteger(left) && isInteger(right);
    if (op == u"+")
        return integers ? QVariant(left.toLongLong() + right.toLongLong())
                        : QVariant(toNumber(left) + toNumber(right));
    if (op == u"-")
        return integers ? QVariant(left.toLongLong() - right.toLongLong())
                        : QVariant(toNumber(left) - toNumber(right));
    // Only "*" is left at this point, so a new operator needs its own branch above or it would
    // multiply.
    return integers ? QVariant(left.toLongLong() * right.toLongLong())
                    : QVariant(toNumber(left) * toNumber(right));
}

QVariant evaluateCall(const Node &node, const ReportExpressionContext &context)
{
    // Arguments are evaluated when a branch asks for them, not beforehand. IIF therefore computes
    // only the chosen side, and IIF(x = 0, 0, 10 / x) does not fail when x is 0.
    auto argument = [&](int index) { return evaluateNode(*node.arguments.at(index), context); };
    const QString &name = node.name;
    if (name == u"IIF")
        return argument(0).toBool() ? argument(1) : argument(2);
    if (name == u"FORMATFLOAT")
        return ReportFormat::formatFloat(toText(argument(0)), toNumber(argument(1)));
    if (name == u"FORMATDATETIME")
        return ReportFormat::formatDateTime(
            toText(argument(0)), ReportFormat::toDateTime(argument(1)));
    // Follows the case rules of the default locale, which matters for letters such as the Turkish
    // i.
    if (name == u"UPPERCASE")
        return QLocale().toUpper(toText(argument(0)));
    if (name == u"LOWERCASE")
        return QLocale().toLower(toText(argument(0)));
    if (name == u"TRIM")
        return toText(argument(0)).trimmed();
    if (name == u"COPY") {
        const QString text = toText(argument(0));
        const int start = int(toNumber(argument(1)));
        const int count = int(toNumber(argument(2)));
        // COPY counts from 1 and mid() from 0, so COPY('ABCDE', 2, 3) gives BCD. A start below 1
        // is treated as 1. A negative count must be raised to 0, because mid() takes -1 as "to the
        // end".
        return text.mid(qMax(0, start - 1), qMax(0, count));
    }
    if (name == u"LENGTH")
        return qlonglong(toText(argument(0)).size());
    // The fraction is cut off, not rounded: 2.9 gives "2". ROUND is the one that rounds.
    if (name == u"INTTOSTR")
        return QString::number(qlonglong(toNumber(argument(0))));
    if (name == u"FLOATTOSTR")
        return toText(QVariant(toNumber(argument(0))));
    if (name == u"DATETOSTR")
        return ReportFormat::toDateTime(argument(0)).date().toString(u"dd.MM.yyyy"_s);
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (name == u"ROUND")
        return qlonglong(std::llround(toNumber(argument(0))));
    if (name == u"DATE")
        return QDate::currentDate();
    if (name == u"TIME")
        return QTime::currentTime();
    // Reached by NOW, the one function name without a test above.
    return QDateTime::currentDateTime();
}

QVariant evaluateNode(const Node &node, const ReportExpressionContext &context)
{
    switch (node.kind) {
    case Node::Kind::Constant:
        return node.value;
    case Node::Kind::Field:
        return context.field(node.name, node.field);
    case Node::Kind::Variable:
        return context.variable(node.name);
    case Node::Kind::Unary: {
        const QVariant value = evaluateNode(*node.arguments.at(0), context);
        if (node.name == u"not")
            return !value.toBool();
        // Keeps a negated integer an integer, so later arithmetic on it still takes the integer
        // path.
        if (isInteger(value))
            return -value.toLongLong();
        return -toNumber(value);
    }
    case Node::Kind::Binary:
        return evaluateBinary(node, context);
    case Node::Kind::Call:
        return evaluateCall(node, context);
    case Node::Kind::Aggregate:
        // The argument is not evaluated here. The context receives the node's address, the same
        // one collect reports, and answers with the total.
        return context.aggregate(&node);
    }
    return {};
}

// Lists a node before its arguments and keeps duplicates. A variable is recorded with an empty
// dataset name, which tells it from a field.
void collect(const NodePtr &node, QList<ReportExpression::Reference> &references,
    QList<ReportExpression::Aggregate> &aggregates)
{
    if (!node)
        return;
    if (node->kind == Node::Kind::Field)
        references.append({node->name, node->field});
    else if (node->kind == Node::Kind::Variable)
        references.append({QString(), node->name});
    else if (node->kind == Node::Kind::Aggregate)
        aggregates.append({node->name, node->field,
            node->arguments.isEmpty() ? nullptr : node->arguments.at(0), node.get()});
    // Descends into aggregates too, so for SUM(a."B") the field is listed as a reference beside
    // the aggregate itself.
    for (const NodePtr &argument : node->arguments)
        collect(argument, references, aggregates);
}

} // namespace

ReportExpression ReportExpression::Aggregate::argument() const
{
    // For COUNT the node is null, and the resulting expression evaluates to an invalid QVariant.
    return ReportExpression(argumentNode);
}

ReportExpression ReportExpression::parse(const QString &text)
{
    // Blank text is refused up front, with a clearer message than the parser's complaint about a
    // missing operand.
    if (text.trimmed().isEmpty())
        fail(u"empty expression"_s);
    return ReportExpression(Parser(text).parse());
}

QVariant ReportExpression::evaluate(const ReportExpressionContext &context) const
{
    // An expression without a tree gives an invalid value instead of failing.
    if (!m_root)
        return {};
    return evaluateNode(*m_root, context);
}

// Walks the tree anew on each call and drops the aggregates that collect gathers along the way.
QList<ReportExpression::Reference> ReportExpression::references() const
{
    QList<Reference> references;
    QList<Aggregate> aggregates;
    collect(m_root, references, aggregates);
    return references;
}

// The entries carry plain addresses of nodes in this tree, so they are meaningful only while the
// tree is alive.
QList<ReportExpression::Aggregate> ReportExpression::aggregates() const
{
    QList<Reference> references;
    QList<Aggregate> aggregates;
    collect(m_root, references, aggregates);
    return aggregates;
}
