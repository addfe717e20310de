/*
 * Ties the sale, ticketing and payment pages, the menu windows and the start-up steps together
 * around one shared MainState. The constructor builds the pages and runs StartUp::FormCreate;
 * createWindows adds the dialogs and comes before the first show, which queues FormShow for the
 * login and the run mode. Many user actions pass through islem, which shows a NeskError and then
 * calls satisGoster to redraw the window from the state. During a completion kilitliTamamla locks
 * the controls, and tamamlamaKilidi applies that lock at each redraw.
 */
#include "app/ui/TMainForm.h"

#include "admin/ui/TFIslemler.h"
#include "app/AppVersion.h"
#include "app/MainState.h"
#include "app/ui/TFDbBaglantiOlustur.h"
#include "app/ui/TFGiris.h"
#include "closing/KasaRaporu.h"
#include "closing/ui/TFKasaKapama.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/Workstation.h"
#include "data/ui/OkumaDurumuEtiketi.h"
#include "erp/AktarimAyarlari.h"
#include "erp/NetsisAktarimi.h"
#include "erp/ui/TfOrvToNetsis.h"
#include "finder/KartUzatma.h"
#include "finder/YenidenYazdir.h"
#include "finder/ui/TFKartBul.h"
#include "fiscal/FisIslemleri.h"
#include "fiscal/SatisBelgesi.h"
#include "fiscal/ui/TFFatura.h"
#include "fiscal/ui/TFFisBas.h"
#include "fiscal/ui/TFKasaBilgi.h"
#include "kiosk/ui/TFKiosk.h"
#include "partners/YakalaCo.h"
#include "partners/ui/TFYakalaCo.h"
#include "report/ui/ReportOutputWindows.h"
#include "reports/ui/TFAnaliz.h"
#include "reports/ui/TFRaporSec2.h"
#include "reports/ui/TFSatisListesi.h"
#include "sale/SatisEkrani.h"
#include "sale/SatisKilidi.h"
#include "sale/SatisTamamlama.h"
#include "sale/TSepetModel.h"
#include "sale/ui/OdemeSayfasi.h"
#include "sale/ui/SatisSayfasi.h"
#include "sale/ui/SatisStili.h"
#include "sale/ui/TFBiletBilgi.h"
#include "sale/ui/TFOzellestir.h"
#include "tickets/BiletKartBaskisi.h"
#include "tickets/BiletKartKayitlari.h"
#include "tickets/KartNoAtama.h"
#include "tickets/ui/BiletlemeSayfasi.h"
#include "ui_TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QTime>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int clientWidth = 1024;
constexpr int clientHeight = 772;
} // namespace

