/*
 * Builds a dialog around its own copy of the report and shows one page at a time. Page changes go
 * through showPage, which limits the index, hands the page widget a pointer to m_report and lets
 * updateState refresh the label and buttons. Printing and saving as PDF both use m_printPages, not
 * the page on screen, so the caller sets that list before the window is run.
 */
#include "report/ui/ReportPreviewWindow.h"

#include "data/Prompt.h"
#include "report/ReportError.h"
#include "report/ui/ReportPageWidget.h"
#include "report/ui/ReportPrinting.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReportPreviewWindow::ReportPreviewWindow(PreparedReport report, Prompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_prompt(prompt)
{
    setObjectName(u"ReportPreviewWindow"_s);
    setWindowTitle(u"Önizleme"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QToolBar(this);
    layout->addWidget(toolBar);

    QAction *printAction = toolBar->addAction(u"Yazdır"_s, this, &ReportPreviewWindow::print);
    printAction->setObjectName(u"btnYazdir"_s);
    printAction->setShortcut(QKeySequence::Print);
    toolBar->addAction(u"PDF Kaydet"_s, this, &ReportPreviewWindow::saveAsPdf)
        ->setObjectName(u"btnPdf"_s);
    toolBar->addSeparator();
    m_first = toolBar->addAction(u"|<"_s, this, [this] { showPage(0); });
    m_prior = toolBar->addAction(u"<"_s, this, [this] { showPage(m_page - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(u"lblSayfa"_s);
    toolBar->addWidget(m_pageLabel);
    m_next = toolBar->addAction(u">"_s, this, [this] { showPage(m_page + 1); });
    m_last = toolBar->addAction(u">|"_s, this, [this] { showPage(m_report.pageCount() - 1); });
    m_prior->setShortcut(Qt::Key_PageUp);
    m_next->setShortcut(Qt::Key_PageDown);
    toolBar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(u"cbZoom"_s);
    for (int percent : {50, 75, 100, 150, 200, 300})
        m_zoomBox->addItem(u"%%1"_s.arg(percent), percent / 100.0);
    // Index 2 is 100 percent, which matches the page widget's initial zoom of 1.
    m_zoomBox->setCurrentIndex(2);
    // The activated signal comes from the user's choice only, so the setCurrentIndex call in
    // setZoom does not lead back here.
    connect(m_zoomBox, &QComboBox::activated, this,
        [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });
    toolBar->addWidget(m_zoomBox);
    toolBar->addSeparator();
    toolBar->addAction(u"Kapat"_s, this, &QDialog::accept)->setObjectName(u"btnKapat"_s);

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_pageWidget = new ReportPageWidget;
    m_scroll->setWidget(m_pageWidget);
    layout->addWidget(m_scroll);
    resize(900, 650);
    // Must come after the page widget, label, and navigation actions exist, because showPage and
    // updateState use them.
    showPage(0);
}

void ReportPreviewWindow::showPage(int index)
{
    // An empty report is handled apart because the upper bound below would be -1, under the lower
    // bound of 0.
    if (m_report.pageCount() == 0) {
        m_page = 0;
    } else {
        // The buttons and shortcuts pass unchecked neighbours; with 5 pages, index 5 becomes 4 and
        // -1 becomes 0.
        m_page = qBound(0, index, m_report.pageCount() - 1);
    }
    m_pageWidget->setPage(&m_report, m_page);
    updateState();
}

void ReportPreviewWindow::setZoom(double zoom)
{
    m_pageWidget->setZoom(zoom);
    // A zoom that is not in the list still applies to the page; the box then keeps its previous
    // entry.
    const int index = m_zoomBox->findData(zoom);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
}

void ReportPreviewWindow::updateState()
{
    const int count = m_report.pageCount();
    m_pageLabel->setText(count == 0 ? u"Sayfa yok"_s : u" %1 / %2 "_s.arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    // With no pages m_page is 0 and count is 0, so 1 < 0 fails and all four navigation actions are
    // disabled.
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
}

void ReportPreviewWindow::print()
{
    try {
        // The flag is only ever raised: cancelling a later print does not take back an earlier
        // success.
        if (ReportPrinting::print(
                m_report, m_printPages, m_report.showPrintDialog, this, m_pdfFolder))
            m_printed = true;
    } catch (const ReportError &error) {
        m_prompt.error(error.text());
    }
}

void ReportPreviewWindow::saveAsPdf()
{
    const auto file = m_prompt.chooseFile(u"PDF olarak kaydet"_s, u"PDF dosyası (*.pdf)"_s, true);
    if (!file)
        return;
    QString path = *file;
    // The ending is added when missing in either case, so "list" becomes "list.pdf" while
    // "list.PDF" stays.
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    try {
        m_report.writePdf(path, m_printPages);
    } catch (const ReportError &error) {
        m_prompt.error(error.text());
    }
}
