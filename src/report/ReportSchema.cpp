/*
 * Answers what a class or attribute name of the template format means to the engine. role() sorts
 * a class name into a kind, using the band and view tables for the classes on a page, and
 * supportedAttributes() builds its list from that role. A checker asks supportedAttributes() first
 * and isAccepted() second; a name neither knows is unsupported. The tables are function-local
 * statics, filled on first use and constant afterwards, and names are compared with exact letter
 * case.
 */
#include "report/ReportSchema.h"

#include <QHash>

#include <zint.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList &geometry()
{
    static const QStringList list {u"Name"_s, u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s};
    return list;
}

const QStringList &frameAndFill()
{
    static const QStringList list {
        u"Frame.Typ"_s, u"Frame.Width"_s, u"Frame.Color"_s, u"Frame.Style"_s, u"Color"_s};
    return list;
}

const QStringList &font()
{
    static const QStringList list {
        u"Font.Name"_s, u"Font.Height"_s, u"Font.Style"_s, u"Font.Color"_s};
    return list;
}

// Several template names share one zint symbology. bcCodeEAN13 and bcCodeEAN8 both use
// BARCODE_EANX, where zint picks the variant from the number of digits. The A and C forms of Code
// 128 use the automatic BARCODE_CODE128, while the B form has a symbology of its own.
const QHash<QString, int> &symbologies()
{
    static const QHash<QString, int> table {{u"bcCode128"_s, BARCODE_CODE128},
        {u"bcCode128A"_s, BARCODE_CODE128}, {u"bcCode128B"_s, BARCODE_CODE128B},
        {u"bcCode128C"_s, BARCODE_CODE128}, {u"bcCode39"_s, BARCODE_CODE39},
        {u"bcCodeEAN13"_s, BARCODE_EANX}, {u"bcCodeEAN8"_s, BARCODE_EANX},
        {u"bcCode_2_5_interleaved"_s, BARCODE_C25INTER}, {u"bcCodeQR"_s, BARCODE_QRCODE},
        {u"bcCodeDataMatrix"_s, BARCODE_DATAMATRIX}, {u"bcCodePDF417"_s, BARCODE_PDF417}};
    return table;
}

} // namespace

ReportSchema::Role ReportSchema::role(const QString &className)
{
    if (className == u"TfrxReport")
        return Role::Report;
    if (className == u"Datasets")
        return Role::Datasets;
    if (className == u"Variables")
        return Role::Variables;
    if (className == u"item")
        return Role::Item;
    if (className == u"TfrxDataPage")
        return Role::DataPage;
    if (className == u"TfrxADOQuery" || className == u"TfrxUniDACQuery")
        return Role::Query;
    if (className == u"Parameters" || className == u"Params")
        return Role::Parameters;
    if (className == u"TfrxReportPage")
        return Role::ReportPage;
    // Bands and views are recognised through their own tables, so a class added to one of those
    // gets its role here without another change.
    if (bandType(className) != BandType::None)
        return Role::Band;
    if (viewType(className) != ViewType::None)
        return Role::View;
    return Role::Unknown;
}

ReportSchema::BandType ReportSchema::bandType(const QString &className)
{
    static const QHash<QString, BandType> table {{u"TfrxReportTitle"_s, BandType::ReportTitle},
        {u"TfrxPageHeader"_s, BandType::PageHeader}, {u"TfrxHeader"_s, BandType::Header},
        {u"TfrxMasterData"_s, BandType::MasterData}, {u"TfrxGroupHeader"_s, BandType::GroupHeader},
        {u"TfrxGroupFooter"_s, BandType::GroupFooter}, {u"TfrxFooter"_s, BandType::Footer},
        {u"TfrxPageFooter"_s, BandType::PageFooter},
        {u"TfrxReportSummary"_s, BandType::ReportSummary}};
    // The None default is what role() tests to tell that a class is not a band; viewType() works
    // the same way for views.
    return table.value(className, BandType::None);
}

ReportSchema::ViewType ReportSchema::viewType(const QString &className)
{
    static const QHash<QString, ViewType> table {{u"TfrxMemoView"_s, ViewType::Memo},
        {u"TfrxSysMemoView"_s, ViewType::Memo}, {u"TfrxPictureView"_s, ViewType::Picture},
        {u"TfrxBarCodeView"_s, ViewType::Barcode}, {u"TfrxBarcode2DView"_s, ViewType::Barcode2D},
        {u"TfrxLineView"_s, ViewType::Line}, {u"TfrxShapeView"_s, ViewType::Shape}};
    return table.value(className, ViewType::None);
}

