/*
 * Puts the design canvas, a property table and page tabs around one shared model and carries out
 * the commands of the tool bar. Edits go to the model first; then the canvas and the table are
 * read from it again, so neither keeps a state of its own. The canvas reports selection and
 * geometry changes by signal, and table edits come back through propertyEdited(). Template errors
 * raised by a command are shown through the prompt and leave the window open.
 */
#include "report/ui/ReportDesignerWindow.h"

#include "data/Prompt.h"
#include "report/ReportError.h"
#include "report/ReportSchema.h"
#include "report/ui/ReportDesignCanvas.h"
#include "report/ui/ReportPreviewWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The report and the prepare function are moved in, while the prompt is only referenced and must
// outlive the window. The canvas works on m_model directly.
ReportDesignerWindow::ReportDesignerWindow(
    ReportTemplate report, Prompt &prompt, Prepare prepare, QWidget *parent)
    : QDialog(parent)
    , m_model(std::move(report))
    , m_prompt(prompt)
    , m_prepare(std::move(prepare))
{
    setObjectName(u"ReportDesignerWindow"_s);
    setWindowTitle(u"Rapor Tasarımı - %1"_s.arg(QFileInfo(m_model.report().fileName()).fileName()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *toolBar = new QToolBar(this);
    layout->addWidget(toolBar);
    toolBar->addAction(u"Kaydet"_s, this, &ReportDesignerWindow::save)
        ->setObjectName(u"btnKaydet"_s);
    QAction *previewAction = toolBar->addAction(u"Önizle"_s, this, &ReportDesignerWindow::preview);
    previewAction->setObjectName(u"btnOnizle"_s);
    // Without a prepare function there is nothing to preview, so the action is hidden.
    previewAction->setVisible(bool(m_prepare));
    toolBar->addSeparator();
    using NO = ReportDesignModel::NewObject;
    const std::pair<const char16_t *, NO> additions[]
        = {{u"Metin Ekle", NO::Memo}, {u"Resim Ekle", NO::Picture}, {u"Barkod Ekle", NO::Barcode},
            {u"QR Kod Ekle", NO::QrCode}, {u"Çizgi Ekle", NO::Line}};
    for (const auto &[caption, kind] : additions) {
        // A plain copy for the lambda, since structured bindings cannot be captured before C++20.
        const NO newKind = kind;
        toolBar->addAction(
            QString::fromUtf16(caption), this, [this, newKind] { addObject(newKind); });
    }
    QAction *deleteAction
        = toolBar->addAction(u"Sil"_s, this, &ReportDesignerWindow::deleteSelection);
    deleteAction->setObjectName(u"btnSil"_s);
    deleteAction->setShortcut(QKeySequence::Delete);
    toolBar->addSeparator();
    toolBar->addAction(u"Kapat"_s, this, &QWidget::close)->setObjectName(u"btnKapat"_s);

    m_pages = new QTabBar(this);
    m_pages->setObjectName(u"tabSayfalar"_s);
    // Filled before currentChanged is connected: the first tab becomes current at once, and the
    // handler would use the canvas and table before they exist.
    for (const ReportNode *page : m_model.report().reportPages())
        m_pages->addTab(page->name());
    layout->addWidget(m_pages);

    auto *splitter = new QSplitter(this);
    m_scroll = new QScrollArea(splitter);
    m_canvas = new ReportDesignCanvas(m_model, m_prompt);
    // The scroll area takes ownership of the canvas, which was created without a parent.
    m_scroll->setWidget(m_canvas);
    m_properties = new QTableWidget(0, 2, splitter);
    m_properties->setObjectName(u"gridOzellikler"_s);
    m_properties->setHorizontalHeaderLabels({u"Özellik"_s, u"Değer"_s});
    m_properties->horizontalHeader()->setStretchLastSection(true);
    m_properties->verticalHeader()->hide();
    splitter->addWidget(m_scroll);
    splitter->addWidget(m_properties);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({820, 380});
    layout->addWidget(splitter, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(u"lblDurum"_s);
    m_status->setWordWrap(true);
    if (!m_model.report().unsupported().isEmpty())
        m_status->setText(u"Desteklenmeyen (korunur, etkisizdir): "_s
            + m_model.report().unsupported().join(u"; "_s));
    layout->addWidget(m_status);

    // The model must switch page first, because the canvas size and the property list are both
    // read from its current page.
    connect(m_pages, &QTabBar::currentChanged, this, [this](int index) {
        m_model.setCurrentPage(index);
        m_canvas->refresh();
        fillProperties();
    });
    connect(m_canvas, &ReportDesignCanvas::selectionChanged, this,
        &ReportDesignerWindow::fillProperties);
    connect(m_canvas, &ReportDesignCanvas::templateChanged, this,
        &ReportDesignerWindow::fillProperties);
    connect(m_properties, &QTableWidget::cellChanged, this, &ReportDesignerWindow::propertyEdited);
    resize(1200, 700);
    fillProperties();
}

void ReportDesignerWindow::fillProperties()
{
    // Setting items emits cellChanged, which would come back as user edits; the flag makes
    // propertyEdited() ignore them.
    m_filling = true;
    const auto properties = m_model.properties();
    m_properties->setRowCount(int(properties.size()));
    for (int row = 0; row < properties.size(); ++row) {
        auto *name = new QTableWidgetItem(properties.at(row).first);
        // Leaves out the editable flag, so only the value column can be changed.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_properties->setItem(row, 0, name);
        m_properties->setItem(row, 1, new QTableWidgetItem(properties.at(row).second));
    }
    m_filling = false;
    m_canvas->update();
}

// The attribute name is read from the first column of the same row. The table is filled again even
// after an error, so that it shows what the model holds and not the rejected text.
void ReportDesignerWindow::propertyEdited(int row, int column)
{
    if (m_filling || column != 1)
        return;
    const QString attribute = m_properties->item(row, 0)->text();
    const QString value = m_properties->item(row, 1)->text();
    try {
        m_model.setProperty(attribute, value);
        // A full refresh, since an edited height or paper width changes the size of the canvas.
        m_canvas->refresh();
    } catch (const ReportError &error) {
        m_prompt.error(error.text());
    }
    fillProperties();
}

// The new object goes into the band of the selected view, into the selected band itself, or, with
// nothing selected, into the first band of the page. A page without bands gets nothing.
void ReportDesignerWindow::addObject(ReportDesignModel::NewObject kind)
{
    QString band;
    if (const ReportNode *selected = m_model.selectedNode()) {
        // No owning band means that the selection is itself a band.
        const ReportNode *owner = m_model.bandOf(selected->name());
        band = owner ? owner->name() : selected->name();
    } else if (!m_model.bands().isEmpty()) {
        band = m_model.bands().first()->name();
    }
    if (band.isEmpty())
        return;
    try {
        // Places the object 8 pixels in from the band's left and top edges.
        m_model.addObject(kind, band, QPointF(8, 8));
    } catch (const ReportError &error) {
        m_prompt.error(error.text());
    }
    m_canvas->refresh();
    fillProperties();
}

// Refreshes after a failure too, so that canvas and table match the model in either case.
void ReportDesignerWindow::deleteSelection()
{
    try {
        m_model.deleteSelection();
    } catch (const ReportError &error) {
        m_prompt.error(error.text());
    }
    m_canvas->refresh();
    fillProperties();
}

void ReportDesignerWindow::preview()
{
    if (!m_prepare)
        return;
    try {
        // Works on the model's report as it stands, unsaved edits included. If preparing throws,
        // no preview window is created and the message is shown instead.
        ReportPreviewWindow window(m_prepare(m_model.report()), m_prompt, this);
        window.exec();
    } catch (const NeskError &error) {
        m_prompt.error(error.text());
    }
}

// The result tells closeEvent() whether the edits reached the file; the tool bar action ignores
// it.
bool ReportDesignerWindow::save()
{
    try {
        m_model.save();
        return true;
    } catch (const ReportError &error) {
        m_prompt.error(error.text());
        return false;
    }
}

void ReportDesignerWindow::closeEvent(QCloseEvent *event)
{
    // The order of the tests matters: an unmodified template closes without a question, and
    // answering no closes without saving. Only a save that was wanted and failed keeps the window
    // open, so the edits are not lost.
    if (m_model.isModified() && m_prompt.question(u"Değişiklikler kaydedilsin mi?"_s) && !save()) {
        event->ignore();
        return;
    }
    event->accept();
}
