/*
 * Holds a report template while it is being edited and keeps it valid after each change. The
 * selection is stored as a name, not a pointer, and looked up on the current page whenever the
 * object is needed, because an edit can move or replace the nodes in memory. Changes to the tree
 * go through apply(), which runs the edit, validates the whole template and puts the old tree back
 * when validation fails. The modified flag is set there and cleared again by save().
 */
#include "report/ReportDesignModel.h"

#include "report/ReportError.h"
#include "report/ReportSchema.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rounds to two decimals and drops trailing zeros, so 12.3456 is stored as "12.35" and 120.0 as
// "120". This keeps mouse-made coordinates short in the template.
QString number(double value)
{
    return QString::number(qRound(value * 100) / 100.0, 'g', 10);
}

} // namespace

ReportDesignModel::ReportDesignModel(ReportTemplate report)
    : m_report(std::move(report))
{
}

int ReportDesignModel::pageCount() const
{
    return int(m_report.reportPages().size());
}

void ReportDesignModel::setCurrentPage(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    m_page = index;
    // Names are looked up on the current page, so a selection from the page being left would no
    // longer be found.
    m_selection.clear();
}

const ReportNode &ReportDesignModel::page() const
{
    return *m_report.reportPages().at(m_page);
}

ReportNode *ReportDesignModel::mutablePage()
{
    return m_report.reportPages().at(m_page);
}

QList<const ReportNode *> ReportDesignModel::bands() const
{
    QList<const ReportNode *> list;
    for (const ReportNode &child : page().children) {
        if (ReportSchema::role(child.className) == ReportSchema::Role::Band)
            list.append(&child);
    }
    // Bands with the same Top keep their order in the template, the same rule the engine sorts by,
    // so the designer lists them as they print.
    std::stable_sort(list.begin(), list.end(), [](const ReportNode *a, const ReportNode *b) {
        return a->number(u"Top"_s) < b->number(u"Top"_s);
    });
    return list;
}

void ReportDesignModel::select(const QString &name)
{
    m_selection = (name.isEmpty() || !node(name)) ? QString() : name;
}

ReportNode *ReportDesignModel::node(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    return ReportTemplate::findOnPage(*mutablePage(), name);
}

const ReportNode *ReportDesignModel::selectedNode() const
{
    // The cast only reuses the lookup in node(), which changes nothing; the result is handed out
    // as const again.
    return const_cast<ReportDesignModel *>(this)->node(m_selection);
}

// Looks just at the views directly inside the page's children, so the name of a band itself gives
// null.
const ReportNode *ReportDesignModel::bandOf(const QString &viewName) const
{
    for (const ReportNode &band : page().children) {
        for (const ReportNode &view : band.children) {
            if (view.name() == viewName)
                return &band;
        }
    }
    return nullptr;
}

QList<QPair<QString, QString>> ReportDesignModel::properties() const
{
    QList<QPair<QString, QString>> list;
    const ReportNode *selected = selectedNode();
    if (!selected)
        return list;
    const QStringList supported = ReportSchema::supportedAttributes(selected->className);
    for (const QString &attribute : supported)
        list.append({attribute, selected->attribute(attribute)});
    // Attributes the schema does not list are still shown, so that nothing the object carries
    // stays hidden from the user.
    for (const auto &[attribute, value] : selected->attributes) {
        if (!supported.contains(attribute))
            list.append({attribute, value});
    }
    return list;
}

// Takes a copy of the whole tree first, so undoing needs no knowledge of what the edit did. Node
// pointers fetched before the call must not be used after it, as the edit or the restore may have
// replaced the nodes; the edits therefore look their node up by name inside the callback.
void ReportDesignModel::apply(const std::function<void()> &edit)
{
    const ReportNode before = m_report.root();
    edit();
    try {
        m_report.validate();
    } catch (const ReportError &) {
        m_report.root() = before;
        m_report.validate();
        throw;
    }
    m_modified = true;
}

void ReportDesignModel::setProperty(const QString &attribute, const QString &value)
{
    if (!selectedNode())
        return;
    if (attribute == u"Name") {
        // Checked before the tree is touched, over the whole report and not just this page.
        // Setting the name the object already has is allowed.
        if (value.trimmed().isEmpty() || (value != m_selection && m_report.findObject(value)))
            throw ReportError(u"%1: the name \"%2\" is empty or already used"_s.arg(
                m_report.where(*selectedNode()), value));
    }
    const QString name = m_selection;
    apply([&] {
        ReportNode *target = node(name);
        // An empty value removes the attribute, so "not set" and "empty" are one state in the
        // editor.
        if (value.isEmpty())
            target->removeAttribute(attribute);
        else
            target->setAttribute(attribute, value);
    });
    // Follows the rename only once apply() has accepted it; after a throw the selection still
    // holds the old name, which is then still valid.
    if (attribute == u"Name")
        m_selection = value;
}

