/*
 * Turns template XML into a tree of ReportNode, checks it, and writes it back. load() reads the
 * file and hands its bytes to fromXml(), which builds the tree with readElement() and then calls
 * validate(). There a Checker walks the tree: content the engine cannot work with throws
 * ReportError, while elements and attributes it merely does not know are collected for
 * unsupported(). The remaining methods search the tree on each call, and the pointers they return
 * lead into it, so they hold only while the lists around them are unchanged.
 */
#include "report/ReportTemplate.h"

#include "report/ReportError.h"
#include "report/ReportExpression.h"
#include "report/ReportFormat.h"
#include "report/ReportMemoText.h"
#include "report/ReportSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Expects the reader on a start element and leaves it on the matching end element. The recursion
// depends on this: readNextStartElement() answers false at the parent's end tag, which ends the
// loop at the right level.
ReportNode readElement(QXmlStreamReader &reader)
{
    ReportNode node(reader.name().toString());
    // The attributes belong to the current token, so they must be copied before the loop below
    // moves the reader on.
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        node.attributes.append(
            {attribute.qualifiedName().toString(), attribute.value().toString()});
    while (reader.readNextStartElement())
        node.children.append(readElement(reader));
    return node;
}

// Mirrors readElement(): attributes and children go out in list order. Text between elements is
// not held in a node and so is not written.
void writeElement(QXmlStreamWriter &writer, const ReportNode &node)
{
    writer.writeStartElement(node.className);
    for (const auto &[name, value] : node.attributes)
        writer.writeAttribute(name, value);
    for (const ReportNode &child : node.children)
        writeElement(writer, child);
    writer.writeEndElement();
}

// Names an element for messages: a memo called Memo1 becomes "Memo1 (TfrxMemoView)", and an
// element without a name is shown by its class alone.
QString label(const ReportNode &node)
{
    const QString name = node.name();
    return name.isEmpty() ? node.className : u"%1 (%2)"_s.arg(name, node.className);
}

// An attribute without a fixed set of values gets the empty list, which checkValue() takes as "no
// restriction". The static none lets the function return a reference in that case too.
const QStringList &enumValues(const QString &attribute)
{
    static const QHash<QString, QStringList> table {
        {u"HAlign"_s, {u"haLeft"_s, u"haRight"_s, u"haCenter"_s, u"haBlock"_s}},
        {u"VAlign"_s, {u"vaTop"_s, u"vaBottom"_s, u"vaCenter"_s}},
        {u"Orientation"_s, {u"poPortrait"_s, u"poLandscape"_s}},
        {u"Frame.Style"_s,
            {u"fsSolid"_s, u"fsDash"_s, u"fsDot"_s, u"fsDashDot"_s, u"fsDashDotDot"_s}},
        {u"Shape"_s,
            {u"skRectangle"_s, u"skRoundRectangle"_s, u"skEllipse"_s, u"skTriangle"_s,
                u"skDiamond"_s, u"skDiagonal1"_s, u"skDiagonal2"_s}},
        {u"DisplayFormat.Kind"_s, {u"fkText"_s, u"fkNumeric"_s, u"fkDateTime"_s, u"fkBoolean"_s}}};
    static const QStringList none;
    const auto it = table.find(attribute);
    return it == table.end() ? none : *it;
}

// Colours and font styles are plain numbers in the file, so they are checked like lengths. An
// attribute in none of the three tables (numbers, flags, enums) is treated as free text.
bool isNumeric(const QString &attribute)
{
    static const QStringList names {u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s, u"PaperWidth"_s,
        u"PaperHeight"_s, u"PaperSize"_s, u"LeftMargin"_s, u"RightMargin"_s, u"TopMargin"_s,
        u"BottomMargin"_s, u"Font.Height"_s, u"Font.Style"_s, u"Font.Color"_s, u"Frame.Typ"_s,
        u"Frame.Width"_s, u"Frame.Color"_s, u"Color"_s, u"GapX"_s, u"GapY"_s, u"Rotation"_s,
        u"RowCount"_s, u"CommandTimeout"_s, u"Curve"_s, u"PrintOptions.Copies"_s};
    return names.contains(attribute);
}

