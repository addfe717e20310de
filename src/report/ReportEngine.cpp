/*
 * Turns a report template and its data into laid-out pages. prepare() runs the template's queries,
 * adds their results to the data sources the program supplied and hands both to a Run. The Run
 * compiles the template into bands and views with parsed expressions, checks the names they read,
 * then walks the data rows and places bands down the paper, opening a new page when room runs out.
 * It is also the context in which the expressions are evaluated, so the row, page and totals it
 * holds at that moment are what a printed text shows.
 */
#include "report/ReportEngine.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/StatementTimeout.h"
#include "report/RecordSetDataSource.h"
#include "report/ReportError.h"
#include "report/ReportExpressionContext.h"
#include "report/ReportMemoText.h"
#include "report/ReportPicture.h"
#include "report/ReportSchema.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Pixels a band may overrun the bottom before it moves to a new page. It absorbs the rounding
// between millimetres and pixels: 277 mm of room is 1046.93 pixels, and bands adding up to 1047
// still fit.
constexpr double FitTolerance = 0.5;

// A view with everything that does not depend on the data worked out once, so printing it for a
// thousand rows parses nothing again. The rectangle is relative to the band, and node points into
// the template, which must stay unchanged while the Run lives.
struct CompiledView
{
    const ReportNode *node = nullptr;
    std::shared_ptr<const ReportViewStyle> style;
    QRectF rect;
    ReportMemoText text;
    std::optional<ReportFormat::Kind> formatKind;
    QString formatString;
    bool hideZeros = false;
    ReportExpression expression; // barcode data
    QString staticText; // barcode text without expression
    QString dataset;
    QString field;
    QImage stillImage;
    int symbology = 0;
};

// A band ready to print. Its address serves as its identity: sections, page roles and accumulators
// point to it, so it is held by unique_ptr and must not be moved. aggregatesInside lists the keys
// of the totals printed in this band, which start again from zero once it has been placed.
struct CompiledBand
{
    const ReportNode *node = nullptr;
    ReportSchema::BandType type = ReportSchema::BandType::None;
    double height = 0;
    QList<CompiledView> views;
    QString dataset;
    int rowCount = 0;
    bool startNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    ReportExpression condition;
    QList<const void *> aggregatesInside;
};

// One data band with the bands that surround it. The pointers refer to bands owned by the
// CompiledPage, and the two group lists have the same length, so one level number indexes both.
struct DataSection
{
    CompiledBand *master = nullptr;
    CompiledBand *header = nullptr;
    CompiledBand *footer = nullptr;
    QList<CompiledBand *> groupHeaders; // outermost first
    QList<CompiledBand *> groupFooters; // matching groupHeaders, null when a group has none
};

// One page of the template, not one sheet of paper: with enough rows it fills many pages of the
// result.
struct CompiledPage
{
    const ReportNode *node = nullptr;
    QSizeF paper;
    QMarginsF margins; // millimetres
    std::vector<std::unique_ptr<CompiledBand>> bands;
    CompiledBand *title = nullptr;
    CompiledBand *pageHeader = nullptr;
    CompiledBand *pageFooter = nullptr;
    CompiledBand *summary = nullptr;
    QList<DataSection> sections;
};

// The running state of one aggregate. target is the data band whose rows feed it, which is usually
// not the band that prints it. minimum and maximum stay invalid until a first value arrives, and
// integers turns false with the first floating-point value.
struct Accumulator
{
    QString function;
    ReportExpression argument;
    const CompiledBand *target = nullptr;
    double sum = 0;
    qint64 count = 0;
    QVariant minimum;
    QVariant maximum;
    bool integers = true;

    void reset()
    {
        sum = 0;
        count = 0;
        minimum = maximum = QVariant();
        integers = true;
    }
};

bool isNumeric(const QVariant &value)
{
    return ReportFormat::isNumber(value);
}

// One layout job. compile() must come before layout(), which works on the compiled pages. The
// template, sources and variables are held by reference and have to outlive the object. A Run that
// is never compiled still resolves variables, which is how runQueries() uses it for query
// parameters.
class Run : public ReportExpressionContext
{
public:
    Run(const ReportTemplate &report, const QHash<QString, const ReportDataSource *> &sources,
        const QList<ReportEngine::ProgramVariable> &variables)
        : m_report(report)
        , m_sources(sources)
        , m_programVariables(variables)
    {
        for (const auto &[name, value] : report.variables()) {
            TemplateVariable variable;
            variable.name = name;
            // A variable without text is kept all the same, so that its name is known and a text
            // using it does not fail as unknown.
            if (!value.trimmed().isEmpty())
                variable.value = ReportExpression::parse(value);
            m_templateVariables.append(variable);
        }
    }

    void compile()
    {
        for (const ReportNode *pageNode : m_report.reportPages())
            m_pages.push_back(compilePage(*pageNode));
    }