TMainForm::TMainForm(MainState &state, QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TMainForm)
    , m_state(state)
    , m_startUp(state)
    , m_popIslem(new QMenu(this))
    , m_sbVersion(new QLabel(this))
    , m_sbUser(new QLabel(this))
    , m_sbClock(new QLabel(this))
    , m_tmrSaat(new QTimer(this))
    , m_satis(new SatisEkrani(state, this))
    , m_sepetModel(new TSepetModel(*m_satis, this))
    , m_kayitlar(std::make_unique<BiletKartKayitlari>(state, m_satis->odeme))
    , m_tamamlama(std::make_unique<SatisTamamlama>(state, *m_satis, *m_kayitlar))
    , m_raporCiktisi(
          std::make_unique<ReportOutputWindows>(state.prompt, state.PrintPdfFolder, this))
    , m_baski(std::make_unique<BiletKartBaskisi>(state, *m_kayitlar, *m_raporCiktisi))
    , m_kasaRaporu(std::make_unique<KasaRaporu>(state, *m_raporCiktisi))
{
    // Set here and not in a constructor, because the objects called are themselves built, directly
    // or indirectly, from m_satis.
    m_satis->CheckCardHolders = [this] { return m_kayitlar->CheckCardHolders(); };
    m_satis->sepet.yazdirilmamisVar = [this] { return m_baski->yazdirilmamisVar(); };
    m_tamamlama->ilerleme = [this] { tamamlamaIlerlemesi(); };
    ui->setupUi(this);
    // The person does not switch tabs: satisGoster picks the page from m_state.secim.sayfa.
    ui->pc->tabBar()->hide();
    ui->pc->setCurrentWidget(ui->shtSatis);
    sayfalariKur();
    connect(m_satis, &SatisEkrani::degisti, this, &TMainForm::satisGoster);

    m_popIslem->setObjectName(u"popIslem"_s);
    m_popIslem->addActions({ui->miGiderPusulasi, ui->miKasaKapat, ui->miKasaRaporu, ui->miAnalizler,
        ui->miAdminSatislari, ui->miRaporlar});
    m_popIslem->addSeparator();
    m_popIslem->addActions({ui->miKasaRaporuTasarla, ui->AYazarkasa, ui->miSms, ui->miKiosk,
        ui->miBiletTopluDegisiklik});
    ui->btnInfo->setMenu(m_popIslem);
    // Added to the window as well, so that their shortcuts work while the menu is closed.
    addActions(m_popIslem->actions());
    addActions({ui->AKampanyaAltKodlari, ui->AYakalaCo});

    // Disabled until createWindows() gives them their windows.
    for (QAction *item : {ui->miAnalizler, ui->miAdminSatislari, ui->miRaporlar, ui->miSms,
             ui->AKampanyaAltKodlari})
        item->setEnabled(false);
    ui->btnBul->setEnabled(false);

    m_sbVersion->setObjectName(u"sbPanel0"_s);
    m_sbUser->setObjectName(u"sbPanel1"_s);
    m_sbClock->setObjectName(u"sbPanel2"_s);
    ui->sb->addWidget(m_sbVersion, 1);
    ui->sb->addWidget(m_sbUser, 1);
    ui->sb->addPermanentWidget(new OkumaDurumuEtiketi(m_state.connections.read, this));
    ui->sb->addPermanentWidget(m_sbClock);
    m_tmrSaat->setObjectName(u"tmrSaat"_s);
    m_tmrSaat->setInterval(1000);
    connect(m_tmrSaat, &QTimer::timeout, this, &TMainForm::tmrSaatTimer);
    m_tmrSaat->start();
    // Fills the clock at once instead of after the first second.
    tmrSaatTimer();

    connect(ui->btnKapat, &QPushButton::clicked, this, &TMainForm::btnKapatClick);
    connect(ui->btnInfo, &QToolButton::clicked, this, &TMainForm::btnInfoClick);

    // A constructor cannot return a result, so it is kept for main, which asks terminateRequested
    // before it shows the window. The window flags below depend on FormTitleBar, which this call
    // reads.
    m_terminate = m_startUp.FormCreate() == StartUp::Outcome::Terminate;
    if (m_state.FormTitleBar)
        setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    else
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(clientWidth, clientHeight);
    // Centres the window, which needs the fixed size set above. On an available area of 1920 by
    // 1040 at the origin the centre is (959, 519) and that of the window (511, 385), so it moves
    // to (448, 134).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui->lblFirmaIsim->setText(m_startUp.firmaIsim());
    m_satisSayfasi->ayarlariGoster();
    satisGoster();
}

TMainForm::~TMainForm()
{
    // Destroying the controls moves the focus and fires their signals (a payment field's
    // editingFinished, for one); none of this window's handlers may run on it half destroyed.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // Both hold the receipt routines, which go with the members before the children do.
    delete m_fisBas;
    delete m_belge;
    // Its grid watches the finder's ticket list, which goes with the finder.
    delete m_kiosk;
    delete ui;
}

