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
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class BiletKartBaskisi;
class BiletKartKayitlari;
class BiletlemeSayfasi;
class FisIslemleri;
class ReportOutputWindows;
class SatisBelgesi;
class SatisEkrani;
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
class TSepetGrid;
class TSepetModel;
class TUrunTileControl;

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

    // Cards of the sale with the given template, into the preview with the print dialog.
    void KartYazdir(const QString &fr3Name);
    // The page list for sayi cards (each front followed by its back when the second page is
    // printed).
    QString KartSayfa(int sayi) const;

    // The sale's steps of showing the window, once the cashier is logged in: date limits,
    // drop-down widths, what the user's level shows, the sale tables and reference lists, the
    // origin and the currencies.
    void satisBaslat();

protected:
    void showEvent(QShowEvent *event) override;
    // Leaving the campaign code box runs the code check.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // The transfer run mode's window, modal; the program ends when it closes.
    void erpAktarimi();
    void applyAuthority();
    void tmrSaatTimer();
    void btnKapatClick();
    void btnInfoClick();

    void buildSatisSayfasi();
    void buildYazdirSayfasi();
    void buildOdemeSayfasi();
    // Shows the sale's state: tiles, basket, totals, payment fields and enabled states.
    void satisGoster();
    // The completion tells its progress: only the progress labels while it runs.
    void tamamlamaIlerlemesi();
    void ilerlemeEtiketleri();
    void referanslariGoster();
    // Runs a handler of the sale; an error ends it in the error box.
    void islem(const std::function<void()> &handler);
    void btnSatisClick(int tag);
    // A code check; one at a time, whatever takes the focus while it runs.
    void kodKontrolu(const std::function<void()> &handler);
    void odemeAlaniDegisti(QDoubleSpinBox *field);
    // The update handler of the receipt and invoice actions and the controls that follow them.
    void belgeEylemleriniGoster();
    // "Yazdır" with its drop-down menu.
    QToolButton *yazdirButonu(QWidget *page);
    void btnYeniClick();
    // A new or cleared sale: no ticket and card records, the completion's buttons open again.
    void kayitlariBosalt();
    // While a completion runs it lets the window handle events: nothing that starts another
    // one or changes the sale may be used then.
    void tamamlamaKilidi();
    // Runs a step that completes the sale with the controls locked from its start on: the
    // completion itself tells the window only after its first pause for repaints.
    void kilitliTamamla(const std::function<void()> &completion);
    // Wires a menu item to its window: disabled while the window does not exist; gated by the
    // authority level when it does.
    // The card panel's reader button, renewal and extension.
    void kartPaneliniBagla();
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
    bool m_kodKontrolEdiliyor = false;
    bool m_gosteriliyor = false;
    bool m_tamamlaniyor = false;
    // Sale page
    QGroupBox *m_rgUrunGrup;
    QButtonGroup *m_urunGrubu;
    TUrunTileControl *m_tiles;
    QDateEdit *m_dtTarih;
    QDateEdit *m_dtPicker;
    QButtonGroup *m_tsMisafir;
    QGroupBox *m_gbNesk;
    QComboBox *m_cbAcente;
    QCheckBox *m_cbKomisyonlu;
    QLineEdit *m_txtKampanya;
    QComboBox *m_cbKampanya;
    QComboBox *m_cbWebServis;
    QComboBox *m_cbBiletTipi;
    QSpinBox *m_seKampanyaMinKisi;
    QSpinBox *m_seKampanyaMaxKisi;
    QGroupBox *m_gbAdet;
    QSpinBox *m_sbAdet;
    QSpinBox *m_biletAdet;
    QCheckBox *m_cbPNR1;
    TSepetGrid *m_grid;
    QPushButton *m_lblTotal2;
    QAction *m_ABiletleme;
    QAction *m_ARehber;
    QWidget *m_pnlSatisSol;
    QWidget *m_pnlSatisOrta;
    QWidget *m_pnlSepet;
    // Ticketing page
    BiletlemeSayfasi *m_biletleme;
    QPushButton *m_btnOdemeAl;
    QPushButton *m_btnDisariyaAktar;
    QPushButton *m_lblTotal;
    QPushButton *m_btnSatis;
    // Payment page
    QToolButton *m_btnYazdir;
    QAction *m_miTasarla = nullptr;
    QPushButton *m_btnYeni;
    QPushButton *m_btnBiletOlustur;
    QAction *m_AFisKes;
    QAction *m_AFaturaKes;
    QPushButton *m_btnFisKes;
    QPushButton *m_btnFaturaKes;
    QPushButton *m_btnBilet;
    QPushButton *m_btnOdemeTemizle;
    QWidget *m_pnlOdemeAlanlari;
    QLabel *m_lblSatisComplete;
    QLabel *m_lblRecNo;
    QComboBox *m_cbDovizKodu;
    QDoubleSpinBox *m_txtCurrNakit;
    QDoubleSpinBox *m_txtNakit;
    QDoubleSpinBox *m_txtKKarti;
    QDoubleSpinBox *m_txtDiger;
    QLabel *m_lblParaUstu;
    QLineEdit *m_txtParaUstu;
    QLabel *m_lblParaUstuDoviz;
    QGroupBox *m_gbTaksit;
    QComboBox *m_cbTaksitSayisi;
    QLabel *m_lblToplam;
    QLabel *m_lblDovizToplam;
};
