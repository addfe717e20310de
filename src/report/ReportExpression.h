#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class ReportExpressionContext;

// An expression of the template language: numbers, 'texts', dataset fields (frBilet."AD" or
// <frBilet."AD">), variables (username, <username>, Page#), the operators + - * / div mod,
// comparisons, and/or/not, parentheses, a few functions (IIF, FormatFloat, FormatDateTime,
// UpperCase, LowerCase, Trim, Copy, Length, IntToStr, FloatToStr, DateToStr, Round, Date,
// Time, Now) and the aggregates SUM, COUNT, AVG, MIN and MAX over a data band.
//
// Parsing throws std::invalid_argument with the cause; the caller names file and object.
class ReportExpression
{
public:
    struct Node;
    struct Reference
    {
        QString dataset; // empty for a variable
        QString name;
    };
    struct Aggregate
    {
        QString function; // upper case
        QString band; // empty: the page's only data band
        std::shared_ptr<const Node> argumentNode; // null for COUNT
        const void *key = nullptr;
        ReportExpression argument() const;
    };

    ReportExpression() = default;
    static ReportExpression parse(const QString &text);

    bool isEmpty() const { return !m_root; }
    QVariant evaluate(const ReportExpressionContext &context) const;

    // Every field and variable the expression reads, outside aggregate arguments too.
    QList<Reference> references() const;
    QList<Aggregate> aggregates() const;

private:
    explicit ReportExpression(std::shared_ptr<const Node> root)
        : m_root(std::move(root))
    {
    }

    std::shared_ptr<const Node> m_root;
};