    PreparedReport layout()
    {
        // Has to run before the first pass: besides checking names it finds out whether
        // TotalPages# is used.
        validate();
        PreparedReport result = pass();
        // The number of pages is known only after laying out once. In a report of three pages the
        // first pass prints TotalPages# as 0 and counts 3, and the second pass prints 3. Band
        // heights come from the template and not from the text, so filling in the number makes no
        // band taller.
        if (m_usesTotalPages) {
            m_totalPages = result.pageCount();
            result = pass();
        }
        const ReportNode &root = m_report.root();
        result.showPrintDialog = root.flag(u"PrintOptions.ShowDialog"_s, true);
        // A missing count means one copy, and zero or a negative count is raised to one.
        result.copies = qMax(1, int(root.number(u"PrintOptions.Copies"_s, 1)));
        result.printerName = root.attribute(u"PrintOptions.Printer"_s).trimmed();
        return result;
    }

    // Reads from the row the dataset currently stands on, as set by runSection(). The
    // std::invalid_argument thrown for a bad name carries no place in the template; evaluateIn()
    // adds that for expressions.
    QVariant field(const QString &dataset, const QString &fieldName) const override
    {
        const ReportDataSource *source = m_sources.value(dataset.toLower());
        if (!source)
            throw std::invalid_argument(
                u"dataset \"%1\" is not supplied"_s.arg(dataset).toStdString());
        const int index = source->fieldIndex(fieldName);
        if (index < 0)
            throw std::invalid_argument(
                u"unknown field \"%1\" of dataset \"%2\""_s.arg(fieldName, dataset).toStdString());
        // A dataset that no data band has positioned is read at row 0, which suits single-row data
        // such as a header record. When it is empty, 0 is already past the end and the value is an
        // invalid QVariant, not an error.
        const int row = m_rows.value(source, 0);
        if (row >= source->rowCount())
            return {};
        return source->value(row, index);
    }

