#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One element of a template as the file holds it: the element's class name, its attributes in
// file order and its child elements. The engine reads typed values from it when a report is
// prepared; the designer edits the attributes; the writer puts them back unchanged, so what
// the engine does not use survives a save.
class ReportNode
{
public:
    ReportNode() = default;
    explicit ReportNode(const QString &className)
        : className(className)
    {
    }

    QString className;
    QList<QPair<QString, QString>> attributes;
    QList<ReportNode> children;

    QString name() const { return attribute(QStringLiteral("Name")); }
    bool has(const QString &attributeName) const;
    QString attribute(const QString &attributeName, const QString &fallback = {}) const;
    // Replaces the value, or appends the attribute when it is not there yet.
    void setAttribute(const QString &attributeName, const QString &value);
    void removeAttribute(const QString &attributeName);

    // Numbers are written with a decimal point whatever the locale.
    double number(const QString &attributeName, double fallback = 0) const;
    void setNumber(const QString &attributeName, double value);
    bool flag(const QString &attributeName, bool fallback) const;

    const ReportNode *child(const QString &childClass) const;
    ReportNode *child(const QString &childClass);

    bool operator==(const ReportNode &other) const = default;
};
