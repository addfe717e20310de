#pragma once

#include "report/ReportNode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A report template: the element tree of a template file in the documented subset of the
// .fr3 format (docs/report-templates.md). Loading checks the template: faults that keep it
// from running (XML that is not well formed, an expression that does not parse, a dataset no
// one provides, a value that cannot be read) throw ReportError naming the file and the object;
// elements and attributes the engine does not understand are kept and listed by name in
// unsupported(), so that they are reported, never silently dropped, and survive a save.
class ReportTemplate
{
public:
    ReportTemplate() = default;

    // Throws ReportError; a missing file is reported with its name.
    static ReportTemplate load(const QString &path);
    static ReportTemplate fromXml(const QByteArray &xml, const QString &fileName);

    QByteArray toXml() const;
    // Writes the template to path (the file it came from when empty). Throws ReportError.
    void save(const QString &path = {}) const;

    // Checks the tree again (after an edit) and refreshes unsupported(). Throws ReportError.
    void validate();

    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    ReportNode &root() { return m_root; }
    const ReportNode &root() const { return m_root; }

    // "Memo1 (TfrxMemoView): attribute StretchMode", "Chart1 (TfrxChartView)", ...
    const QStringList &unsupported() const { return m_unsupported; }

    // Names of the datasets the program provides to this template.
    QStringList declaredDatasets() const;
    // Names the data page's queries are known by in expressions.
    QStringList queryNames() const;
    // The template's own variables as name and value expression (categories left out).
    QList<QPair<QString, QString>> variables() const;

    QList<ReportNode *> reportPages();
    QList<const ReportNode *> reportPages() const;
    QList<ReportNode *> queries();
    QList<const ReportNode *> queries() const;

    // The object (band or view) of that name anywhere in the report pages.
    ReportNode *findObject(const QString &name);
    // The object (band or view) of that name on one report page.
    static ReportNode *findOnPage(ReportNode &page, const QString &name);
    // A name not used yet by any object: prefix + the lowest free number.
    QString freeName(const QString &prefix) const;

    // A message naming this template and an object.
    QString where(const ReportNode &node) const;

private:
    ReportNode m_root {QStringLiteral("TfrxReport")};
    QString m_fileName;
    QStringList m_unsupported;
};
