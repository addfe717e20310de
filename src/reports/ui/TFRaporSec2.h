#pragma once

#include "reports/RaporSecimi.h"

#include <QDialog>

#include <functional>

namespace Ui {
class TFRaporSec2;
}
class MainState;
class ReportOutput;

// "Raporlar": the templates of the report folder with the buttons the user's level allows.
class TFRaporSec2 : public QDialog
{
    Q_OBJECT

public:
    TFRaporSec2(MainState &state, ReportOutput &output, QWidget *parent = nullptr);
    ~TFRaporSec2() override;

    RaporSecimi &secim() { return m_secim; }
    // The list read again and the buttons set for the logged-in user's level.
    void hazirla();
    // hazirla(), then shown modally.
    void goster();

private:
    QString secili() const;
    void calistir(const std::function<void()> &action);

    Ui::TFRaporSec2 *ui;
    MainState &m_state;
    RaporSecimi m_secim;
};
