#pragma once

#include <QDialog>
#include <functional>

namespace Ui {
class TFGiris;
}
class MainState;

// The login window: e-mail and password of a portal user; the connection can be defined from
// here with the access code (Ctrl+Alt+C).
class TFGiris : public QDialog
{
    Q_OBJECT

public:
    TFGiris(MainState &state, QWidget *parent = nullptr);
    ~TFGiris() override;

    // How the connection dialog is shown once the access code matched.
    void setConnectionDialog(std::function<void()> show) { m_showConnectionDialog = std::move(show); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnGirisClick();

    Ui::TFGiris *ui;
    MainState &m_state;
    std::function<void()> m_showConnectionDialog;
};
