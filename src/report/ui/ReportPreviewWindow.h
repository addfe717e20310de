#pragma once

#include "report/PreparedReport.h"

#include <QDialog>
#include <QList>

class Prompt;
class QComboBox;
class QLabel;
class QScrollArea;
class ReportPageWidget;

// The preview of a prepared report: page navigation, zoom, printing (with the print dialog
// when the report asks for it) and saving as PDF. The page list, when given, is what printing
// and the PDF use; the preview shows every page.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    ReportPreviewWindow(PreparedReport report, Prompt &prompt, QWidget *parent = nullptr);

    void setPrintPages(const QList<int> &pages) { m_printPages = pages; }
    // Printing writes PDF files into this folder instead of going to a printer.
    void setPdfFolder(const QString &folder) { m_pdfFolder = folder; }
    const PreparedReport &report() const { return m_report; }

    int currentPage() const { return m_page; }
    void showPage(int index);
    void setZoom(double zoom);

    void print();
    void saveAsPdf();
    // True once the pages went to the printer from this window.
    bool printed() const { return m_printed; }

private:
    void updateState();

    PreparedReport m_report;
    Prompt &m_prompt;
    QList<int> m_printPages;
    QString m_pdfFolder;
    int m_page = 0;
    bool m_printed = false;
    ReportPageWidget *m_pageWidget;
    QScrollArea *m_scroll;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QAction *m_first;
    QAction *m_prior;
    QAction *m_next;
    QAction *m_last;
};