bool isFlag(const QString &attribute)
{
    static const QStringList names {u"WordWrap"_s, u"HideZeros"_s, u"AllowExpressions"_s,
        u"Visible"_s, u"KeepAspectRatio"_s, u"Stretched"_s, u"Center"_s, u"ShowText"_s,
        u"Diagonal"_s, u"StartNewPage"_s, u"PrintOnFirstPage"_s, u"PrintOnLastPage"_s,
        u"PrintOptions.ShowDialog"_s};
    return names.contains(attribute);
}

// Walks the template from the root down and stops at the first error by throwing through fail().
// Unsupported parts are appended to the caller's list and the walk goes on, so one run reports all
// of them. On pages and in queries, checkAttributes() runs on an element before the checks that
// interpret its values, and those rely on it. Both constructor arguments are held by reference and
// must outlive the object.
class Checker
{
public:
    Checker(const ReportTemplate &report, QStringList &unsupported)
        : m_report(report)
        , m_unsupported(unsupported)
    {
        // Collected before the walk so that a band may refer to a dataset or query wherever it
        // stands in the file. Names must match in letter case.
        for (const QString &name : report.declaredDatasets() + report.queryNames())
            m_datasets.insert(name);
    }

    void run(const ReportNode &root)
    {
        if (root.className != u"TfrxReport")
            fail(root, u"the template's root element is %1, not TfrxReport"_s.arg(root.className));
        checkAttributes(root);
        // simplified() folds line breaks and runs of spaces, so an empty script body spread over
        // several lines still compares equal to "begin end." and is not reported.
        const QString script = root.attribute(u"ScriptText.Text"_s).simplified();
        if (!script.isEmpty() && script.compare(u"begin end."_s, Qt::CaseInsensitive) != 0)
            m_unsupported.append(u"%1: a script (ScriptText)"_s.arg(label(root)));
        for (const ReportNode &child : root.children) {
            switch (ReportSchema::role(child.className)) {
            case ReportSchema::Role::Datasets:
            case ReportSchema::Role::Variables:
                // Both lists consist of item elements, but only those under Variables hold a Value
                // to parse as an expression.
                checkItems(child);
                if (child.className == u"Variables")
                    checkVariables(child);
                break;
            case ReportSchema::Role::DataPage:
                checkDataPage(child);
                break;
            case ReportSchema::Role::ReportPage:
                checkPage(child);
                break;
            default:
                reportUnknown(child);
            }
        }
    }

private:
    [[noreturn]] void fail(const ReportNode &node, const QString &cause) const
    {
        throw ReportError(u"%1: %2"_s.arg(m_report.where(node), cause));
    }

    void reportUnknown(const ReportNode &node) { m_unsupported.append(label(node)); }

    void checkAttributes(const ReportNode &node)
    {
        const QStringList supported = ReportSchema::supportedAttributes(node.className);
        for (const auto &[name, value] : node.attributes) {
            // Supported is tested first because Left, Top, Width and Height are also in the
            // accepted list; the other way round, their values would go unchecked.
            if (supported.contains(name)) {
                checkValue(node, name, value);
            } else if (!ReportSchema::isAccepted(node.className, name)) {
                m_unsupported.append(u"%1: attribute %2"_s.arg(label(node), name));
            }
        }
    }

