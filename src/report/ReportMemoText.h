#pragma once

#include "report/ReportExpression.h"
#include "report/ReportFormat.h"

#include <QList>
#include <QString>

#include <optional>

// The text of a memo view: literal text with expressions in square brackets, for example
// "PNR: [frBilet."ISLEMONYAKODU"]" or "[<frBilet."FIYATI"> #n%2.2n]". An expression may end
// with its own display format (" #n" numeric, " #d" date and time, " #b" boolean, then the
// format string), which takes the place of the memo's format for that expression.
class ReportMemoText
{
public:
    struct Part
    {
        QString literal;
        ReportExpression expression; // empty for a literal part
        std::optional<ReportFormat::Kind> formatKind;
        QString formatString;
    };

    // Throws std::invalid_argument with the cause (and the bracketed text) when an expression
    // does not parse or a bracket is not closed.
    static ReportMemoText parse(const QString &text);

    const QList<Part> &parts() const { return m_parts; }
    bool hasExpressions() const;
    // Expressions of every part, in order.
    QList<ReportExpression> expressions() const;

private:
    QList<Part> m_parts;
};
