#pragma once

#include "closing/KasaDovizModel.h"
#include "closing/KasaKapama.h"
#include "closing/KasaSayimModel.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TFKasaKapama;
}
class MainState;
class QLineEdit;
class TFKasaSayimi;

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
    // "Kapat", Escape or the window's close: unsaved entries are asked about first.
    void reject() override;
    // The edit form of "Kasa Sayımı" (double-click or Enter on its grid, or "Düzenle").
    TFKasaSayimi &sayimFormu() { return *m_sayimFormu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ac(const QDate &tarih, int userId);
    void secimiGoster();
    bool birakilabilir();
    void tarihDegisti();
    void kullaniciDegisti();
    void goruntule();
    bool alanAl(QLineEdit *kutu);
    bool girisleriAl();
    void dovizEkle();
    void sayimiDuzenle();
    bool eylem(const std::function<bool()> &calistir);

    std::unique_ptr<Ui::TFKasaKapama> m_ui;
    MainState &m_state;
    KasaKapama m_kapama;
    KasaDovizModel m_dovizModel;
    KasaSayimModel m_sayimModel;
    TFKasaSayimi *m_sayimFormu = nullptr;
    QList<std::pair<QLineEdit *, KasaKapama::Tutar>> m_tutarKutulari;
    // The cashiers of the open closing's day, as the user list shows them.
    QList<KasaKapama::KullaniciSecenegi> m_kullanicilar;
    bool m_yukleniyor = false;
};