    void checkValue(const ReportNode &node, const QString &name, const QString &value)
    {
        if (isNumeric(name)) {
            // Text that is not a number has to be stopped here, since ReportNode::number() would
            // silently replace it with its fallback. An empty value fails as well.
            bool ok = false;
            value.toDouble(&ok);
            if (!ok)
                fail(node, u"%1=\"%2\" is not a number"_s.arg(name, value));
        } else if (isFlag(name)) {
            if (value.compare(u"True"_s, Qt::CaseInsensitive) != 0
                && value.compare(u"False"_s, Qt::CaseInsensitive) != 0)
                fail(node, u"%1=\"%2\" is neither True nor False"_s.arg(name, value));
        } else if (!enumValues(name).isEmpty() && !enumValues(name).contains(value)) {
            fail(node,
                u"%1=\"%2\" is not one of %3"_s.arg(name, value, enumValues(name).join(u", "_s)));
        }
    }

    void checkItems(const ReportNode &list)
    {
        for (const ReportNode &item : list.children) {
            if (item.className != u"item")
                reportUnknown(item);
            else
                checkAttributes(item);
        }
    }

    void checkVariables(const ReportNode &list)
    {
        for (const ReportNode &item : list.children) {
            const QString value = item.attribute(u"Value"_s);
            // Entries whose name starts with a space are left out by ReportTemplate::variables()
            // as well, so their Value need not be an expression. A blank Value is allowed.
            if (item.name().startsWith(u' ') || value.trimmed().isEmpty())
                continue;
            expression(item, value, u"Value"_s);
        }
    }

    void checkDataPage(const ReportNode &page)
    {
        checkAttributes(page);
        for (const ReportNode &query : page.children) {
            // An unknown element is reported once and its contents are skipped, as on report
            // pages.
            if (ReportSchema::role(query.className) != ReportSchema::Role::Query) {
                reportUnknown(query);
                continue;
            }
            checkAttributes(query);
            if (query.attribute(u"SQL.Text"_s).trimmed().isEmpty())
                fail(query, u"the query has no SQL.Text"_s);
            const QString database = query.attribute(u"Database"_s);
            // A missing or empty Database is accepted. The two names are those under which
            // ReportRunner::configure() registers its connections, so a new connection has to be
            // added in both places.
            if (!database.isEmpty() && database != u"DB" && database != u"uniDb")
                fail(query,
                    u"Database=\"%1\" is not one of the program's connections DB, uniDb"_s.arg(
                        database));
            for (const ReportNode &child : query.children) {
                if (ReportSchema::role(child.className) != ReportSchema::Role::Parameters) {
                    reportUnknown(child);
                    continue;
                }
                for (const ReportNode &parameter : child.children) {
                    if (parameter.className != u"item") {
                        reportUnknown(parameter);
                        continue;
                    }
                    checkAttributes(parameter);
                    const QString text = parameter.attribute(u"Expression"_s);
                    if (text.trimmed().isEmpty())
                        fail(query, u"parameter %1 has no Expression"_s.arg(parameter.name()));
                    // The query is passed as the node so that the message names it; the parameter
                    // is named in the last argument.
                    expression(query, text, u"parameter "_s + parameter.name());
                }
            }
        }
    }

    void checkPage(const ReportNode &page)
    {
        checkAttributes(page);
        // number() gives 0 for a missing attribute, so a page without a size fails here as well as
        // one with a zero or negative size.
        if (page.number(u"PaperWidth"_s) <= 0 || page.number(u"PaperHeight"_s) <= 0)
            fail(page, u"PaperWidth and PaperHeight must be given in millimetres"_s);
        for (const ReportNode &band : page.children) {
            if (ReportSchema::role(band.className) != ReportSchema::Role::Band) {
                reportUnknown(band);
                continue;
            }
            checkAttributes(band);
            checkDataset(band);
            // has() also finds an empty Condition, which therefore goes to the parser instead of
            // being skipped like a missing one.
            if (band.has(u"Condition"_s))
                expression(band, band.attribute(u"Condition"_s), u"Condition"_s);
            for (const ReportNode &view : band.children) {
                if (ReportSchema::role(view.className) != ReportSchema::Role::View) {
                    reportUnknown(view);
                    continue;
                }
                // Must come before checkView(), which uses DisplayFormat.Kind without testing it
                // again.
                checkAttributes(view);
                checkView(view);
                for (const ReportNode &child : view.children)
                    reportUnknown(child);
            }
        }
    }

