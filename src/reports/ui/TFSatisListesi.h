#pragma once

#include "reports/SatisListesi.h"

#include <QDialog>

namespace Ui {
class TFSatisListesi;
}
class FilterHeader;
class MainState;

// "Admin Satışları Listesi": the administration channel's sales between two days with the
// filter row of the finder's grids, the active filter in a box under the grid (its button
// clears it) and the spreadsheet export.
class TFSatisListesi : public QDialog
{
    Q_OBJECT

public:
    explicit TFSatisListesi(MainState &state, QWidget *parent = nullptr);
    ~TFSatisListesi() override;

    SatisListesi &liste() { return m_liste; }
    FilterHeader *filterHeader() const;
    // "Filitrele" with the window's dates; errors are shown.
    void filitrele();
    void goster();

private:
    void suzgecDegisti();
    void excelAktar();

    Ui::TFSatisListesi *ui;
    MainState &m_state;
    SatisListesi m_liste;
};