    // The first match wins: the built-in names, then the program's variables, then the template's
    // own. A program variable can thus override one the template defines with the same name.
    QVariant variable(const QString &name) const override
    {
        // The page is appended to the result before its bands are placed, so the count so far is
        // the number of the current page.
        if (name.compare(u"Page#"_s, Qt::CaseInsensitive) == 0)
            return qlonglong(m_result.pageCount());
        if (name.compare(u"TotalPages#"_s, Qt::CaseInsensitive) == 0)
            return qlonglong(m_totalPages);
        if (name.compare(u"Line#"_s, Qt::CaseInsensitive) == 0)
            return qlonglong(m_line);
        for (const ReportEngine::ProgramVariable &variable : m_programVariables) {
            if (variable.name.compare(name, variable.matching) == 0)
                return variable.value;
        }
        for (const TemplateVariable &variable : m_templateVariables) {
            if (variable.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // Template variables may refer to each other, and A defined by B with B defined by A
            // would recurse without end. The depth is tested before it is raised, so 17 nested
            // variables are accepted and the next one is refused.
            if (m_variableDepth > 16)
                throw std::invalid_argument(
                    u"variable \"%1\" refers to itself"_s.arg(name).toStdString());
            ++m_variableDepth;
            const QVariant value = variable.value.evaluate(*this);
            --m_variableDepth;
            return value;
        }
        throw std::invalid_argument(u"unknown variable \"%1\""_s.arg(name).toStdString());
    }

    // Reads a total as it stands now, without evaluating anything. A sum is kept as a double but
    // returned as a whole number while only whole numbers went in: 2 and 3 give 5, 2 and 2.5 give
    // 4.5. With no rows yet, AVG gives 0, while MIN and MAX give an invalid value.
    QVariant aggregate(const void *key) const override
    {
        const Accumulator &accumulator = m_accumulators.at(key);
        const QString &function = accumulator.function;
        if (function == u"COUNT")
            return accumulator.count;
        if (function == u"SUM")
            return accumulator.integers ? QVariant(qlonglong(accumulator.sum))
                                        : QVariant(accumulator.sum);
        if (function == u"AVG")
            return accumulator.count == 0 ? QVariant(0.0)
                                          : QVariant(accumulator.sum / double(accumulator.count));
        return function == u"MIN" ? accumulator.minimum : accumulator.maximum;
    }

private:
    struct TemplateVariable
    {
        QString name;
        ReportExpression value;
    };

    // Adds the file and object to the cause. Being noreturn, it lets functions that return a value
    // end in a call to it.
    [[noreturn]] void fail(const ReportNode &node, const QString &cause) const
    {
        throw ReportError(u"%1: %2"_s.arg(m_report.where(node), cause));
    }

    std::unique_ptr<CompiledPage> compilePage(const ReportNode &pageNode)
    {
        auto page = std::make_unique<CompiledPage>();
        page->node = &pageNode;
        page->paper = QSizeF(pageNode.number(u"PaperWidth"_s), pageNode.number(u"PaperHeight"_s));
        page->margins = QMarginsF(pageNode.number(u"LeftMargin"_s), pageNode.number(u"TopMargin"_s),
            pageNode.number(u"RightMargin"_s), pageNode.number(u"BottomMargin"_s));
        QList<const ReportNode *> bandNodes;
        for (const ReportNode &child : pageNode.children) {
            if (ReportSchema::role(child.className) == ReportSchema::Role::Band)
                bandNodes.append(&child);
        }
        // The order of bands in the template need not be their order on paper. organise() depends
        // on the sorted order, because it ties a header or footer to a data band by what stands
        // above and below it.
        std::stable_sort(
            bandNodes.begin(), bandNodes.end(), [](const ReportNode *a, const ReportNode *b) {
                return a->number(u"Top"_s) < b->number(u"Top"_s);
            });
        for (const ReportNode *bandNode : bandNodes)
            page->bands.push_back(compileBand(*bandNode));
        // Must come before the aggregates are registered, since findDataBand() searches the
        // sections built here.
        organise(*page);
        for (const auto &band : page->bands)
            registerAggregates(*page, *band);
        return page;
    }

    std::unique_ptr<CompiledBand> compileBand(const ReportNode &node)
    {
        auto band = std::make_unique<CompiledBand>();
        band->node = &node;
        band->type = ReportSchema::bandType(node.className);
        band->height = node.number(u"Height"_s);
        // DataSetName takes precedence, and DataSet is the fallback. A band with neither prints
        // RowCount times, see rowsOf().
        band->dataset = node.attribute(u"DataSetName"_s, node.attribute(u"DataSet"_s));
        band->rowCount = int(node.number(u"RowCount"_s, 0));
        band->startNewPage = node.flag(u"StartNewPage"_s, false);
        band->printOnFirstPage = node.flag(u"PrintOnFirstPage"_s, true);
        band->printOnLastPage = node.flag(u"PrintOnLastPage"_s, true);
        if (node.has(u"Condition"_s))
            band->condition = parse(node, node.attribute(u"Condition"_s));
        for (const ReportNode &viewNode : node.children) {
            if (ReportSchema::role(viewNode.className) != ReportSchema::Role::View)
                continue;
            // An invisible view is dropped here, so its expressions are neither checked nor
            // evaluated later.
            if (!viewNode.flag(u"Visible"_s, true))
                continue;
            band->views.append(compileView(viewNode));
        }
        return band;
    }

    ReportExpression parse(const ReportNode &node, const QString &text) const
    {
        try {
            return ReportExpression::parse(text);
        } catch (const std::invalid_argument &error) {
            fail(node,
                u"\"%1\" does not parse: %2"_s.arg(text, QString::fromStdString(error.what())));
        }
    }

    CompiledView compileView(const ReportNode &node)
    {
        CompiledView view;
        view.node = &node;
        view.style = ReportViewStyle::fromNode(node);
        view.rect = QRectF(node.number(u"Left"_s), node.number(u"Top"_s), node.number(u"Width"_s),
            node.number(u"Height"_s));
        view.dataset = node.attribute(u"DataSetName"_s, node.attribute(u"DataSet"_s));
        view.field = node.attribute(u"DataField"_s);
        switch (view.style->type) {
        case ReportSchema::ViewType::Memo: {
            QString text = node.attribute(u"Text"_s);
            // A memo bound to a field without text of its own is turned into an expression:
            // dataset frBilet and field Seat give [frBilet."Seat"]. From there on it takes the
            // same path as typed text, including formatting and hidden zeros.
            if (text.isEmpty() && !view.field.isEmpty())
                text = u"[%1.\"%2\"]"_s.arg(view.dataset, view.field);
            if (node.flag(u"AllowExpressions"_s, true)) {
                try {
                    view.text = ReportMemoText::parse(text);
                } catch (const std::invalid_argument &error) {
                    fail(node,
                        u"the text does not parse: %1"_s.arg(QString::fromStdString(error.what())));
                }
            } else {
                view.staticText = text;
            }
            const auto kind
                = ReportFormat::kindFromName(node.attribute(u"DisplayFormat.Kind"_s, u"fkText"_s));
            // The text kind is stored as no format at all, so memoText() then uses the plain
            // conversion.
            if (kind && *kind != ReportFormat::Kind::Text)
                view.formatKind = kind;
            view.formatString = node.attribute(u"DisplayFormat.FormatStr"_s);
            view.hideZeros = node.flag(u"HideZeros"_s, false);
            break;
        }
        case ReportSchema::ViewType::Picture:
            // A bound field wins over an embedded picture. The embedded one is decoded once here
            // and the same image is used for every row, and an unreadable one stops the report
            // before any page is laid out.
            if (view.field.isEmpty() && node.has(u"Picture.PropData"_s)) {
                view.stillImage
                    = ReportPicture::fromPropData(node.attribute(u"Picture.PropData"_s));
                if (view.stillImage.isNull())
                    fail(node, u"Picture.PropData holds no image that can be read"_s);
            }
            break;
        case ReportSchema::ViewType::Barcode:
        case ReportSchema::ViewType::Barcode2D: {
            const QString expression = node.attribute(u"Expression"_s);
            if (!expression.trimmed().isEmpty())
                view.expression = parse(node, expression);
            view.staticText = node.attribute(u"Text"_s);
            view.symbology
                = ReportSchema::barcodeSymbology(node.attribute(u"BarType"_s, u"bcCode128"_s));
            // Symbology 0 stands for a type name the schema does not know.
            if (view.symbology == 0)
                fail(node, u"barcode type %1 is not supported"_s.arg(node.attribute(u"BarType"_s)));
            break;
        }
        default:
            break;
        }
        return view;
    }

    // Puts the bands of a page in their roles and ties headers, groups and footers to the data
    // band they surround.
    void organise(CompiledPage &page)
    {
        using BT = ReportSchema::BandType;
        // Headers and group headers stand above their data band, so they wait here until the next
        // data band takes them.
        CompiledBand *pendingHeader = nullptr;
        QList<CompiledBand *> pendingGroups;
        DataSection *last = nullptr;
        int footersSeen = 0;
        for (const auto &owned : page.bands) {
            CompiledBand *band = owned.get();
            switch (band->type) {
            case BT::ReportTitle:
                page.title = band;
                break;
            case BT::PageHeader:
                page.pageHeader = band;
                break;
            case BT::PageFooter:
                page.pageFooter = band;
                break;
            case BT::ReportSummary:
                page.summary = band;
                break;
            case BT::Header:
                pendingHeader = band;
                break;
            case BT::GroupHeader:
                pendingGroups.append(band);
                break;
            case BT::MasterData: {
                DataSection section;
                section.master = band;
                section.header = pendingHeader;
                section.groupHeaders = pendingGroups;
                for (int i = 0; i < pendingGroups.size(); ++i)
                    section.groupFooters.append(nullptr);
                page.sections.append(section);
                // Fetched again after each append, as growing the list may move the sections. A
                // footer further down belongs to this most recent section.
                last = &page.sections.last();
                pendingHeader = nullptr;
                pendingGroups.clear();
                footersSeen = 0;
                break;
            }
            case BT::GroupFooter: {
                // The first footer after the data closes the innermost group.
                const int index = last ? int(last->groupHeaders.size()) - 1 - footersSeen : -1;
                if (index < 0)
                    fail(*band->node,
                        u"a group footer without its group header above the data band"_s);
                last->groupFooters[index] = band;
                ++footersSeen;
                break;
            }
            case BT::Footer:
                if (!last)
                    fail(*band->node, u"a footer without a data band above it"_s);
                last->footer = band;
                break;
            case BT::None:
                break;
            }
        }
        // Whatever still waits after the last band has no data band below it and would silently
        // never print.
        if (pendingHeader)
            fail(*pendingHeader->node, u"a header without a data band below it"_s);
        if (!pendingGroups.isEmpty())
            fail(*pendingGroups.first()->node, u"a group header without a data band below it"_s);
    }

    QList<ReportExpression> expressionsOf(const CompiledView &view) const
    {
        QList<ReportExpression> list = view.text.expressions();
        if (!view.expression.isEmpty())
            list.append(view.expression);
        return list;
    }

    // Gives each aggregate in the band's views an accumulator under its key, the key by which
    // aggregate() is asked for the total when the expression is evaluated. An aggregate without an
    // argument, such as a plain count, keeps an empty expression.
    void registerAggregates(CompiledPage &page, CompiledBand &band)
    {
        for (const CompiledView &view : band.views) {
            for (const ReportExpression &expression : expressionsOf(view)) {
                for (const ReportExpression::Aggregate &aggregate : expression.aggregates()) {
                    Accumulator accumulator;
                    accumulator.function = aggregate.function;
                    if (aggregate.argumentNode)
                        accumulator.argument = aggregate.argument();
                    accumulator.target = findDataBand(page, *view.node, aggregate.band);
                    m_accumulators[aggregate.key] = accumulator;
                    band.aggregatesInside.append(aggregate.key);
                }
            }
        }
    }

    const CompiledBand *findDataBand(
        const CompiledPage &page, const ReportNode &where, const QString &name) const
    {
        // Without a name the choice is clear only when the page has exactly one data band; with
        // none or several the report is refused.
        if (name.isEmpty()) {
            if (page.sections.size() == 1)
                return page.sections.first().master;
            fail(where,
                u"an aggregate must name its data band when the page has %1"_s.arg(
                    page.sections.size()));
        }
        for (const DataSection &section : page.sections) {
            if (section.master->node->name().compare(name, Qt::CaseInsensitive) == 0)
                return section.master;
        }
        fail(where, u"an aggregate names \"%1\", which is not a data band of its page"_s.arg(name));
    }

    // Every name an expression reads must be there before anything is drawn.
    void validate()
    {
        for (const auto &page : m_pages) {
            for (const auto &band : page->bands) {
                if (!band->dataset.isEmpty())
                    checkDataset(*band->node, band->dataset);
                if (!band->condition.isEmpty())
                    checkReferences(*band->node, band->condition);
                for (const CompiledView &view : band->views) {
                    if (!view.field.isEmpty())
                        checkField(*view.node, view.dataset, view.field);
                    for (const ReportExpression &expression : expressionsOf(view)) {
                        checkReferences(*view.node, expression);
                        // The argument of an aggregate is an expression of its own, evaluated row
                        // by row in accumulate(), so the names in it are checked separately.
                        for (const auto &aggregate : expression.aggregates()) {
                            if (aggregate.argumentNode)
                                checkReferences(*view.node, aggregate.argument());
                        }
                    }
                }
            }
        }
    }

    void checkDataset(const ReportNode &node, const QString &dataset) const
    {
        if (!m_sources.contains(dataset.toLower()))
            fail(node, u"dataset \"%1\" is not supplied"_s.arg(dataset));
    }

    void checkField(const ReportNode &node, const QString &dataset, const QString &fieldName) const
    {
        checkDataset(node, dataset);
        if (m_sources.value(dataset.toLower())->fieldIndex(fieldName) < 0)
            fail(node, u"unknown field \"%1\" of dataset \"%2\""_s.arg(fieldName, dataset));
    }

    void checkReferences(const ReportNode &node, const ReportExpression &expression)
    {
        for (const ReportExpression::Reference &reference : expression.references()) {
            if (!reference.dataset.isEmpty()) {
                checkField(node, reference.dataset, reference.name);
                continue;
            }
            if (reference.name.compare(u"TotalPages#"_s, Qt::CaseInsensitive) == 0)
                m_usesTotalPages = true;
            // Evaluating is the check, and the value is thrown away. For a template variable this
            // also runs its expression, so a dataset or field missing in there is reported now and
            // not halfway through the layout.
            try {
                variable(reference.name);
            } catch (const std::invalid_argument &error) {
                fail(node, QString::fromStdString(error.what()));
            }
        }
    }

    // Lays out the whole report once. The result and the totals are cleared first, because the
    // second pass would otherwise append to the pages of the first and add to its sums.
    PreparedReport pass()
    {
        m_result = PreparedReport();
        m_result.title = m_report.fileName();
        for (auto &[key, accumulator] : m_accumulators)
            accumulator.reset();
        for (const auto &page : m_pages)
            runPage(*page);
        return m_result;
    }

    // The lowest position bands may reach, which is also where the page footer begins. For paper
    // 297 mm high with a 10 mm margin and a footer of 30 pixels it is 1084.72 - 30 = 1054.72. The
    // footer's height is kept free even on pages that do not print it.
    double contentBottom() const
    {
        const CompiledPage &page = *m_page;
        double bottom
            = (page.paper.height() - page.margins.bottom()) * PreparedReport::pixelsPerMillimetre();
        if (page.pageFooter)
            bottom -= page.pageFooter->height;
        return bottom;
    }

    void startPage()
    {
        // The old page is closed before the new one is appended, since the footer is placed on the
        // last page of the result. It also still needs m_firstPageOfSection as it was for the page
        // being closed.
        if (m_pageOpen)
            finishPage(false);
        PreparedReport::Page page;
        page.paperMillimetres = m_page->paper;
        m_result.pages.append(page);
        m_pageOpen = true;
        m_firstPageOfSection = m_result.pageCount() == m_sectionFirstPage;
        m_y = m_page->margins.top() * PreparedReport::pixelsPerMillimetre();
        m_freshPage = true;
        // The title prints once, on the first sheet of a template page and above the page header.
        if (m_titlePending && m_page->title) {
            m_titlePending = false;
            emitBand(*m_page->title);
        }
        if (m_page->pageHeader && (!m_firstPageOfSection || m_page->pageHeader->printOnFirstPage))
            emitBand(*m_page->pageHeader);
        // Title and page header do not count as content. Otherwise a band that asks for a new
        // page, or a first band too tall for the rest, would leave behind a page with nothing but
        // these two.
        m_freshPage = true;
    }

    void finishPage(bool lastPage)
    {
        // A page can be the first and the last at once, and then both options must allow the
        // footer. It is placed at its fixed position without moving m_y. Totals inside it restart
        // with each printed footer, which makes them page totals.
        if (m_page->pageFooter && (!lastPage || m_page->pageFooter->printOnLastPage)
            && (!m_firstPageOfSection || m_page->pageFooter->printOnFirstPage)) {
            const double y = contentBottom();
            placeBand(*m_page->pageFooter, y);
        }
        m_pageOpen = false;
    }

    void runPage(CompiledPage &page)
    {
        m_page = &page;
        m_titlePending = true;
        // The number the next page will get, so it must be taken before startPage() appends that
        // page.
        m_sectionFirstPage = m_result.pageCount() + 1;
        startPage();
        for (const DataSection &section : page.sections)
            runSection(section);
        if (page.summary)
            printBand(*page.summary);
        finishPage(true);
    }

    int rowsOf(const CompiledBand &band) const
    {
        if (band.dataset.isEmpty())
            return band.rowCount;
        return m_sources.value(band.dataset.toLower())->rowCount();
    }

    // Evaluates in the current state of the Run and turns a failure into a ReportError that names
    // the object the expression belongs to.
    QVariant evaluateIn(const ReportNode &node, const ReportExpression &expression)
    {
        try {
            return expression.evaluate(*this);
        } catch (const std::invalid_argument &error) {
            fail(node, QString::fromStdString(error.what()));
        }
    }

    void runSection(const DataSection &section)
    {
        const CompiledBand &master = *section.master;
        const int rows = rowsOf(master);
        // Without rows the section prints nothing at all, not even its header and footer.
        if (rows == 0)
            return;
        const ReportDataSource *source
            = master.dataset.isEmpty() ? nullptr : m_sources.value(master.dataset.toLower());
        const int levels = int(section.groupHeaders.size());
        QVariantList groupValues(levels);
        if (section.header)
            printBand(*section.header);
        for (int row = 0; row < rows; ++row) {
            if (source)
                m_rows[source] = row;
            int changedLevel = -1;
            QVariantList values(levels);
            // All levels are evaluated even after a change is found, because the values are kept
            // for comparison with the next row. Take two groups and the rows (A,1), (A,2), (B,2).
            // The second row changes level 1, so just the inner group closes and reopens. The
            // third changes level 0, so both do, although the inner value is the same. On the
            // first row every group opens.
            for (int level = 0; level < levels; ++level) {
                values[level] = evaluateIn(*section.groupHeaders.at(level)->node,
                    section.groupHeaders.at(level)->condition);
                if (changedLevel < 0 && (row == 0 || values.at(level) != groupValues.at(level)))
                    changedLevel = level;
            }
            if (changedLevel >= 0) {
                if (row > 0) {
                    // The change shows up when the new row is already current, but the footers
                    // belong to the group that just ended. Stepping back one row lets their fields
                    // show that group's values; the row is put forward again before the new
                    // headers print.
                    if (source)
                        m_rows[source] = row - 1;
                    for (int level = levels - 1; level >= changedLevel; --level) {
                        if (section.groupFooters.at(level))
                            printBand(*section.groupFooters.at(level));
                    }
                    if (source)
                        m_rows[source] = row;
                }
                for (int level = changedLevel; level < levels; ++level) {
                    const CompiledBand &header = *section.groupHeaders.at(level);
                    // On a page without content yet the request is already met, and another break
                    // would leave an empty page.
                    if (header.startNewPage && !m_freshPage)
                        startPage();
                    printBand(header);
                }
            }
            groupValues = values;
            if (master.startNewPage && row > 0 && !m_freshPage)
                startPage();
            m_line = row + 1;
            printBand(master);
            // A row is added after it has been printed. printBand() may first close the page, and
            // the totals in that page's footer must cover just the rows above it, not the one that
            // moved to the next page.
            accumulate(master);
        }
        // The end of the data closes every group, innermost first. The source still stands on the
        // last row, so no step back is needed.
        for (int level = levels - 1; level >= 0; --level) {
            if (section.groupFooters.at(level))
                printBand(*section.groupFooters.at(level));
        }
        if (section.footer)
            printBand(*section.footer);
    }

    // Feeds the current row into the aggregates that count over this data band, wherever they are
    // printed.
    void accumulate(const CompiledBand &master)
    {
        for (auto &[key, accumulator] : m_accumulators) {
            if (accumulator.target != &master)
                continue;
            ++accumulator.count;
            // COUNT goes by rows alone, so its argument is not evaluated.
            if (accumulator.function == u"COUNT")
                continue;
            const QVariant value = evaluateIn(*master.node, accumulator.argument);
            if (!value.isValid() || value.isNull())
                continue;
            // Values that are not numbers leave the sum alone but still take part in minimum and
            // maximum, so the earliest date or the first text can be found too.
            if (isNumeric(value)) {
                accumulator.sum += value.toDouble();
                if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
                    accumulator.integers = false;
            }
            if (!accumulator.minimum.isValid()
                || QVariant::compare(value, accumulator.minimum) == QPartialOrdering::Less)
                accumulator.minimum = value;
            if (!accumulator.maximum.isValid()
                || QVariant::compare(value, accumulator.maximum) == QPartialOrdering::Greater)
                accumulator.maximum = value;
        }
    }

    // Used for bands that flow down the page. startPage() calls emitBand() directly for title and
    // page header, as a break at that point would call startPage() from within itself. A band
    // taller than a whole page is placed on a fresh page and runs over the bottom; it is not
    // split.
    void printBand(const CompiledBand &band)
    {
        if (!m_freshPage && m_y + band.height > contentBottom() + FitTolerance)
            startPage();
        emitBand(band);
    }

    void emitBand(const CompiledBand &band)
    {
        placeBand(band, m_y);
        m_y += band.height;
        m_freshPage = false;
    }

    void placeBand(const CompiledBand &band, double y)
    {
        const QPointF origin(m_page->margins.left() * PreparedReport::pixelsPerMillimetre(), y);
        PreparedReport::Page &page = m_result.pages.last();
        for (const CompiledView &view : band.views)
            page.items.append(itemOf(view, origin));
        // Restarting after the items are made gives group totals their meaning: a footer prints
        // 300 for one group, and the next group begins at 0. Aggregates in other bands have their
        // own entry in aggregatesInside and run on.
        for (const void *key : band.aggregatesInside)
            m_accumulators[key].reset();
    }

    QString memoText(const CompiledView &view)
    {
        if (!view.node->flag(u"AllowExpressions"_s, true))
            return view.staticText;
        QString text;
        for (const ReportMemoText::Part &part : view.text.parts()) {
            if (part.expression.isEmpty()) {
                text += part.literal;
                continue;
            }
            const QVariant value = evaluateIn(*view.node, part.expression);
            // Just this part is left out; literal text around it stays, so "Fee: [x]" with a zero
            // prints "Fee: ".
            if (view.hideZeros && isNumeric(value) && value.toDouble() == 0)
                continue;
            // A format written in the text replaces the view's format as a whole, kind and format
            // string together.
            const auto kind = part.formatKind ? part.formatKind : view.formatKind;
            const QString format = part.formatKind ? part.formatString : view.formatString;
            try {
                text += kind ? ReportFormat::format(value, *kind, format)
                             : ReportFormat::toText(value);
            } catch (const std::invalid_argument &error) {
                fail(*view.node, QString::fromStdString(error.what()));
            }
        }
        return text;
    }

    PreparedReport::Item itemOf(const CompiledView &view, const QPointF &origin)
    {
        PreparedReport::Item item;
        item.style = view.style;
        // From band to paper coordinates: a view at Left 10, Top 5 in a band at y 100 with a 10 mm
        // left margin lands at 47.8, 105.
        item.rect = view.rect.translated(origin);
        switch (view.style->type) {
        case ReportSchema::ViewType::Memo:
            item.text = memoText(view);
            break;
        case ReportSchema::ViewType::Picture:
            item.image = view.field.isEmpty()
                ? view.stillImage
                : ReportPicture::fromValue(field(view.dataset, view.field));
            break;
        case ReportSchema::ViewType::Barcode:
        case ReportSchema::ViewType::Barcode2D: {
            // An expression comes before a field, and a field before the fixed text. Empty data
            // gives an item without a symbol and is not an error, so a row without a code still
            // prints.
            QString data = view.staticText;
            if (!view.expression.isEmpty())
                data = ReportFormat::toText(evaluateIn(*view.node, view.expression));
            else if (!view.field.isEmpty())
                data = ReportFormat::toText(field(view.dataset, view.field));
            if (!data.isEmpty()) {
                try {
                    item.barcode = BarcodeSymbol::encode(view.symbology, data);
                } catch (const std::invalid_argument &error) {
                    fail(*view.node, QString::fromStdString(error.what()));
                }
            }
            break;
        }
        default:
            break;
        }
        return item;
    }

    const ReportTemplate &m_report;
    const QHash<QString, const ReportDataSource *> &m_sources;
    const QList<ReportEngine::ProgramVariable> &m_programVariables;
    QList<TemplateVariable> m_templateVariables;
    std::vector<std::unique_ptr<CompiledPage>> m_pages;
    std::map<const void *, Accumulator> m_accumulators;
    // The current row of each source; a source without an entry is read at row 0.
    QHash<const ReportDataSource *, int> m_rows;
    mutable int m_variableDepth = 0;
    bool m_usesTotalPages = false;
    int m_totalPages = 0;
    int m_line = 0;

    PreparedReport m_result;
    CompiledPage *m_page = nullptr;
    double m_y = 0;
    bool m_pageOpen = false;
    // True while the page holds no more than its title and page header.
    bool m_freshPage = true;
    bool m_titlePending = false;
    bool m_firstPageOfSection = true;
    // Here a section is a template page, not a DataSection: the number of the first sheet it
    // produced.
    int m_sectionFirstPage = 1;
};

// ":NAME" parameters of a statement become "?" in the order they appear; quoted texts,
// quoted names, comments and PostgreSQL's "::" casts are left alone.
QString positionalStatement(const QString &sql, QStringList &order)
{
    QString result;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        // Copies up to the closing character. A doubled quote needs no special case: 'a''b' is
        // simply read as two quoted texts in a row. Without a closing character the rest of the
        // statement is copied.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            int end = sql.indexOf(close, i + 1);
            end = end < 0 ? int(sql.size()) - 1 : end;
            result += sql.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            int end = sql.indexOf(u'\n', i);
            end = end < 0 ? int(sql.size()) : end;
            result += sql.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
            int end = sql.indexOf(u"*/"_s, i + 2);
            end = end < 0 ? int(sql.size()) : end + 2;
            result += sql.mid(i, end - i);
            i = end;
            continue;
        }
        // Both colons are taken together. Copied singly, the second colon of x::int would stand
        // before a letter and be read as a parameter named int.
        if (c == u':' && i + 1 < sql.size() && sql.at(i + 1) == u':') {
            result += u"::"_s;
            i += 2;
            continue;
        }
        if (c == u':' && i + 1 < sql.size()
            && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')) {
            int end = i + 1;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            // Each occurrence is listed, so "a = :ID or b = :ID" becomes "a = ? or b = ?" with ID
            // twice in order. A colon before a digit, as in 10:30, is not a parameter.
            order.append(sql.mid(i + 1, end - i - 1));
            result += u'?';
            i = end;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

} // namespace

ReportEngine::ReportEngine(const ReportTemplate &report)
    : m_report(report)
{
}

ReportEngine::~ReportEngine() = default;

// Stored in lower case because the Run looks datasets up that way. The pointer is kept, not the
// data, so the source must live until prepare() is done. A later source of the same name replaces
// the earlier one.
void ReportEngine::setDataSource(const QString &name, const ReportDataSource *source)
{
    m_sources.insert(name.toLower(), source);
}

void ReportEngine::setVariable(
    const QString &name, const QVariant &value, Qt::CaseSensitivity matching)
{
    // Replaces a variable of exactly the same name. Names that differ in case are kept side by
    // side, and the lookup takes the first that matches under its own case rule.
    m_variables.removeIf([&](const ProgramVariable &variable) { return variable.name == name; });
    m_variables.append({name, value, matching});
}

void ReportEngine::setConnection(const QString &name, Connection *connection)
{
    m_connections.insert(name, connection);
}

void ReportEngine::runQueries()
{
    m_queryResults.clear();
    m_querySources.clear();
    // Parameters are evaluated with the variables only (no dataset is positioned yet).
    Run variables(m_report, m_sources, m_variables);
    for (const ReportNode *query : m_report.queries()) {
        const QString name = query->attribute(u"UserName"_s, query->name());
        // A query that names no database gets a default connection by its class.
        const QString connectionName = query->attribute(
            u"Database"_s, query->className == u"TfrxUniDACQuery" ? u"uniDb"_s : u"DB"_s);
        Connection *connection = m_connections.value(connectionName);
        auto where = [&] { return m_report.where(*query); };
        if (!connection)
            throw ReportError(
                u"%1: the program provides no connection %2"_s.arg(where(), connectionName));
        QStringList order;
        const QString sql = positionalStatement(query->attribute(u"SQL.Text"_s), order);
        QHash<QString, QString> expressions;
        // Parameters sit two levels down, inside a list node of the query. The upper-case key lets
        // :id in the statement find a parameter called ID.
        for (const ReportNode &list : query->children) {
            for (const ReportNode &parameter : list.children)
                expressions.insert(
                    parameter.name().toUpper(), parameter.attribute(u"Expression"_s));
        }
        QVariantList values;
        // One value for each "?" in the same order; a parameter used twice is evaluated and passed
        // twice.
        for (const QString &parameter : order) {
            if (!expressions.contains(parameter.toUpper()))
                throw ReportError(u"%1: parameter :%2 has no Expression"_s.arg(where(), parameter));
            try {
                values.append(ReportExpression::parse(expressions.value(parameter.toUpper()))
                                  .evaluate(variables));
            } catch (const std::invalid_argument &error) {
                throw ReportError(u"%1: parameter :%2: %3"_s.arg(
                    where(), parameter, QString::fromStdString(error.what())));
            }
        }
        auto set = std::make_shared<RecordSet>();
        set->setName(name);
        try {
            // Declared in the same block as open(), so that it is still alive while the statement
            // runs. A query without CommandTimeout gets 30.
            StatementTimeout timeout(*connection, int(query->number(u"CommandTimeout"_s, 30)));
            set->open(*connection, sql, values);
        } catch (const NeskError &error) {
            throw ReportError(u"%1: %2"_s.arg(where(), error.text()));
        }
        auto source = std::make_shared<RecordSetDataSource>(*set);
        // The data source refers to the record set without owning it, and m_sources holds just a
        // plain pointer. Both are therefore kept in members, so that they outlive this loop and
        // the layout can read them.
        m_queryResults.append(set);
        m_querySources.append(source);
        m_sources.insert(name.toLower(), source.get());
    }
}

// The queries have to run first: layout() checks every dataset name against m_sources, where their
// results are entered.
PreparedReport ReportEngine::prepare()
{
    runQueries();
    Run run(m_report, m_sources, m_variables);
    run.compile();
    return run.layout();
}