// main calls this between construction and the first show, and not at all when start-up ended. The
// order matters: the register window comes before m_fis, m_fis before m_belge, and the finder
// before the kiosk and the card actions, since the later ones are built from the earlier.
void TMainForm::createWindows()
{
    m_fatura = new TFFatura(m_state, this);
    m_giris = new TFGiris(m_state, this);
    m_kartBul = new TFKartBul(m_state, this);
    connect(ui->btnBul, &QPushButton::clicked, this,
        [this] { m_kartBul->ac(TFKartBul::KartBulSayfasi); });
    ui->btnBul->setEnabled(true);
    wireItem(ui->miGiderPusulasi, std::nullopt,
        [this] { m_kartBul->ac(TFKartBul::GiderPusulasiSayfasi); });
    wireItem(ui->miBiletTopluDegisiklik, AuthorityGates::Gate::FinderBulkChange,
        [this] { m_kartBul->ac(TFKartBul::TopluDegisiklikSayfasi); });
    m_ozellestir = new TFOzellestir(m_satis->ozellestir, this);
    m_biletBilgi = new TFBiletBilgi(m_satis->sepet, this);
    m_kasaBilgi = new TFKasaBilgi(m_state.yk, m_state.yazarKasaAyarlari(), m_state.prompt, this);
    m_fis = std::make_unique<FisIslemleri>(m_state, m_kasaBilgi->kasaBilgi());
    m_belge = new SatisBelgesi(m_state, m_satis->odeme, *m_fis, this);
    m_belge->faturaDialogu = [this] { return m_fatura->goster(); };
    m_odemeSayfasi->setBelge(m_belge);
    // Runs the completion under the lock and hands back whether the sale was stored. The local can
    // be captured by reference only because kilitliTamamla runs its argument before it returns; a
    // queued call would write to a dead variable.
    m_belge->CompleteSale = [this](bool fisBekler) {
        bool stored = false;
        kilitliTamamla([this, &stored, fisBekler] {
            stored = m_tamamlama->CompleteSale(
                fisBekler ? SatisTamamlama::Belge::Fis : SatisTamamlama::Belge::Yok);
        });
        return stored;
    };
    connect(m_belge, &SatisBelgesi::degisti, this, &TMainForm::satisGoster);
    m_satis->sepet.birakilabilir = [this] { return m_belge->birakilabilir(); };
    m_fisBas = new TFFisBas(m_state, *m_fis, this);
    m_raporSec2 = new TFRaporSec2(m_state, *m_raporCiktisi, this);
    m_kartBul->setFisBas([this](const QString &uid) {
        m_fisBas->ac(uid);
        return m_fisBas->exec() == QDialog::Accepted;
    });
    m_kartBul->setKartOkuyucu([this] { return m_state.ReadCard(); });
    m_dbBaglantiOlustur = new TFDbBaglantiOlustur(m_state.config, this);
    m_analiz = new TFAnaliz(m_state, this);
    m_kasaKapama = new TFKasaKapama(m_state, this);
    m_satisListesi = new TFSatisListesi(m_state, this);
    wireItem(ui->miKasaKapat, std::nullopt, [this] { m_kasaKapama->goster(); });
    wireItem(ui->miKasaRaporu, std::nullopt, [this] { m_kasaRaporu->Goster(); });
    wireItem(ui->miKasaRaporuTasarla, std::nullopt, [this] { m_kasaRaporu->Tasarla(); });
    m_islemler = new TFIslemler(m_state, this);
    wireItem(ui->miSms, AuthorityGates::Gate::Sms, [this] { m_islemler->smsAc(); });
    wireItem(ui->AKampanyaAltKodlari, AuthorityGates::Gate::KampanyaAltKodlari,
        [this] { m_islemler->kampanyaAc(); });
    m_kartBul->karaListeAc = [this](qint64 guestId) { return m_islemler->karaListeAc(guestId); };
    wireItem(ui->miRaporlar, AuthorityGates::Gate::Raporlar, [this] { m_raporSec2->goster(); });
    wireItem(ui->miAdminSatislari, AuthorityGates::Gate::AdminSatislari,
        [this] { m_satisListesi->goster(); });
    wireItem(ui->miAnalizler, AuthorityGates::Gate::Analizler, [this] { m_analiz->goster(); });
    m_satis->sepet.sebepDialogu = [this](int row) { m_biletBilgi->goster(row); };
    m_giris->setConnectionDialog([this] { m_dbBaglantiOlustur->exec(); });
    wireItem(ui->AYazarkasa, std::nullopt, [this] {
        m_kasaBilgi->show();
        m_kasaBilgi->raise();
    });
    // The partner settings come from the park database; without them the sale's partner
    // checks say so when a cashier asks for one.
    try {
        // If the constructor throws, m_yakalaCo is not assigned and setOrtak is skipped, but the
        // windows below are still made. The action's handler tests the pointer for this case.
        m_yakalaCo = new TFYakalaCo(m_state, this);
        m_satis->kod.setOrtak(&m_yakalaCo->yakalaCo());
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    m_kiosk = new TFKiosk(m_kartBul->kartBul().tBilet2, m_state.prompt, this);
    wireItem(ui->miKiosk, std::nullopt, [this] { m_kiosk->exec(); });
    connect(m_kiosk, &TFKiosk::yazdirIstendi, this, [this](const QList<qint64> &biletler) {
        islem([&] { m_kartBul->yenidenYazdir().kioskYazdir(biletler); });
    });
    kartPaneliniBagla();
    // "Yakala Co" shows the window; the action stays disabled as the window file has it.
    connect(ui->AYakalaCo, &QAction::triggered, this, [this] {
        if (m_yakalaCo)
            m_yakalaCo->exec();
    });
}

// Connects the card signals of the ticketing page to number assignment and renewal. Called from
// createWindows after the finder is made, because renewal works with it.
void TMainForm::kartPaneliniBagla()
{
    m_kartNoAtama = std::make_unique<KartNoAtama>(m_state, *m_kayitlar);
    connect(m_biletleme, &BiletlemeSayfasi::kartNoOku, this,
        [this](int row) { islem([this, row] { m_kartNoAtama->kartNoOku(row); }); });
    m_kartUzatma = std::make_unique<KartUzatma>(m_state, *m_kayitlar, m_kartBul->kartBul());
    // Renewal ends in the finder: its card list already holds the guest's earlier cards; the
    // card focused there when it closes gets the new card.
    m_kartUzatma->yeniKartOkutIstendi = [this] {
        m_kartBul->exec();
        m_kartBul->yeniKartOkut();
    };
    connect(m_biletleme, &BiletlemeSayfasi::kartYenileme, this, [this](int row, int tag) {
        // The page sends the operation as a plain number, so its tags have to match the values of
        // KartUzatma::Islem. If calistir throws a NeskError, no box is focused.
        islem([this, row, tag] {
            // The person goes on at the birth date, or types the missing national id.
            switch (m_kartUzatma->calistir(row, KartUzatma::Islem(tag))) {
            case KartUzatma::Sonuc::TCKimlikNoIste:
                m_biletleme->kartKutusunaOdaklan(row, u"txtVATNO"_s);
                break;
            case KartUzatma::Sonuc::Yapildi:
                m_biletleme->kartKutusunaOdaklan(row, u"deDOGUMTARIHI"_s);
                break;
            case KartUzatma::Sonuc::Degismedi:
                break;
            }
        });
    });
}

// Gives a menu item its window. The gate is checked at each click and not here, because the items
// are wired before the login. An empty function leaves the item disabled. A NeskError from the
// check or from the window is shown, so it does not leave the slot.
void TMainForm::wireItem(
    QAction *action, std::optional<AuthorityGates::Gate> gate, std::function<void()> open)
{
    action->setEnabled(bool(open));
    if (!open)
        return;
    connect(action, &QAction::triggered, this, [this, gate, open] {
        try {
            if (gate)
                m_state.gates.require(*gate, m_state.FAdminLevel);
            open();
        } catch (const NeskError &e) {
            m_state.prompt.error(e.text());
        }
    });
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    // Show events can come again, for example after a minimise; the flag keeps the login to the
    // first.
    m_shown = true;
    // After the frame has painted, so that the login opens over a visible window.
    QTimer::singleShot(0, this, &TMainForm::FormShow);
}

// Puts the event filter on dialogs that become direct children of this window, so that eventFilter
// learns when one is hidden.
void TMainForm::childEvent(QChildEvent *event)
{
    QMainWindow::childEvent(event);
    // Polished, a child is whole: its class can be told. Dialogs are polished before they show.
    if (event->type() == QEvent::ChildPolished)
        if (auto *dialog = qobject_cast<QDialog *>(event->child()))
            dialog->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // After the dialog's own handlers: one may open the next dialog at once.
    if (event->type() == QEvent::Hide && qobject_cast<QDialog *>(watched))
        QTimer::singleShot(0, this, &TMainForm::odagiAl);
    return QMainWindow::eventFilter(watched, event);
}

// Does nothing while another modal window is open, since raising this one would take the focus
// away from it.
void TMainForm::odagiAl()
{
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    raise();
    activateWindow();
}

// Runs once, from the event loop, after the first show. The order is fixed: AfterLogin uses the
// user name for folder and log, and satisBaslat uses the admin level for what it shows. A
// cancelled login or a Terminate ends the event loop before the sale starts.
void TMainForm::FormShow()
{
    // Covers the early returns too: the focus is taken back whichever way this function ends.
    const auto odakta = qScopeGuard([this] { odagiAl(); });
    m_sbVersion->setText(u"Nesk v"_s + AppVersion());
    const RunMode &mode = m_state.runMode;
    if (!(mode.KioskMode && mode.ErpTransferMode)) {
        if (m_giris->exec() != QDialog::Accepted) {
            QApplication::exit(0);
            return;
        }
        m_sbUser->setText(m_giris->findChild<QLineEdit *>(u"txtKullanici"_s)->text());
    }
    try {
        // Terminate ends the program, while a NeskError that gets out of AfterLogin is shown and
        // the sale still starts.
        if (m_startUp.AfterLogin() == StartUp::Outcome::Terminate) {
            QApplication::exit(0);
            return;
        }
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    satisBaslat();
    // Kiosk and transfer runs close this window when they are done, so a waiting sale is asked
    // about only in the ordinary mode.
    if (!mode.KioskMode && !mode.ErpTransferMode && m_belge)
        m_belge->bekleyenSatisiSor();
    if (m_kiosk)
        m_kiosk->basligaEkle(u" v"_s + AppVersion() + (mode.FNeskTest ? u" - TEST"_s : QString()));
    if (mode.KioskMode || mode.ErpTransferMode) {
        // In these modes the window only carries a dialog: the menu is switched off, exec waits
        // until the dialog is closed, and then the window closes. With both flags set the kiosk
        // runs first and the transfer after it.
        for (QAction *action : m_popIslem->actions())
            action->setEnabled(false);
        if (mode.KioskMode && m_kiosk)
            m_kiosk->exec();
        if (mode.ErpTransferMode)
            erpAktarimi();
        close();
    }
}

void TMainForm::erpAktarimi()
{
    // Lives on the stack: exec blocks until the window closes, and it is destroyed on return,
    // before its parent. When the settings cannot be read, the error is shown and the transfer
    // starts with the look-back it already has.
    TfOrvToNetsis pencere(m_state.connections.DB, m_state.connections.dbEnt, m_state.prompt, this);
    try {
        pencere.aktarim().setGeriyeBakis(AktarimAyarlari::oku(m_state.config).geriyeBakis);
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    pencere.aktarimModunuBaslat();
    pencere.exec();
}

// Shows or hides what depends on the admin level, so satisBaslat calls it after the login.
void TMainForm::applyAuthority()
{
    const bool design
        = m_state.gates.allows(AuthorityGates::Gate::DesignItemsVisible, m_state.FAdminLevel);
    ui->miKasaRaporuTasarla->setVisible(design);
    m_odemeSayfasi->tasarimGoster(design);
    // Hidden from everyone the list could not be opened at all; those it opens for see it.
    ui->miAdminSatislari->setVisible(
        m_state.gates.allows(AuthorityGates::Gate::AdminSatislari, m_state.FAdminLevel));
}

void TMainForm::tmrSaatTimer()
{
    m_sbClock->setText(QLocale().toString(QTime::currentTime(), u"HH:mm:ss"_s));
}

void TMainForm::btnKapatClick()
{
    // The document may refuse the closing, and then the question is not even asked. m_belge is
    // unset until createWindows has run.
    if (m_belge && !m_belge->kapanabilir())
        return;
    if (AskYesNo(m_state.prompt, u"Programdan Kapatılsın mı??"_s))
        QApplication::exit(0);
}

void TMainForm::btnInfoClick()
{
    m_state.prompt.message(u"System MAC-ADDRESS : "_s + GetMacAddress(u"\\\\localhost"_s));
}

// Builds the three pages into the layouts of the window file and connects their signals. It runs
// from the constructor, before the dialogs exist, so the handlers test m_ozellestir and
// m_biletBilgi when the signal comes; the payment page gets its document later through setBelge.
void TMainForm::sayfalariKur()
{
    m_satisSayfasi = new SatisSayfasi(m_state, *m_satis, m_sepetModel, ui->shtSatis);
    m_biletleme = new BiletlemeSayfasi(*m_kayitlar, m_state.prompt, ui->shtYazdir);
    m_odemeSayfasi
        = new OdemeSayfasi(m_state, *m_satis, *m_tamamlama, *m_kayitlar, *m_baski, ui->shtOdeme);
    ui->laySatisSayfasi->addWidget(m_satisSayfasi);
    connect(m_satisSayfasi, &SatisSayfasi::islemBitti, this, &TMainForm::satisGoster);
    connect(m_satisSayfasi, &SatisSayfasi::sayfaIstendi, this, &TMainForm::btnSatisClick);
    connect(m_satisSayfasi, &SatisSayfasi::sepetBosaldi, this, &TMainForm::kayitlariBosalt);
    connect(m_satisSayfasi, &SatisSayfasi::aciklamaIstendi, this, [this](int row) {
        if (m_ozellestir)
            m_ozellestir->goster(row);
    });
    connect(m_satisSayfasi, &SatisSayfasi::sebepIstendi, this, [this](int row) {
        if (m_biletBilgi)
            m_biletBilgi->goster(row);
    });
    addActions(m_satisSayfasi->kisayollar());

    ui->layBiletleme->addWidget(m_biletleme);
    m_kayitlar->degisti = [this] { m_biletleme->yenileSonra(); };
    connect(m_biletleme, &BiletlemeSayfasi::degisti, this, &TMainForm::satisGoster);
    for (QWidget *button : {ui->btnSatis, ui->btnDisariyaAktar, ui->btnOdemeAl})
        SatisStili::yazi(button, 16, true);
    SatisStili::toplamEtiketi(ui->lblTotal);
    // The numbers follow the page order in satisGoster: 0 sale, 1 ticketing, 2 payment.
    connect(ui->btnSatis, &QPushButton::clicked, this, [this] { btnSatisClick(0); });
    connect(ui->lblTotal, &QPushButton::clicked, this, [this] { btnSatisClick(0); });
    connect(ui->btnDisariyaAktar, &QPushButton::clicked, this,
        [this] { islem([this] { m_kayitlar->disariyaAktar(); }); });
    connect(ui->btnOdemeAl, &QPushButton::clicked, this, [this] { btnSatisClick(2); });

    ui->layOdemeSayfasi->addWidget(m_odemeSayfasi);
    connect(m_odemeSayfasi, &OdemeSayfasi::islemBitti, this, &TMainForm::satisGoster);
    connect(m_odemeSayfasi, &OdemeSayfasi::sayfaIstendi, this, &TMainForm::btnSatisClick);
    connect(m_odemeSayfasi, &OdemeSayfasi::yeniSatisIstendi, this, &TMainForm::btnYeniClick);
    connect(m_odemeSayfasi, &OdemeSayfasi::biletOlusturIstendi, this, [this] {
        // The nesting matters: when the completion throws, kilitliTamamla clears its flag while
        // unwinding, then islem shows the error and redraws with the controls free. The other way
        // round, the redraw would still find the lock on.
        islem([this] { kilitliTamamla([this] { m_tamamlama->btnBiletOlusturClick(); }); });
    });
    connect(m_odemeSayfasi, &OdemeSayfasi::menuIstendi, this,
        [this](const QPoint &pos) { m_popIslem->exec(pos); });
}

void TMainForm::btnYeniClick()
{
    islem([this] {
        // When the basket declines the new sale, records, completion and document all stay as they
        // are.
        if (!m_satis->sepet.yeniSatis())
            return;
        kayitlariBosalt();
        if (m_belge)
            m_belge->yeniSatis();
    });
}

// Records and completion state are reset together, for a new sale and also when the basket becomes
// empty.
void TMainForm::kayitlariBosalt()
{
    m_kayitlar->yeniSatis();
    m_tamamlama->yeniSatis();
}

// Locks the controls for the length of the completion. The guard clears the flag on an exception
// too, but nothing is redrawn here afterwards: the controls stay disabled until the next
// satisGoster, which the caller has to bring about.
void TMainForm::kilitliTamamla(const std::function<void()> &completion)
{
    m_tamamlaniyor = true;
    const auto kilidiAc = qScopeGuard([this] { m_tamamlaniyor = false; });
    satisGoster();
    completion();
}

// Has to come after the buttons are set in satisGoster. While free it leaves btnSatis and lblTotal
// as they are; while locked it turns both off whatever was decided before. The lock holds if
// kilitliTamamla is running or the completion itself reports that it works.
void TMainForm::tamamlamaKilidi()
{
    const bool serbest = !m_tamamlaniyor && !m_tamamlama->calisiyor();
    m_satisSayfasi->kilitle(serbest);
    m_odemeSayfasi->kilitle(serbest, SatisKilidi::kilitli(m_state));
    for (QWidget *widget :
        std::initializer_list<QWidget *> {m_biletleme, ui->btnDisariyaAktar, ui->btnOdemeAl})
        widget->setEnabled(serbest);
    if (serbest)
        return;
    ui->btnSatis->setEnabled(false);
    ui->lblTotal->setEnabled(false);
}

// The frame for user actions. The redraw also follows an error, because the handler may have
// changed part of the state before it threw. Exceptions other than NeskError pass through without
// a redraw.
void TMainForm::islem(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    satisGoster();
}

void TMainForm::btnSatisClick(int tag)
{
    islem([this, tag] {
        // Only page 1, the ticketing page, is told of its entry, and only when the change was
        // allowed.
        if (m_satis->btnSatisClick(tag) && tag == 1)
            m_kayitlar->sayfayaGirildi();
    });
}

// Starts the sale after the login. The pages and the authority are set up before
// m_satis->FormShow, and the reference lists are shown only after it. An error in FormShow is
// reported by islem and the rest still runs.
void TMainForm::satisBaslat()
{
    m_satisSayfasi->baslat(
        m_state.gates.allows(AuthorityGates::Gate::DesignItemsVisible, m_state.FAdminLevel));
    applyAuthority();
    islem([this] { m_satis->FormShow(); });
    m_satisSayfasi->referanslariGoster();
    m_odemeSayfasi->referanslariGoster();
    satisGoster();
}

void TMainForm::tamamlamaIlerlemesi()
{
    // While the completion runs nothing but its progress changes, and the controls were locked
    // before it started; the whole sale is shown again once it has ended.
    if (m_tamamlama->calisiyor())
        m_odemeSayfasi->ilerlemeEtiketleri();
    else
        satisGoster();
}

// Redraws the window from the state. The steps build on each other: pages first, then total and
// buttons, then the lock, which has the last word.
void TMainForm::satisGoster()
{
    // The payment page first: its document actions may empty the open-account amount.
    m_odemeSayfasi->goster();
    m_satisSayfasi->goster();
    ui->lblTotal->setText(m_state.odeme.lblTotal);
    if (m_belge) {
        // Document and completion must both agree before a button is enabled. Until createWindows
        // makes m_belge, this block leaves the buttons alone.
        ui->btnSatis->setEnabled(m_belge->btnSatisEnabled() && m_tamamlama->btnSatisEnabled);
        ui->lblTotal->setEnabled(m_belge->lblTotalEnabled() && m_tamamlama->lblTotalEnabled);
    }
    tamamlamaKilidi();
    QWidget *pages[] = {ui->shtSatis, ui->shtYazdir, ui->shtOdeme};
    // Keeps the index inside the array: -1 shows the sale page, 5 the payment page.
    ui->pc->setCurrentWidget(pages[std::clamp(m_state.secim.sayfa, 0, 2)]);
}