    void checkDataset(const ReportNode &node)
    {
        // DataSet counts only when DataSetName is absent. If both are given, DataSetName alone is
        // looked up; an empty result means the element uses no dataset.
        const QString dataset = node.attribute(u"DataSetName"_s, node.attribute(u"DataSet"_s));
        if (!dataset.isEmpty() && !m_datasets.contains(dataset))
            fail(node, u"unknown dataset \"%1\""_s.arg(dataset));
    }

    void checkReferences(const ReportNode &node, const QList<ReportExpression> &expressions)
    {
        for (const ReportExpression &expression : expressions) {
            QList<ReportExpression::Reference> references = expression.references();
            // An aggregate's argument is an expression of its own, so the datasets it mentions are
            // added to the list. An aggregate without an argument has no argumentNode and adds
            // nothing.
            for (const ReportExpression::Aggregate &aggregate : expression.aggregates()) {
                if (aggregate.argumentNode)
                    references += aggregate.argument().references();
            }
            for (const ReportExpression::Reference &reference : references) {
                // A reference without a dataset passes, since there is no dataset name to look up
                // at this point.
                if (!reference.dataset.isEmpty() && !m_datasets.contains(reference.dataset))
                    fail(node, u"unknown dataset \"%1\""_s.arg(reference.dataset));
            }
        }
    }

    // Parses only to check: the result is dropped once its datasets are verified. The what
    // argument tells the reader of the message which attribute or parameter held the text.
    void expression(const ReportNode &node, const QString &text, const QString &what)
    {
        try {
            checkReferences(node, {ReportExpression::parse(text)});
        } catch (const std::invalid_argument &error) {
            fail(node,
                u"%1 \"%2\" does not parse: %3"_s.arg(
                    what, text, QString::fromStdString(error.what())));
        }
    }

    void checkView(const ReportNode &view)
    {
        checkDataset(view);
        const ReportSchema::ViewType type = ReportSchema::viewType(view.className);
        if (type == ReportSchema::ViewType::Memo) {
            // With AllowExpressions=False the brackets are ordinary characters, so text such as
            // "[draft" must not be rejected as an unclosed expression.
            if (view.flag(u"AllowExpressions"_s, true)) {
                try {
                    checkReferences(
                        view, ReportMemoText::parse(view.attribute(u"Text"_s)).expressions());
                } catch (const std::invalid_argument &error) {
                    fail(view,
                        u"the text does not parse: %1"_s.arg(QString::fromStdString(error.what())));
                }
            }
            // kind is dereferenced without a test because checkAttributes() has already refused
            // names outside enumValues(), and a missing attribute becomes fkText. A format kind
            // added to that table must therefore be known to kindFromName() too.
            const auto kind
                = ReportFormat::kindFromName(view.attribute(u"DisplayFormat.Kind"_s, u"fkText"_s));
            const QString problem
                = ReportFormat::check(*kind, view.attribute(u"DisplayFormat.FormatStr"_s));
            if (!problem.isEmpty())
                fail(view, problem);
        }
        if (type == ReportSchema::ViewType::Barcode || type == ReportSchema::ViewType::Barcode2D) {
            // A barcode without a BarType is checked as bcCode128; an unknown type is an error
            // whose message lists the supported ones.
            const QString barType = view.attribute(u"BarType"_s, u"bcCode128"_s);
            if (ReportSchema::barcodeSymbology(barType) == 0)
                fail(view,
                    u"barcode type %1 is not supported (supported: %2)"_s.arg(
                        barType, ReportSchema::barcodeTypes().join(u", "_s)));
            if (view.has(u"Expression"_s) && !view.attribute(u"Expression"_s).trimmed().isEmpty())
                expression(view, view.attribute(u"Expression"_s), u"Expression"_s);
        }
        // A field can only be found in a named dataset. Lines and shapes are left out because
        // DataField is not supported there and has already been reported.
        if ((type == ReportSchema::ViewType::Picture || type == ReportSchema::ViewType::Memo
                || type == ReportSchema::ViewType::Barcode
                || type == ReportSchema::ViewType::Barcode2D)
            && !view.attribute(u"DataField"_s).isEmpty()
            && view.attribute(u"DataSetName"_s, view.attribute(u"DataSet"_s)).isEmpty())
            fail(view,
                u"DataField \"%1\" without a DataSetName"_s.arg(view.attribute(u"DataField"_s)));
    }

