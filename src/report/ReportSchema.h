#pragma once

#include <QString>
#include <QStringList>

// The part of the template format this engine understands: which element classes it knows,
// what each one is, which attributes it interprets and which it keeps without effect.
// docs/report-templates.md describes the same table for the people who write templates.
class ReportSchema
{
public:
    enum class Role {
        Unknown,
        Report,
        Datasets,
        Variables,
        Item,
        DataPage,
        Query,
        Parameters,
        ReportPage,
        Band,
        View
    };
    enum class BandType {
        None,
        ReportTitle,
        PageHeader,
        Header,
        MasterData,
        GroupHeader,
        GroupFooter,
        Footer,
        PageFooter,
        ReportSummary
    };
    enum class ViewType { None, Memo, Picture, Barcode, Barcode2D, Line, Shape };

    static Role role(const QString &className);
    static BandType bandType(const QString &className);
    static ViewType viewType(const QString &className);

    // Attributes the engine reads for an element class, in the order the designer lists them.
    static QStringList supportedAttributes(const QString &className);
    // Attributes kept and written back but without effect on the output (designer settings,
    // the original's cosmetic options).
    static bool isAccepted(const QString &className, const QString &attribute);

    // Class names the designer offers for new objects.
    static QString memoClass() { return QStringLiteral("TfrxMemoView"); }
    static QString pictureClass() { return QStringLiteral("TfrxPictureView"); }
    static QString barcodeClass() { return QStringLiteral("TfrxBarCodeView"); }
    static QString barcode2DClass() { return QStringLiteral("TfrxBarcode2DView"); }
    static QString lineClass() { return QStringLiteral("TfrxLineView"); }
    static QString shapeClass() { return QStringLiteral("TfrxShapeView"); }

    // Barcode types: the template's name to zint's symbology; 0 when not supported.
    static int barcodeSymbology(const QString &barType);
    static QStringList barcodeTypes();
};
