/*
 * Lookups scan the lists in file order, match names exactly by letter case and stop at the first
 * hit. The typed readers go through attribute(), so a missing attribute and an unreadable one both
 * end in the caller's fallback.
 */
#include "report/ReportNode.h"

using namespace Qt::StringLiterals;

bool ReportNode::has(const QString &attributeName) const
{
    for (const auto &item : attributes) {
        if (item.first == attributeName)
            return true;
    }
    return false;
}

QString ReportNode::attribute(const QString &attributeName, const QString &fallback) const
{
    for (const auto &item : attributes) {
        if (item.first == attributeName)
            return item.second;
    }
    return fallback;
}

void ReportNode::setAttribute(const QString &attributeName, const QString &value)
{
    for (auto &item : attributes) {
        if (item.first == attributeName) {
            // Overwriting in place keeps the attribute's position, so a changed value does not
            // reorder the saved file.
            item.second = value;
            return;
        }
    }
    attributes.append({attributeName, value});
}

void ReportNode::removeAttribute(const QString &attributeName)
{
    attributes.removeIf([&](const auto &item) { return item.first == attributeName; });
}

double ReportNode::number(const QString &attributeName, double fallback) const
{
    bool ok = false;
    const double value = attribute(attributeName).toDouble(&ok);
    return ok ? value : fallback;
}

void ReportNode::setNumber(const QString &attributeName, double value)
{
    // Twelve significant digits drop binary rounding noise: 0.1 + 0.2 is stored as 0.3.
    setAttribute(attributeName, QString::number(value, 'g', 12));
}

bool ReportNode::flag(const QString &attributeName, bool fallback) const
{
    const QString text = attribute(attributeName);
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

const ReportNode *ReportNode::child(const QString &childClass) const
{
    // The result points into children and dangles once that list grows, shrinks or is replaced.
    for (const ReportNode &node : children) {
        if (node.className == childClass)
            return &node;
    }
    return nullptr;
}

ReportNode *ReportNode::child(const QString &childClass)
{
    for (ReportNode &node : children) {
        if (node.className == childClass)
            return &node;
    }
    return nullptr;
}
