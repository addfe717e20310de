#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

// Images as templates keep them (Picture.PropData: hexadecimal digits of the graphic's class
// name, a length-prefixed text, then the graphic's file bytes; bitmaps and JPEGs carry a
// four-byte length first) and as datasets deliver them (file bytes or a QImage).
class ReportPicture
{
public:
    // A null image when the digits hold no image this engine can read.
    static QImage fromPropData(const QString &hex);
    // PNG bytes under the class name TPngImage.
    static QString toPropData(const QImage &image);
    static QImage fromValue(const QVariant &value);
};
