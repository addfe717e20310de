#pragma once

#include "reports/Analiz.h"

#include <QDialog>

#include <functional>

namespace Ui {
class TFAnaliz;
}
class IlerlemePenceresi;
class MainState;
class PivotAlanlari;
class PivotTabloModeli;
class QPrinter;

// "Analizler": the pivot analysis with its date kind, days, field areas and buttons. Opens
// maximised.
class TFAnaliz : public QDialog
{
    Q_OBJECT

public:
    explicit TFAnaliz(MainState &state, QWidget *parent = nullptr);
    ~TFAnaliz() override;

    Analiz &analiz() { return m_analiz; }
    PivotAlanlari *alanlar() const { return m_alanlar; }
    PivotTabloModeli *tablo() const { return m_tablo; }

    // "Raporla" with the window's choices; errors are shown. A long read shows how long it
    // has been going, and "İptal" stops it with the pivot as it was.
    void raporla();
    // "Ekran -> Excel", with the rows written shown and "İptal", which leaves no file.
    void excel();
    // The pivot and the field areas shown again from the analysis.
    void yenile();
    void goster();
    // Paints the pivot, every row expanded, on the printer (the preview asks for it).
    void yazdir(QPrinter &printer);

private:
    void calistir(const std::function<void()> &action);
    static Analiz::OkumaIlerlemesi okumaIlerlemesi(IlerlemePenceresi &pencere);
    void yerlesimDegisti(const PivotYerlesimi &yerlesim);
    void onizle();

    Ui::TFAnaliz *ui;
    MainState &m_state;
    Analiz m_analiz;
    PivotAlanlari *m_alanlar;
    PivotTabloModeli *m_tablo;
};
