#pragma once

#include "report/PreparedReport.h"
#include "report/ReportDesignModel.h"

#include <QDialog>

#include <functional>

class Prompt;
class QLabel;
class QScrollArea;
class QTabBar;
class QTableWidget;
class ReportDesignCanvas;

// The template designer: the pages of a template as tabs, the bands and views of the current
// page on a canvas, the selected object's properties in a list, buttons to add memo, picture,
// barcode, QR code and line views, to delete the selected view, to preview with the program's
// current data and to save into the template's own file.
class ReportDesignerWindow : public QDialog
{
    Q_OBJECT

public:
    // prepare runs the template with the data the program has now (for the preview); without
    // it the preview button is hidden.
    using Prepare = std::function<PreparedReport(const ReportTemplate &)>;

    ReportDesignerWindow(
        ReportTemplate report, Prompt &prompt, Prepare prepare = {}, QWidget *parent = nullptr);

    ReportDesignModel &model() { return m_model; }
    ReportDesignCanvas *canvas() const { return m_canvas; }
    QTableWidget *propertyTable() const { return m_properties; }

    void addObject(ReportDesignModel::NewObject kind);
    void deleteSelection();
    void preview();
    bool save();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillProperties();
    void propertyEdited(int row, int column);

    ReportDesignModel m_model;
    Prompt &m_prompt;
    Prepare m_prepare;
    QTabBar *m_pages;
    ReportDesignCanvas *m_canvas;
    QScrollArea *m_scroll;
    QTableWidget *m_properties;
    QLabel *m_status;
    bool m_filling = false;
};