    const ReportTemplate &m_report;
    QStringList &m_unsupported;
    QSet<QString> m_datasets;
};

} // namespace

ReportTemplate ReportTemplate::load(const QString &path)
{
    QFile file(path);
    // Tested apart from open() so that a missing template gets its own message instead of a
    // general read error.
    if (!file.exists())
        throw ReportError(u"Rapor şablonu bulunamadı: %1"_s.arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(u"Rapor şablonu okunamadı: %1 (%2)"_s.arg(path, file.errorString()));
    return fromXml(file.readAll(), path);
}

ReportTemplate ReportTemplate::fromXml(const QByteArray &xml, const QString &fileName)
{
    ReportTemplate report;
    // Set before validate(), because where() puts the file name into the error messages.
    report.m_fileName = fileName;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement()) {
        throw ReportError(
            u"%1: not a template (line %2, column %3: %4)"_s.arg(QFileInfo(fileName).fileName())
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())
                .arg(reader.errorString()));
    }
    report.m_root = readElement(reader);
    // readElement() stops at the root's end tag. Reading on to the end brings up errors that lie
    // behind it, such as a second root element.
    reader.readNext();
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        throw ReportError(u"%1: the XML is not well formed at line %2, column %3: %4"_s
                              .arg(QFileInfo(fileName).fileName())
                              .arg(reader.lineNumber())
                              .arg(reader.columnNumber())
                              .arg(reader.errorString()));
    }
    report.validate();
    return report;
}

// The new list replaces m_unsupported only after the whole walk has succeeded. If the Checker
// throws, the earlier list stays as it was.
void ReportTemplate::validate()
{
    QStringList unsupported;
    Checker(*this, unsupported).run(m_root);
    m_unsupported = unsupported;
}

QByteArray ReportTemplate::toXml() const
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    // Indenting adds only white space between elements, which readElement() skips, so a saved
    // template loads into the same tree.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(u"1.0"_s, false);
    writeElement(writer, m_root);
    writer.writeEndDocument();
    return xml;
}

void ReportTemplate::save(const QString &path) const
{
    // Saving under another path does not change m_fileName, so a later save() without a path still
    // goes to the template's own file.
    const QString target = path.isEmpty() ? m_fileName : path;
    QSaveFile file(target);
    // QSaveFile writes to a temporary file and replaces the target in commit(). When a step fails,
    // the later ones are not run and the existing template keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(toXml()) < 0 || !file.commit())
        throw ReportError(
            u"Rapor şablonu kaydedilemedi: %1 (%2)"_s.arg(target, file.errorString()));
}

// Keeps file order and duplicates, and picks the name by the same rule as Checker::checkDataset(),
// so a declared dataset is found under the name the bands use.
QStringList ReportTemplate::declaredDatasets() const
{
    QStringList names;
    if (const ReportNode *list = m_root.child(u"Datasets"_s)) {
        for (const ReportNode &item : list->children) {
            const QString name = item.attribute(u"DataSetName"_s, item.attribute(u"DataSet"_s));
            if (!name.isEmpty())
                names.append(name);
        }
    }
    return names;
}

QStringList ReportTemplate::queryNames() const
{
    QStringList names;
    for (const ReportNode &page : m_root.children) {
        if (page.className != u"TfrxDataPage")
            continue;
        for (const ReportNode &query : page.children) {
            // UserName is the name expressions refer to; the element's own Name stands in only
            // when UserName is absent.
            if (ReportSchema::role(query.className) == ReportSchema::Role::Query)
                names.append(query.attribute(u"UserName"_s, query.name()));
        }
    }
    return names;
}

