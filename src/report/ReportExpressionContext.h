#pragma once

#include <QString>
#include <QVariant>

// What an expression can ask while it is evaluated: a field of the current row of a dataset,
// a variable (the program's, the template's or a system variable such as Page#) and the
// running value of an aggregate. Unknown names throw std::invalid_argument with the cause.
class ReportExpressionContext
{
public:
    virtual ~ReportExpressionContext() = default;

    virtual QVariant field(const QString &dataset, const QString &fieldName) const = 0;
    virtual QVariant variable(const QString &name) const = 0;
    // key identifies the aggregate call (ReportExpression::Aggregate::key).
    virtual QVariant aggregate(const void *key) const = 0;
};
