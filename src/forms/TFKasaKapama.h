#pragma once

#include "closing/KasaDovizModel.h"
#include "closing/KasaKapama.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TFKasaKapama;
}
class MainState;
class QLineEdit;

// "Kasa Kapatma": the closing of the chosen cashier and day with its counts, amounts, totals
// and the drawer per currency. The date and user group is enabled only above level 9.
class TFKasaKapama : public QDialog
{
    Q_OBJECT

public:
    explicit TFKasaKapama(MainState &state, QWidget *parent = nullptr);
    ~TFKasaKapama() override;

    KasaKapama &kapama() { return m_kapama; }
    // Today, the logged-in user, the group enabled by the level; then the closing opened.
    void hazirla();
    // hazirla(), then shown modally.
    void goster();
    // "Hesapla": the entries taken, then the logic's calculation. False when an entry was
    // refused or the save met another booth's.
    bool hesapla();

private:
    void kullanicilariYukle();
    void kullaniciSecildi();
    void goruntule();
    bool alanAl(QLineEdit *kutu);
    void dovizEkle();

    std::unique_ptr<Ui::TFKasaKapama> m_ui;
    MainState &m_state;
    KasaKapama m_kapama;
    KasaDovizModel m_dovizModel;
    QList<QLineEdit *> m_sayimKutulari;
    QList<std::pair<QLineEdit *, KasaKapama::Tutar>> m_tutarKutulari;
    bool m_yukleniyor = false;
};
