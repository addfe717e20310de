/*
 * Cuts a memo's text into an ordered list of parts: literal text, and bracketed expressions that
 * may carry their own display format. parse() finds each bracket's end, splits off the format and
 * has ReportExpression parse the remainder; any fault ends the whole parse with
 * std::invalid_argument. The other two methods tell the kinds of part apart by whether the
 * expression is empty.
 */
#include "report/ReportMemoText.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Index of the "]" that closes the bracket opened before from, skipping quoted texts and
// nested brackets.
int closingBracket(const QString &text, int from)
{
    // Depth counts brackets opened after from, so a "]" at depth 0 belongs to the caller's
    // bracket. A quote left open swallows the rest of the text and leads to -1.
    int depth = 0;
    QChar quote;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'[')
            ++depth;
        else if (c == u']') {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

// Position of a trailing " #n..." format outside quotes, or -1.
int inlineFormatStart(const QString &inner)
{
    QChar quote;
    // The bound leaves room for the kind letter and at least one format character, so a bare " #n"
    // at the end is not taken as a format.
    for (int i = 0; i + 2 < inner.size(); ++i) {
        const QChar c = inner.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // The space before "#" is what separates a format from a name: in "Page# #n%d" the first
        // "#" belongs to the variable and the second starts the format.
        if (c == u'#' && i > 0 && inner.at(i - 1).isSpace()) {
            const QChar kind = inner.at(i + 1).toLower();
            if (kind == u'n' || kind == u'd' || kind == u'b')
                return i;
        }
    }
    return -1;
}

} // namespace

ReportMemoText ReportMemoText::parse(const QString &text)
{
    ReportMemoText result;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // Only "[" is special out here; a "]" without an opening bracket stays literal text.
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        const int end = closingBracket(text, i + 1);
        if (end < 0)
            throw std::invalid_argument(
                u"\"]\" missing after \"%1\""_s.arg(text.mid(i, 30)).toStdString());
        // Pending text goes in before the expression to keep the order. Adjacent brackets such as
        // "[a][b]" produce no empty part between them.
        if (!literal.isEmpty()) {
            result.m_parts.append({literal, {}, std::nullopt, {}});
            literal.clear();
        }
        QString inner = text.mid(i + 1, end - i - 1);
        Part part;
        const int format = inlineFormatStart(inner);
        if (format >= 0) {
            const QChar kind = inner.at(format + 1).toLower();
            part.formatKind = kind == u'n' ? ReportFormat::Kind::Numeric
                : kind == u'd'             ? ReportFormat::Kind::DateTime
                                           : ReportFormat::Kind::Boolean;
            // For "Page# #n%d" this leaves "%d" as the format and "Page# " as the expression. The
            // format string is stored without being checked.
            part.formatString = inner.mid(format + 2);
            inner = inner.left(format);
        }
        try {
            part.expression = ReportExpression::parse(inner);
        } catch (const std::invalid_argument &error) {
            // Adds the expression's text to the cause, since a memo can hold several brackets.
            throw std::invalid_argument(
                u"[%1]: %2"_s.arg(inner, QString::fromStdString(error.what())).toStdString());
        }
        result.m_parts.append(part);
        i = end + 1;
    }
    if (!literal.isEmpty())
        result.m_parts.append({literal, {}, std::nullopt, {}});
    return result;
}

bool ReportMemoText::hasExpressions() const
{
    for (const Part &part : m_parts) {
        if (!part.expression.isEmpty())
            return true;
    }
    return false;
}

// Keeps text order and repeats. The copies share their parsed trees through the shared_ptr inside
// ReportExpression.
QList<ReportExpression> ReportMemoText::expressions() const
{
    QList<ReportExpression> list;
    for (const Part &part : m_parts) {
        if (!part.expression.isEmpty())
            list.append(part.expression);
    }
    return list;
}
