#pragma once

#include "finder/KartDetay.h"

#include <QWidget>
#include <memory>

namespace Ui {
class KartDetayPaneli;
}
class MainState;
class QPushButton;

// The finder's page "Kart-Bilet Detay": a holder's data and photo (KartDetay), the camera or an
// image file, and the hidden photo recompression tool.
class KartDetayPaneli : public QWidget
{
    Q_OBJECT

public:
    explicit KartDetayPaneli(QWidget *parent = nullptr);
    ~KartDetayPaneli() override;

    void kur(MainState &state);
    KartDetay &kartDetay() { return *m_detay; }
    // btnKartDetayClick for a guest row id; false when it could not be loaded.
    bool yukle(qint64 guestId);
    // The button of the ticket and card changes, enabled here when a guest is loaded.
    QPushButton *btnAdultChild() const;

    // Only for tests and the window: the picture on the page.
    void resimGoster();

signals:
    // "Vazgeç" or a saved guest: back to the card page. "Kapat": the finder closes.
    void bitti();
    void kaydedildi();
    void kapat();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kaydet();
    void vazgec();
    void fotografCek();
    void resimSec();
    void resimCikart();

    std::unique_ptr<Ui::KartDetayPaneli> m_ui;
    MainState *m_state = nullptr;
    std::unique_ptr<KartDetay> m_detay;
};
