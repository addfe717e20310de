#pragma once

#include "report/ReportSchema.h"

#include <QColor>
#include <QFont>

#include <memory>

class ReportNode;

// How a view draws, read once from its attributes when a report is prepared. Sizes are pixels
// at 96 dpi; colours come as the template writes them (decimal 0x00BBGGRR, 536870911 for none).
class ReportViewStyle
{
public:
    static std::shared_ptr<const ReportViewStyle> fromNode(const ReportNode &view);
    // A colour of the template; invalid for "none" (and for the designer's transparent).
    static QColor colorFromValue(qint64 value, const QColor &systemColor);
    static QFont fontOf(const ReportNode &view);

    ReportSchema::ViewType type = ReportSchema::ViewType::None;
    QFont textFont;
    double fontPixels = 13;
    QColor fontColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool justify = false;
    bool wordWrap = true;
    int rotation = 0;
    int frameSides = 0; // 1 left, 2 right, 4 top, 8 bottom
    double frameWidth = 1;
    QColor frameColor = Qt::black;
    Qt::PenStyle frameStyle = Qt::SolidLine;
    QColor fill;
    double gapX = 2;
    double gapY = 1;
    QString shape;
    double curve = 2;
    bool diagonal = false;
    bool keepAspectRatio = true;
    bool stretched = true;
    bool center = false;
    bool showText = true;
};
