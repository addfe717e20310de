#pragma once

#include "finder/KartBul.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFKartBul;
}
class FilterGrid;
class KartBulEylemleri;
class GiderPusulasiPaneli;
class KartDetayPaneli;
class KuponPaneli;
class TahsilatPaneli;
class MainState;
class YenidenYazdir;
class QAction;
class QMenu;

// "Bilet & Kart Bul": the finder of sold cards and tickets. Its eight pages are laid out here;
// the lists, searches and grid filters of the first two are KartBul's. The actions on the
// focused row, the detail, collection, expense-slip, bulk-change and coupon pages come with
// their own logic classes and stay disabled or empty until then.
class TFKartBul : public QDialog
{
    Q_OBJECT

public:
    enum Sayfa {
        KartBulSayfasi = 0,
        BiletBulSayfasi = 1,
        KartDetaySayfasi = 2,
        TahsilatSayfasi = 3,
        BiletGuncelleSayfasi = 4,
        GiderPusulasiSayfasi = 5,
        TopluDegisiklikSayfasi = 6,
        KuponSayfasi = 7,
    };

    TFKartBul(MainState &state, QWidget *parent = nullptr);
    ~TFKartBul() override;

    KartBul &kartBul() { return m_kartBul; }
    FilterGrid *grid(KartBul::Liste liste) const;

    // Opens the lists and shows the window on the page, without waiting (ac() waits).
    void goster(Sayfa sayfa);
    // Shows the window modally on the page.
    int ac(Sayfa sayfa);

    // The sale screen's search for a guest's earlier cards.
    void GridFilterTCKNo(const QString &tcNo);
    // Puts one "PNR = …" item into the list's filter row and applies it.
    void PNRFiltrele(KartBul::Liste liste, const QString &pnr);

    // "Kara Liste" on the focused card: the main window's operations window on its blacklist
    // page for the card's guest; returns the dialog's result.
    std::function<int(qint64 guestId)> karaListeAc;
    // The card reader behind the card-read dialog's ellipsis button.
    void setKartOkuyucu(std::function<QString()> okuyucu);
    // The receipt dialog of an earlier sale for a guest's UID; true when it issued the receipt.
    void setFisBas(std::function<bool(const QString &uid)> fisBas);
    // "Yeni Kart Okut" on the focused card (the card reader's renewal calls it too).
    void yeniKartOkut();
    // "Adult Child Değiştir" for the guest row of the card the detail page was opened on.
    void AdultChildDegistir(qint64 guestId);
    // The reprint, also for the kiosk (YenidenYazdir::kioskYazdir).
    YenidenYazdir &yenidenYazdir();
    // "Kart Detay"/"Bilet Detay": loads the focused card's or ticket's guest into the detail
    // page and shows it; false when there is no focused row or it could not be loaded.
    bool btnKartDetayClick();
    // "Kupon Ödemesi" on the focused ticket.
    void kuponOdemesi();
    KartDetayPaneli *kartDetaySayfasi() const;
    TahsilatPaneli *tahsilatSayfasi() const;
    GiderPusulasiPaneli *giderPusulasiSayfasi() const;
    KuponPaneli *kuponSayfasi() const;

private:
    void FormShow();
    void kartAra();
    void biletAra();
    void filtreDegisti(KartBul::Liste liste);
    void islemlerim(KartBul::Liste liste);
    void menuleriKur();
    void sayfalariKur();
    // Runs a handler; an error that ends it is shown with its text.
    void islem(const std::function<void()> &handler);

    std::unique_ptr<Ui::TFKartBul> m_ui;
    MainState &m_state;
    KartBul m_kartBul;
    QMenu *m_pmKart;
    QMenu *m_pmBilet;
    std::unique_ptr<KartBulEylemleri> m_eylemler;
};