QRectF ReportDesignModel::geometry(const QString &viewName) const
{
    const ReportNode *view = const_cast<ReportDesignModel *>(this)->node(viewName);
    if (!view)
        return {};
    return QRectF(view->number(u"Left"_s), view->number(u"Top"_s), view->number(u"Width"_s),
        view->number(u"Height"_s));
}

void ReportDesignModel::setGeometry(const QString &viewName, const QRectF &rect)
{
    apply([&] {
        ReportNode *view = node(viewName);
        if (!view)
            return;
        // Negative positions and sizes are cut to 0: a view dragged to Left -4 is stored at 0 with
        // its width unchanged.
        view->setAttribute(u"Left"_s, number(qMax(0.0, rect.left())));
        view->setAttribute(u"Top"_s, number(qMax(0.0, rect.top())));
        view->setAttribute(u"Width"_s, number(qMax(0.0, rect.width())));
        view->setAttribute(u"Height"_s, number(qMax(0.0, rect.height())));
    });
}

QString ReportDesignModel::addObject(NewObject kind, const QString &bandName, const QPointF &at)
{
    ReportNode *band = node(bandName);
    if (!band || ReportSchema::role(band->className) != ReportSchema::Role::Band)
        return {};
    QString prefix;
    ReportNode view;
    QSizeF size(120, 20);
    switch (kind) {
    case NewObject::Memo:
        prefix = u"Memo"_s;
        view.className = ReportSchema::memoClass();
        break;
    case NewObject::Picture:
        prefix = u"Picture"_s;
        view.className = ReportSchema::pictureClass();
        size = QSizeF(80, 100);
        break;
    case NewObject::Barcode:
        prefix = u"BarCode"_s;
        view.className = ReportSchema::barcodeClass();
        size = QSizeF(200, 50);
        break;
    case NewObject::QrCode:
        prefix = u"QRCode"_s;
        view.className = ReportSchema::barcode2DClass();
        size = QSizeF(100, 100);
        break;
    case NewObject::Line:
        prefix = u"Line"_s;
        view.className = ReportSchema::lineClass();
        size = QSizeF(150, 0);
        break;
    }
    // The name must be free in the report before the view joins the tree, since selection and
    // later edits find the view by it.
    const QString name = m_report.freeName(prefix);
    view.setAttribute(u"Name"_s, name);
    view.setAttribute(u"Left"_s, number(at.x()));
    view.setAttribute(u"Top"_s, number(at.y()));
    view.setAttribute(u"Width"_s, number(size.width()));
    view.setAttribute(u"Height"_s, number(size.height()));
    switch (kind) {
    case NewObject::Memo:
        view.setAttribute(u"Font.Name"_s, u"Arial"_s);
        view.setAttribute(u"Font.Height"_s, u"-13"_s);
        view.setAttribute(u"Text"_s, u"Yeni metin"_s);
        break;
    case NewObject::Barcode:
        view.setAttribute(u"BarType"_s, u"bcCode128"_s);
        view.setAttribute(u"Text"_s, u"12345678"_s);
        break;
    case NewObject::QrCode:
        view.setAttribute(u"BarType"_s, u"bcCodeQR"_s);
        view.setAttribute(u"Text"_s, u"12345678"_s);
        break;
    case NewObject::Line:
        view.setAttribute(u"Frame.Width"_s, u"1"_s);
        break;
    case NewObject::Picture:
        view.setAttribute(u"Frame.Typ"_s, u"15"_s);
        break;
    }
    // The band is looked up again because the pointer taken above may be stale once apply() has
    // copied the tree.
    apply([&] { node(bandName)->children.append(view); });
    m_selection = name;
    return name;
}

void ReportDesignModel::deleteSelection()
{
    const ReportNode *selected = selectedNode();
    // Bands cannot be deleted here, just views; with a band selected the call does nothing.
    if (!selected || ReportSchema::role(selected->className) != ReportSchema::Role::View)
        return;
    const QString name = m_selection;
    apply([&] {
        for (ReportNode &band : mutablePage()->children)
            band.children.removeIf([&](const ReportNode &view) { return view.name() == name; });
    });
    m_selection.clear();
}

void ReportDesignModel::save()
{
    m_report.save();
    m_modified = false;
}
