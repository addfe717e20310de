#pragma once

#include "finder/GiderPusulasi.h"

#include <QWidget>
#include <memory>

namespace Ui {
class GiderPusulasiPaneli;
}
class MainState;
class QStandardItemModel;

// The finder's page "Gider Pusulası": today's slips of the user and the entry of a new one
// (GiderPusulasi).
class GiderPusulasiPaneli : public QWidget
{
    Q_OBJECT

public:
    explicit GiderPusulasiPaneli(QWidget *parent = nullptr);
    ~GiderPusulasiPaneli() override;

    void kur(MainState &state);
    // Opening the finder and showing the page: the caption names the user, the list reopens.
    void FormShow();
    void sayfaGosterildi();
    GiderPusulasi &giderPusulasi() { return *m_gider; }

signals:
    // "Kapa&t": the finder closes.
    void kapat();

private:
    void yeniKayit();
    void kaydet();
    void kesintiyiGoster();
    void listeyiGoster();

    std::unique_ptr<Ui::GiderPusulasiPaneli> m_ui;
    MainState *m_state = nullptr;
    std::unique_ptr<GiderPusulasi> m_gider;
    QStandardItemModel *m_model;
};
