#pragma once

#include "app/StartUp.h"
#include "data/AuthorityGates.h"

#include <QMainWindow>
#include <functional>
#include <optional>

namespace Ui {
class TMainForm;
}
class MainState;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class TFDbBaglantiOlustur;
class TFGiris;
class TFKasaBilgi;

// The booth's main window: the frame of the sale screen, the status bar with version, user and
// clock, and the operations menu. It owns the program's other windows.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // Runs the start-up steps; check terminateRequested() before showing the window.
    explicit TMainForm(MainState &state, QWidget *parent = nullptr);
    ~TMainForm() override;

    bool terminateRequested() const { return m_terminate; }
    // Creates the program's other windows once, in their fixed order.
    void createWindows();

    TFGiris *FGiris() const { return m_giris; }
    QMenu *popIslem() const { return m_popIslem; }
    TFKasaBilgi *FKasaBilgi() const { return m_kasaBilgi; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void applyAuthority();
    void tmrSaatTimer();
    void btnKapatClick();
    void btnInfoClick();
    // Wires a menu item to its window: disabled while the window does not exist; gated by the
    // authority level when it does.
    void wireItem(QAction *action, std::optional<AuthorityGates::Gate> gate,
                  std::function<void()> open);

    Ui::TMainForm *ui;
    MainState &m_state;
    StartUp m_startUp;
    bool m_terminate = false;
    bool m_shown = false;
    QMenu *m_popIslem;
    QLabel *m_sbVersion;
    QLabel *m_sbUser;
    QLabel *m_sbClock;
    QTimer *m_tmrSaat;
    TFGiris *m_giris = nullptr;
    TFDbBaglantiOlustur *m_dbBaglantiOlustur = nullptr;
    TFKasaBilgi *m_kasaBilgi = nullptr;
};
