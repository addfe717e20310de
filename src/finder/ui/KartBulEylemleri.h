#pragma once

#include "finder/BiletIade.h"
#include "finder/BiletTarihi.h"
#include "finder/EskiSatisFisi.h"
#include "finder/KartDegistirme.h"
#include "finder/PasifYapma.h"
#include "finder/TopluDegisiklik.h"
#include "finder/YenidenYazdir.h"
#include "finder/YetiskinCocuk.h"
#include "report/ui/ReportOutputWindows.h"

#include <QObject>
#include <functional>

namespace Ui {
class TFKartBul;
}
class MainState;
class QDialog;

// The finder's changes on the card and ticket pages and the bulk page, wired to their buttons:
// enabling, the print menus and check boxes, the dialogs. Each change is its own logic class.
class KartBulEylemleri : public QObject
{
    Q_OBJECT

public:
    KartBulEylemleri(MainState &state, KartBul &bul, Ui::TFKartBul &ui, QDialog &window);
    ~KartBulEylemleri() override;

    void setKartOkuyucu(std::function<QString()> okuyucu) { m_kartOkuyucu = std::move(okuyucu); }

    // Actions enabled exactly when the shown page's grid has a focused row.
    void eylemleriGuncelle();
    // The window opens: the bulk page's lists and validity.
    void FormShow();

    void yeniKartOkut();
    void iadeEt(KartBul::Liste liste);
    void AdultChildDegistir(qint64 guestId);

    BiletTarihi tarih;
    KartDegistirme kartDegistirme;
    PasifYapma pasif;
    BiletIade iade;
    YetiskinCocuk yetiskinCocuk;
    EskiSatisFisi fis;
    TopluDegisiklik toplu;
    ReportOutputWindows rapor;
    YenidenYazdir yenidenYazdir;

private:
    void yazdir(KartBul::Liste liste, bool tasarla, YenidenYazdir::KartSablonu sablon);
    void fisKes(KartBul::Liste liste);
    TopluDegisiklik::Filtre topluFiltre() const;
    // Runs a handler; an error that ends it is shown with its text.
    void islem(const std::function<void()> &handler);
    void odakla(KartBul::Liste liste);

    MainState &m_state;
    KartBul &m_bul;
    Ui::TFKartBul &m_ui;
    QDialog &m_window;
    std::function<QString()> m_kartOkuyucu;
};
