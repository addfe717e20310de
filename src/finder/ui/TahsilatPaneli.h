#pragma once

#include "finder/Tahsilat.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TahsilatPaneli;
}
class MainState;

// The finder's page "Tahsilat Detay": shows Tahsilat's sale and passes the entries back.
class TahsilatPaneli : public QWidget
{
    Q_OBJECT

public:
    explicit TahsilatPaneli(QWidget *parent = nullptr);
    ~TahsilatPaneli() override;

    void kur(MainState &state);
    // Opening the finder: the page is open to authority levels above 2 only.
    void FormShow();
    Tahsilat &tahsilat() { return *m_tahsilat; }

private:
    void bul();
    void kaydet();
    void goster();
    void farkiGoster();
    void islem(const std::function<void()> &handler);

    std::unique_ptr<Ui::TahsilatPaneli> m_ui;
    MainState *m_state = nullptr;
    std::unique_ptr<Tahsilat> m_tahsilat;
};
