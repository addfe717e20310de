// 100 tickets with their QR codes written to a PDF through the report engine (template, data
// source, expressions, display formats, band layout) against the same texts and barcodes drawn
// straight with QPainter: the engine's overhead over plain drawing.
#include "report/ReportEngine.h"
#include "report/BarcodeSymbol.h"
#include "report/PreparedReport.h"
#include "report/ReportFormat.h"
#include "report/ReportTable.h"
#include "report/ReportTemplate.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <zint.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Tickets = 100;

// The column order matters: DirectTicketsToPdf reads the fields by index, from 0 for URUNADI to 10
// for GUID, while the engine gets the whole table as its data source.
ReportTable tickets()
{
    ReportTable table({u"URUNADI"_s, u"KISITIPACIKLAMA"_s, u"MISAFIRTIPACIKLAMA"_s, u"BILETTIPI"_s,
        u"AD"_s, u"SOYAD"_s, u"GECERLILIK"_s, u"ISLEMONYAKODU"_s, u"SIRANO"_s, u"GORUNEN_FIYAT"_s,
        u"GUID"_s});
    for (int i = 0; i < Tickets; ++i) {
        // Row values vary with i: for i = 7 the surname is No 7, the sequence 8/100, the price
        // 37.0 and the last four digits of the GUID 0007.
        table.appendRow({u"Günlük Giriş Bileti"_s, u"Yetişkin"_s, u"Yerli"_s, u"Tam"_s,
            u"Misafir"_s, u"No %1"_s.arg(i), QDate(2026, 12, 31), u"K7Q2ZX"_s,
            u"%1/%2"_s.arg(i + 1).arg(Tickets), 30.0 + i,
            u"3f2504e0-4f89-11d3-9a0c-0305e82c%1"_s.arg(i, 4, 10, QChar(u'0'))});
    }
    return table;
}

// Text needs the font database, which only a QGuiApplication provides.
bool canDrawText(benchmark::State &state)
{
    // The cast gives null for a plain QCoreApplication and also when no application exists.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    // This only marks the run as failed; the caller still has to return before its loop.
    state.SkipWithError("drawing text needs a QGuiApplication in the benchmark's main()");
    return false;
}

QString templatePath()
{
    return QStringLiteral(NESK_SOURCE_DIR "/templates/NeskFr3/Bilet.Fr3");
}

void EngineTicketsToPdf(benchmark::State &state)
{
    if (!canDrawText(state))
        return;
    // Table and template are loaded once, outside the loop. The engine is given the table's
    // address, so the table has to outlive it.
    const ReportTable rows = tickets();
    const ReportTemplate report = ReportTemplate::load(templatePath());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"engine.pdf"_s);
    for (auto _ : state) {
        // A new engine for each pass, so setup, preparation and PDF writing are all measured.
        ReportEngine engine(report);
        engine.setDataSource(u"frBilet"_s, &rows);
        const PreparedReport prepared = engine.prepare();
        prepared.writePdf(path);
        benchmark::DoNotOptimize(prepared.pageCount());
    }
    // Both benchmarks count 100 tickets per pass, which makes their items per second comparable.
    state.SetItemsProcessed(state.iterations() * Tickets);
}

// The ticket's texts at the template's places and sizes, drawn by hand.
void DirectTicketsToPdf(benchmark::State &state)
{
    if (!canDrawText(state))
        return;
    const ReportTable rows = tickets();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"direct.pdf"_s);
    const QLocale locale;
    struct Text
    {
        QRectF rect;
        int pixels;
        bool bold;
        Qt::Alignment alignment;
    };
    // Positions are in units of 1/96 inch. Entry i belongs to texts[i] below, so both arrays and
    // the loop bound of 9 must change together.
    const Text places[] = {{{11.34, 7.56, 355, 28}, 20, true, Qt::AlignLeft},
        {{11.34, 37.8, 355, 22}, 15, true, Qt::AlignLeft},
        {{11.34, 60.47, 355, 20}, 13, false, Qt::AlignLeft},
        {{11.34, 81.26, 355, 20}, 13, false, Qt::AlignLeft},
        {{11.34, 102.05, 230, 20}, 14, true, Qt::AlignLeft},
        {{11.34, 124.72, 230, 26}, 20, true, Qt::AlignLeft},
        {{11.34, 154.96, 200, 18}, 12, false, Qt::AlignLeft},
        {{215.43, 139.84, 150, 30}, 22, true, Qt::AlignRight},
        {{377.95, 149.29, 147.4, 30}, 8, false, Qt::AlignHCenter}};
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(600);
        // Landscape turns the 51 by 140 mm page to 140 mm wide, about 529 units, which holds the
        // rightmost text box ending at 525.35. The exact match keeps Qt from substituting a
        // similar standard size.
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(51, 140), QPageSize::Millimeter, {}, QPageSize::ExactMatch),
            QPageLayout::Landscape, {}));
        // Declared after the writer, so it is destroyed first and ends the document while the
        // writer still exists.
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        // At 600 dpi the factor is 6.25.
        const double scale = writer.logicalDpiX() / 96.0;
        for (int row = 0; row < Tickets; ++row) {
            // The painter begins on a first page, so a new one is needed only between tickets.
            if (row > 0)
                writer.newPage();
            // Without the matching restore the scale would multiply from ticket to ticket, and the
            // dashed pen would stay set.
            painter.save();
            painter.scale(scale, scale);
            auto value = [&](int field) { return rows.value(row, field); };
            const QString texts[] = {value(0).toString(),
                value(1).toString() + u" - "_s + value(2).toString(), value(3).toString(),
                u"Ad Soyad: "_s + value(4).toString() + u' ' + value(5).toString(),
                u"Geçerlilik: "_s + value(6).toDate().toString(u"dd.MM.yyyy"_s),
                u"PNR: "_s + value(7).toString(), u"Sıra No: "_s + value(8).toString(),
                locale.toString(value(9).toDouble(), 'f', 2) + u" TL"_s, value(10).toString()};
            for (int i = 0; i < 9; ++i) {
                QFont font(u"Arial"_s);
                font.setBold(places[i].bold);
                // The painter's scale enlarges the font too, so the size is first reduced by the
                // writer's resolution: 20 pixels become 2.4 points, which are 20 dots at 600 dpi
                // and 125 after scaling, or 15 points on paper.
                font.setPointSizeF(places[i].pixels * 72.0 / writer.logicalDpiY());
                painter.setFont(font);
                painter.drawText(places[i].rect.adjusted(2, 1, -2, -1),
                    places[i].alignment | Qt::AlignVCenter, texts[i]);
            }
            painter.setPen(QPen(Qt::black, 0.5, Qt::DashLine));
            painter.drawLine(QPointF(374.17, 11.34), QPointF(374.17, 181.42));
            // Encodes the same GUID that the last text prints just below the symbol.
            BarcodeSymbol::encode(BARCODE_QRCODE, texts[8])
                ->paint(painter, QRectF(385.51, 15.12, 132.28, 132.28));
            painter.restore();
        }
    }
    state.SetItemsProcessed(state.iterations() * Tickets);
}

} // namespace

BENCHMARK(EngineTicketsToPdf)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(DirectTicketsToPdf)->Unit(benchmark::kMillisecond)->MinTime(2);