QList<QPair<QString, QString>> ReportTemplate::variables() const
{
    QList<QPair<QString, QString>> list;
    if (const ReportNode *variables = m_root.child(u"Variables"_s)) {
        for (const ReportNode &item : variables->children) {
            // Entries without a name or with a leading space in it are left out. Values are
            // returned as raw expression text, not evaluated.
            if (!item.name().startsWith(u' ') && !item.name().isEmpty())
                list.append({item.name(), item.attribute(u"Value"_s)});
        }
    }
    return list;
}

// The pointers allow editing in place. Fetch them again after adding or removing pages, and also
// after copying the template, because QList shares its data until the next non-const access.
QList<ReportNode *> ReportTemplate::reportPages()
{
    QList<ReportNode *> pages;
    for (ReportNode &node : m_root.children) {
        if (node.className == u"TfrxReportPage")
            pages.append(&node);
    }
    return pages;
}

QList<const ReportNode *> ReportTemplate::reportPages() const
{
    QList<const ReportNode *> pages;
    for (const ReportNode &node : m_root.children) {
        if (node.className == u"TfrxReportPage")
            pages.append(&node);
    }
    return pages;
}

// Pointers obey the same rule as those from reportPages(): a change to the data pages or their
// query lists makes them invalid.
QList<ReportNode *> ReportTemplate::queries()
{
    QList<ReportNode *> list;
    for (ReportNode &page : m_root.children) {
        if (page.className != u"TfrxDataPage")
            continue;
        for (ReportNode &query : page.children) {
            if (ReportSchema::role(query.className) == ReportSchema::Role::Query)
                list.append(&query);
        }
    }
    return list;
}

QList<const ReportNode *> ReportTemplate::queries() const
{
    QList<const ReportNode *> list;
    for (const ReportNode &page : m_root.children) {
        if (page.className != u"TfrxDataPage")
            continue;
        for (const ReportNode &query : page.children) {
            if (ReportSchema::role(query.className) == ReportSchema::Role::Query)
                list.append(&query);
        }
    }
    return list;
}

// Looks at bands and views of the report pages only, so neither a page itself nor a query is found
// by its name. With duplicate names the first page in file order wins.
ReportNode *ReportTemplate::findObject(const QString &name)
{
    for (ReportNode *page : reportPages()) {
        if (ReportNode *found = findOnPage(*page, name))
            return found;
    }
    return nullptr;
}

ReportNode *ReportTemplate::findOnPage(ReportNode &page, const QString &name)
{
    for (ReportNode &band : page.children) {
        // A band is compared before its views, and its views before the next band. Deeper levels
        // are not searched.
        if (band.name() == name)
            return &band;
        for (ReportNode &view : band.children) {
            if (view.name() == name)
                return &view;
        }
    }
    return nullptr;
}

// Names are gathered from the whole tree, including pages, queries and variables, so the new name
// collides with none of them. With Memo1 and Memo3 taken, the prefix "Memo" gives Memo2: the
// lowest free number is used and gaps are filled.
QString ReportTemplate::freeName(const QString &prefix) const
{
    QSet<QString> used;
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(const ReportNode &)> visit = [&](const ReportNode &node) {
        used.insert(node.name());
        for (const ReportNode &child : node.children)
            visit(child);
    };
    visit(m_root);
    for (int i = 1;; ++i) {
        const QString name = prefix + QString::number(i);
        if (!used.contains(name))
            return name;
    }
}

// Builds the opening of error messages, for example "KartVip.fr3, Memo1 (TfrxMemoView)"; the
// folder is left out.
QString ReportTemplate::where(const ReportNode &node) const
{
    return u"%1, %2"_s.arg(QFileInfo(m_fileName).fileName(), label(node));
}
