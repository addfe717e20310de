#pragma once

#include "report/ReportTemplate.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

// The designer's work on one template, without any widget: which page is shown, which object
// is selected, and the edits a person makes (move, resize, change a property, add and delete
// views). Every edit is checked as a load would check it; an edit the template cannot take is
// undone and throws ReportError naming file and object. save() writes back to the template's
// own file.
class ReportDesignModel
{
public:
    enum class NewObject { Memo, Picture, Barcode, QrCode, Line };

    explicit ReportDesignModel(ReportTemplate report);

    const ReportTemplate &report() const { return m_report; }
    bool isModified() const { return m_modified; }

    int pageCount() const;
    int currentPage() const { return m_page; }
    void setCurrentPage(int index);
    const ReportNode &page() const;
    // Bands of the current page in print order (by Top).
    QList<const ReportNode *> bands() const;

    QString selection() const { return m_selection; }
    // Selects a band or view of the current page by name; an empty name clears the selection.
    void select(const QString &name);
    const ReportNode *selectedNode() const;
    const ReportNode *bandOf(const QString &viewName) const;

    // Attributes to show for the selected object: the supported ones first, then any others it
    // carries, each with its current text (empty when not set).
    QList<QPair<QString, QString>> properties() const;
    void setProperty(const QString &attribute, const QString &value);

    // Geometry of a view relative to its band, in pixels at 96 dpi.
    QRectF geometry(const QString &viewName) const;
    void setGeometry(const QString &viewName, const QRectF &rect);

    // Adds a view to the band at the given place and selects it; returns its name.
    QString addObject(NewObject kind, const QString &bandName, const QPointF &at);
    void deleteSelection();

    void save();

private:
    ReportNode *node(const QString &name);
    ReportNode *mutablePage();
    void apply(const std::function<void()> &edit);

    ReportTemplate m_report;
    int m_page = 0;
    QString m_selection;
    bool m_modified = false;
};
