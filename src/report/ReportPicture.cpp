/*
 * Converts between QImage and the two stored forms of a picture; input that cannot be decoded
 * gives a null image rather than an error.
 */
#include "report/ReportPicture.h"

#include <QBuffer>
#include <QtEndian>

using namespace Qt::StringLiterals;

QImage ReportPicture::fromPropData(const QString &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.isEmpty())
        return {};
    // Read as unsigned, so lengths above 127 stay positive. For TPngImage it is 9, and the data
    // starts at byte 10.
    const int nameLength = quint8(bytes.at(0));
    if (bytes.size() <= 1 + nameLength)
        return {};
    QByteArray data = bytes.mid(1 + nameLength);
    if (data.size() > 4) {
        const quint32 length = qFromLittleEndian<quint32>(data.constData());
        // Only a number equal to the bytes that follow it counts as a length prefix; other data is
        // decoded from its first byte.
        if (length == quint32(data.size() - 4))
            data = data.mid(4);
    }
    return QImage::fromData(data);
}

QString ReportPicture::toPropData(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray className = "TPngImage";
    QByteArray bytes;
    bytes.append(char(className.size()));
    bytes.append(className);
    bytes.append(png);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QImage ReportPicture::fromValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.typeId() == QMetaType::QByteArray)
        return QImage::fromData(value.toByteArray());
    return {};
}
