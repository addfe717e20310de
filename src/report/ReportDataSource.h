#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Rows a report prints, under the dataset name the template uses ("frBilet", "frKart", a
// data-page query). Field names are matched without regard to case. A picture field holds the
// image's file bytes (QByteArray) or a QImage.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;

    // -1 when there is no such field.
    int fieldIndex(const QString &name) const;
};
