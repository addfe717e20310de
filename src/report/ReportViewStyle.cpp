/*
 * Reads a view's attributes once and condenses them into a shared, read-only style, so that
 * drawing needs no further parsing of attribute strings. fromNode() builds the whole object,
 * taking the font from fontOf() and passing each colour through colorFromValue(). An attribute the
 * template leaves out gets its default here. An invalid QColor stands for "none"; text, lines and
 * shapes replace it with black, while a fill may stay invalid.
 */
#include "report/ReportViewStyle.h"

#include "report/ReportNode.h"

using namespace Qt::StringLiterals;

// The lowest byte is red, so 255 gives pure red and 16711680 (0xFF0000) gives pure blue.
QColor ReportViewStyle::colorFromValue(qint64 value, const QColor &systemColor)
{
    if (value == 0x1FFFFFFF || value == 0x20000000)
        return {};
    // Any bit in the top byte, or a negative value, marks a system colour, which the caller
    // chooses. Both "none" values have such bits too, so they must be tested first.
    if (value < 0 || (value & 0xFF000000) != 0)
        return systemColor;
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont ReportViewStyle::fontOf(const ReportNode &view)
{
    QFont font(view.attribute(u"Font.Name"_s, u"Arial"_s));
    // A bit set: 5 means bold (1) plus underlined (4). The size is not set here, as fontPixels
    // carries it separately.
    const int style = int(view.number(u"Font.Style"_s, 0));
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    // Layout must not depend on the device's hinting: a PDF and the preview break lines alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

std::shared_ptr<const ReportViewStyle> ReportViewStyle::fromNode(const ReportNode &view)
{
    auto style = std::make_shared<ReportViewStyle>();
    style->type = ReportSchema::viewType(view.className);
    style->textFont = fontOf(view);
    // Font.Height is negative for the character height in pixels, as the original writes it.
    style->fontPixels = qAbs(view.number(u"Font.Height"_s, -13));
    if (style->fontPixels <= 0)
        style->fontPixels = 13;
    style->fontColor = colorFromValue(qint64(view.number(u"Font.Color"_s, 0)), Qt::black);
    if (!style->fontColor.isValid())
        style->fontColor = Qt::black;

    const QString hAlign = view.attribute(u"HAlign"_s, u"haLeft"_s);
    const QString vAlign = view.attribute(u"VAlign"_s, u"vaTop"_s);
    Qt::Alignment alignment = hAlign == u"haRight" ? Qt::AlignRight
        : hAlign == u"haCenter"                    ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    alignment |= vAlign == u"vaBottom" ? Qt::AlignBottom
        : vAlign == u"vaCenter"        ? Qt::AlignVCenter
                                       : Qt::AlignTop;
    style->alignment = alignment;
    // Block text matches neither test above, so it keeps left alignment and is told apart by this
    // flag alone.
    style->justify = hAlign == u"haBlock";
    style->wordWrap = view.flag(u"WordWrap"_s, true);
    // The second modulo brings negative angles into 0 to 359: -90 becomes 270.
    style->rotation = (int(view.number(u"Rotation"_s, 0)) % 360 + 360) % 360;

    const bool isLine = style->type == ReportSchema::ViewType::Line;
    const bool isShape = style->type == ReportSchema::ViewType::Shape;
    style->frameSides = int(view.number(u"Frame.Typ"_s, 0));
    style->frameWidth = view.number(u"Frame.Width"_s, 1);
    style->frameColor = colorFromValue(qint64(view.number(u"Frame.Color"_s, 0)), Qt::black);
    // A line or shape consists of its frame, so "none" turns black there; other views keep the
    // invalid colour.
    if (!style->frameColor.isValid())
        style->frameColor = (isLine || isShape) ? QColor(Qt::black) : QColor();
    const QString frameStyle = view.attribute(u"Frame.Style"_s, u"fsSolid"_s);
    style->frameStyle = frameStyle == u"fsDash" ? Qt::DashLine
        : frameStyle == u"fsDot"                ? Qt::DotLine
        : frameStyle == u"fsDashDot"            ? Qt::DashDotLine
        : frameStyle == u"fsDashDotDot"         ? Qt::DashDotDotLine
                                                : Qt::SolidLine;
    style->fill = colorFromValue(qint64(view.number(u"Color"_s, 0x1FFFFFFF)), Qt::white);
    style->gapX = view.number(u"GapX"_s, 2);
    style->gapY = view.number(u"GapY"_s, 1);
    style->shape = view.attribute(u"Shape"_s, u"skRectangle"_s);
    style->curve = view.number(u"Curve"_s, 2);
    style->diagonal = view.flag(u"Diagonal"_s, false);
    style->keepAspectRatio = view.flag(u"KeepAspectRatio"_s, true);
    style->stretched = view.flag(u"Stretched"_s, true);
    style->center = view.flag(u"Center"_s, false);
    style->showText = view.flag(u"ShowText"_s, style->type == ReportSchema::ViewType::Barcode);
    return style;
}