QStringList ReportSchema::supportedAttributes(const QString &className)
{
    // Roles without a case, such as Datasets, Variables and Parameters, give an empty list, as
    // unknown classes do.
    switch (role(className)) {
    case Role::Report:
        return {u"Version"_s, u"PrintOptions.ShowDialog"_s, u"PrintOptions.Copies"_s,
            u"PrintOptions.PageNumbers"_s, u"ScriptText.Text"_s};
    case Role::Item:
        return {
            u"Name"_s, u"Value"_s, u"DataSet"_s, u"DataSetName"_s, u"DataType"_s, u"Expression"_s};
    case Role::DataPage:
        return {u"Name"_s};
    case Role::Query:
        return {u"Name"_s, u"UserName"_s, u"SQL.Text"_s, u"CommandTimeout"_s, u"Database"_s};
    case Role::ReportPage:
        return {u"Name"_s, u"PaperWidth"_s, u"PaperHeight"_s, u"PaperSize"_s, u"Orientation"_s,
            u"LeftMargin"_s, u"RightMargin"_s, u"TopMargin"_s, u"BottomMargin"_s};
    case Role::Band: {
        // Every band starts with the geometry attributes and adds those of its type.
        // TfrxGroupHeader gives Name, Left, Top, Width, Height, Condition, StartNewPage.
        QStringList list = geometry();
        switch (bandType(className)) {
        case BandType::MasterData:
            list << u"DataSet"_s << u"DataSetName"_s << u"RowCount"_s << u"StartNewPage"_s;
            break;
        case BandType::GroupHeader:
            list << u"Condition"_s << u"StartNewPage"_s;
            break;
        case BandType::PageHeader:
        case BandType::PageFooter:
            list << u"PrintOnFirstPage"_s << u"PrintOnLastPage"_s;
            break;
        // Titles, summaries, headers, footers and group footers have nothing beyond the geometry.
        default:
            break;
        }
        return list;
    }
    case Role::View: {
        QStringList list = geometry();
        switch (viewType(className)) {
        case ViewType::Memo:
            list << u"Text"_s << u"DataSet"_s << u"DataSetName"_s << u"DataField"_s << font()
                 << u"HAlign"_s << u"VAlign"_s << u"WordWrap"_s << u"Rotation"_s
                 << u"DisplayFormat.Kind"_s << u"DisplayFormat.FormatStr"_s << frameAndFill()
                 << u"GapX"_s << u"GapY"_s << u"HideZeros"_s << u"AllowExpressions"_s
                 << u"Visible"_s;
            break;
        case ViewType::Picture:
            list << u"DataSet"_s << u"DataSetName"_s << u"DataField"_s << u"Picture.PropData"_s
                 << u"KeepAspectRatio"_s << u"Stretched"_s << u"Center"_s << frameAndFill()
                 << u"Visible"_s;
            break;
        case ViewType::Barcode:
        case ViewType::Barcode2D:
            list << u"BarType"_s << u"Expression"_s << u"DataSet"_s << u"DataSetName"_s
                 << u"DataField"_s << u"Text"_s << u"ShowText"_s << font() << frameAndFill()
                 << u"Visible"_s;
            break;
        case ViewType::Line:
            // Frame.Typ is left out, unlike in frameAndFill(); isAccepted() lets it pass for lines
            // without effect.
            list << u"Diagonal"_s << u"Frame.Width"_s << u"Frame.Color"_s << u"Frame.Style"_s
                 << u"Visible"_s;
            break;
        case ViewType::Shape:
            list << u"Shape"_s << u"Curve"_s << frameAndFill() << u"Visible"_s;
            break;
        // role() returns View only for a class with a view type, so this case is not reached; it
        // keeps the switch complete over the enum.
        case ViewType::None:
            break;
        }
        return list;
    }
    default:
        return {};
    }
}

// Does not look at supportedAttributes(), so the answer alone does not mean that an attribute has
// no effect. Left is accepted for any class because a data page may carry it, yet for a memo it is
// supported and read. Callers must therefore ask supportedAttributes() first.
bool ReportSchema::isAccepted(const QString &className, const QString &attribute)
{
    // Designer settings and options of the original with no bearing on this engine's output.
    static const QStringList anywhere {u"ParentFont"_s, u"Font.Charset"_s,
        u"DisplayFormat.DecimalSeparator"_s, u"DisplayFormat.ThousandSeparator"_s,
        u"HGuides.Text"_s, u"VGuides.Text"_s, u"ColumnWidth"_s, u"ColumnPositions.Text"_s,
        u"ColumnGap"_s, u"Restrictions"_s, u"Description.Text"_s, u"TagStr"_s, u"Tag"_s,
        u"HightQuality"_s, u"HighQuality"_s, u"Transparent"_s, u"TransparentColor"_s,
        u"CalcCheckSum"_s, u"WideBarRatio"_s, u"Zoom"_s, u"AutoSize"_s, u"Frame.ShadowWidth"_s,
        u"Frame.ShadowColor"_s, u"Frame.DropShadow"_s, u"FileLink"_s, u"KeepTogether"_s,
        u"AllowSplit"_s, u"CloseDataSource"_s, u"IgnoreDupParams"_s, u"BCDToCurrency"_s, u"Left"_s,
        u"Top"_s, u"Width"_s, u"Height"_s};
    static const QStringList report {u"DotMatrixReport"_s, u"IniFile"_s,
        u"PreviewOptions.Buttons"_s, u"PreviewOptions.Zoom"_s, u"PrintOptions.Printer"_s,
        u"PrintOptions.PrintOnSheet"_s, u"ReportOptions.CreateDate"_s,
        u"ReportOptions.Description.Text"_s, u"ReportOptions.LastChange"_s, u"ReportOptions.Name"_s,
        u"ReportOptions.Author"_s, u"ScriptLanguage"_s, u"PropData"_s, u"StoreInDFM"_s};
    if (anywhere.contains(attribute))
        return true;
    // The original writes a frame side for lines; the line's own geometry decides.
    if (viewType(className) == ViewType::Line && attribute == u"Frame.Typ")
        return true;
    // These names are accepted on the root element only. PropData on a memo, for example, is still
    // reported as unsupported.
    return role(className) == Role::Report && report.contains(attribute);
}

int ReportSchema::barcodeSymbology(const QString &barType)
{
    // Zero can stand for "not supported" because zint's symbology numbers start at 1.
    return symbologies().value(barType, 0);
}

QStringList ReportSchema::barcodeTypes()
{
    QStringList list = symbologies().keys();
    // QHash has no fixed key order; sorting gives lists and error messages the same order on every
    // run.
    list.sort();
    return list;
}
