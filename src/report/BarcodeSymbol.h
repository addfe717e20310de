#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

// A barcode encoded by zint, kept as zint's vector output: the dark modules as rectangles in
// zint's own units. Painting scales them into any rectangle, so the bars stay sharp on a
// printer, in a PDF and in the preview.
class BarcodeSymbol
{
public:
    // symbology is one of zint's BARCODE_ numbers. Throws std::invalid_argument with zint's
    // message when the data cannot be encoded.
    static std::shared_ptr<const BarcodeSymbol> encode(int symbology, const QString &data);

    bool isTwoDimensional() const { return m_twoDimensional; }
    QSizeF size() const { return m_size; }
    const QList<QRectF> &modules() const { return m_modules; }
    const QString &text() const { return m_text; }

    // Fills target with the symbol: 1D symbols stretch to it, 2D symbols keep square modules
    // and are centred.
    void paint(QPainter &painter, const QRectF &target) const;

private:
    QList<QRectF> m_modules;
    QSizeF m_size;
    QString m_text;
    bool m_twoDimensional = false;
};
