/*
 * Turns text into dark rectangles with zint and later scales them onto a painter. encode copies
 * what it needs out of the zint symbol, so the shared result is independent of the library's
 * memory and can be painted repeatedly at different sizes.
 */
#include "report/BarcodeSymbol.h"

#include <QPainter>
#include <stdexcept>

#include <zint.h>

using namespace Qt::StringLiterals;

namespace {

// Lets unique_ptr free the symbol on each way out of encode, including the throws.
struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

std::shared_ptr<const BarcodeSymbol> BarcodeSymbol::encode(int symbology, const QString &data)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw std::invalid_argument("zint could not create a symbol");
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    // zint's own caption is turned off; the caption is drawn separately from text().
    symbol->show_hrt = 0;
    const QByteArray bytes = data.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(symbol.get(),
        reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()), 0);
    // zint's warnings lie below ZINT_ERROR, so a symbol encoded with a warning is accepted.
    if (result >= ZINT_ERROR)
        throw std::invalid_argument(
            u"\"%1\" cannot be encoded: %2"_s.arg(data, QString::fromUtf8(symbol->errtxt))
                .toStdString());
    auto barcode = std::make_shared<BarcodeSymbol>();
    barcode->m_text = data;
    barcode->m_twoDimensional = symbology == BARCODE_QRCODE || symbology == BARCODE_DATAMATRIX
        || symbology == BARCODE_PDF417;
    // The vector belongs to the symbol and is freed with it, hence the copy of each rectangle.
    const zint_vector *vector = symbol->vector;
    barcode->m_size = QSizeF(vector->width, vector->height);
    for (const zint_vector_rect *rect = vector->rectangles; rect; rect = rect->next) {
        if (rect->colour == -1 || rect->colour == 7)
            barcode->m_modules.append(QRectF(rect->x, rect->y, rect->width, rect->height));
    }
    return barcode;
}

void BarcodeSymbol::paint(QPainter &painter, const QRectF &target) const
{
    if (m_size.isEmpty() || target.isEmpty())
        return;
    double sx = target.width() / m_size.width();
    double sy = target.height() / m_size.height();
    QPointF origin = target.topLeft();
    if (m_twoDimensional) {
        // The smaller scale keeps modules square: a 20 x 20 symbol in 100 x 60 gets scale 3, is 60
        // wide and starts 20 from the left.
        const double scale = qMin(sx, sy);
        sx = sy = scale;
        origin += QPointF((target.width() - m_size.width() * scale) / 2,
            (target.height() - m_size.height() * scale) / 2);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF &module : m_modules) {
        painter.drawRect(QRectF(origin.x() + module.x() * sx, origin.y() + module.y() * sy,
            module.width() * sx, module.height() * sy));
    }
    painter.restore();
}
