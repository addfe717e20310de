#pragma once

#include "app/StartUp.h"
#include "data/AuthorityGates.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TMainForm;
}
class MainState;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class BiletKartBaskisi;
class BiletKartKayitlari;
class BiletlemeSayfasi;
class FisIslemleri;
class OdemeSayfasi;
class ReportOutputWindows;
class SatisBelgesi;
class SatisEkrani;
class SatisSayfasi;
class SatisTamamlama;
class TFBiletBilgi;
class TFDbBaglantiOlustur;
class TFFatura;
class TFKasaKapama;
class TFAnaliz;
class TFRaporSec2;
class TFSatisListesi;
class KasaRaporu;
class TFFisBas;
class TFGiris;
class TFIslemler;
class TFKartBul;
class TFKiosk;
class KartNoAtama;
class KartUzatma;
class TFKasaBilgi;
class TFOzellestir;
class TFYakalaCo;
class TSepetModel;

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
    // The card and ticket finder.
    TFKartBul *FKartBul() const { return m_kartBul; }
    TFBiletBilgi *FBiletBilgi() const { return m_biletBilgi; }
    TFFatura *FFatura() const { return m_fatura; }
    TFKasaKapama *FKasaKapama() const { return m_kasaKapama; }
    TFRaporSec2 *FRaporSec2() const { return m_raporSec2; }
    TFSatisListesi *FSatisListesi() const { return m_satisListesi; }
    TFAnaliz *FAnaliz() const { return m_analiz; }
    TFOzellestir *FOzellestir() const { return m_ozellestir; }
    // The deal-site window; null when the partner settings could not be read.
    TFYakalaCo *FYakalaCo() const { return m_yakalaCo; }
    // The reprint dialog; the card and ticket finder opens it with ac(uid).
    TFFisBas *FFisBas() const { return m_fisBas; }
    // The operations window: blacklist, campaign codes, SMS.
    TFIslemler *FIslemler() const { return m_islemler; }
    SatisEkrani &satis() const { return *m_satis; }
    // The receipt and invoice actions of the payment page; exists once createWindows() ran,
    // with the reservation completion as its CompleteSale step.
    SatisBelgesi *belge() const { return m_belge; }
    BiletKartKayitlari &kayitlar() const { return *m_kayitlar; }
    SatisTamamlama &tamamlama() const { return *m_tamamlama; }
    BiletKartBaskisi &baski() const { return *m_baski; }

    // The sale's steps of showing the window, once the cashier is logged in: date limits,
    // drop-down widths, what the user's level shows, the sale tables and reference lists, the
    // origin and the currencies.
    void satisBaslat();

protected:
    void showEvent(QShowEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // The cashier's short-cuts work only in the active window: after the start-up and after
    // each of its dialogs closes the window takes the focus back, since a window manager may
    // leave it nowhere. Not while another dialog is up.
    void odagiAl();
    // The transfer run mode's window, modal; the program ends when it closes.
    void erpAktarimi();
    void applyAuthority();
    void tmrSaatTimer();
    void btnKapatClick();
    void btnInfoClick();

    // The sale, ticketing and payment pages in their tabs, wired to the sale.
    void sayfalariKur();
    // Shows the sale's state on every page and the page the sale is on.
    void satisGoster();
    // The completion tells its progress: only the progress labels while it runs.
    void tamamlamaIlerlemesi();
    // Runs a handler of the sale; an error ends it in the error box.
    void islem(const std::function<void()> &handler);
    void btnSatisClick(int tag);
    void btnYeniClick();
    // A new or cleared sale: no ticket and card records, the completion's buttons open again.
    void kayitlariBosalt();
    // While a completion runs it lets the window handle events: nothing that starts another
    // one or changes the sale may be used then.
    void tamamlamaKilidi();
    // Runs a step that completes the sale with the controls locked from its start on: the
    // completion itself tells the window only after its first pause for repaints.
    void kilitliTamamla(const std::function<void()> &completion);
    // The card panel's reader button, renewal and extension.
    void kartPaneliniBagla();
    // Wires a menu item to its window: disabled while the window does not exist; gated by the
    // authority level when it does.
    void wireItem(
        QAction *action, std::optional<AuthorityGates::Gate> gate, std::function<void()> open);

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
    TFKartBul *m_kartBul = nullptr;
    TFKiosk *m_kiosk = nullptr;
    std::unique_ptr<KartNoAtama> m_kartNoAtama;
    std::unique_ptr<KartUzatma> m_kartUzatma;
    TFFatura *m_fatura = nullptr;
    TFFisBas *m_fisBas = nullptr;
    std::unique_ptr<FisIslemleri> m_fis;
    SatisBelgesi *m_belge = nullptr;

    SatisEkrani *m_satis;
    TSepetModel *m_sepetModel;
    std::unique_ptr<BiletKartKayitlari> m_kayitlar;
    std::unique_ptr<SatisTamamlama> m_tamamlama;
    std::unique_ptr<ReportOutputWindows> m_raporCiktisi;
    std::unique_ptr<BiletKartBaskisi> m_baski;
    std::unique_ptr<KasaRaporu> m_kasaRaporu;
    TFKasaKapama *m_kasaKapama = nullptr;
    TFRaporSec2 *m_raporSec2 = nullptr;
    TFSatisListesi *m_satisListesi = nullptr;
    TFAnaliz *m_analiz = nullptr;
    TFBiletBilgi *m_biletBilgi = nullptr;
    TFOzellestir *m_ozellestir = nullptr;
    TFYakalaCo *m_yakalaCo = nullptr;
    TFIslemler *m_islemler = nullptr;
    bool m_tamamlaniyor = false;
    SatisSayfasi *m_satisSayfasi = nullptr;
    BiletlemeSayfasi *m_biletleme = nullptr;
    OdemeSayfasi *m_odemeSayfasi = nullptr;
};
