/*
 * Runs the point of sale's main window: product and guest choice, ticket and card entry, and
 * payment, on three pages. Controls send what the cashier does to the sale logic, mostly through
 * islem(), which reports errors and then calls satisGoster(); that method writes the whole state
 * held in MainState back to the controls. The constructor builds pages and start-up state,
 * createWindows() adds the dialogs and joins them to the menu, and the first showing runs the
 * login and opens the sale. While a sale is being completed a lock keeps the controls disabled.
 */
#include "forms/TMainForm.h"

#include "app/AppVersion.h"
#include "app/MainState.h"
#include "closing/KasaRaporu.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/Workstation.h"
#include "erp/AktarimAyarlari.h"
#include "erp/NetsisAktarimi.h"
#include "finder/YenidenYazdir.h"
#include "fiscal/FisIslemleri.h"
#include "fiscal/SatisBelgesi.h"
#include "forms/BiletlemeSayfasi.h"
#include "forms/ReportOutputWindows.h"
#include "forms/TFAnaliz.h"
#include "forms/TFBiletBilgi.h"
#include "forms/TFDbBaglantiOlustur.h"
#include "forms/TFFatura.h"
#include "forms/TFFisBas.h"
#include "forms/TFGiris.h"
#include "forms/TFIslemler.h"
#include "forms/TFKartBul.h"
#include "forms/TFKasaBilgi.h"
#include "forms/TFKasaKapama.h"
#include "forms/TFKiosk.h"
#include "forms/TFOzellestir.h"
#include "forms/TFRaporSec2.h"
#include "forms/TFSatisListesi.h"
#include "forms/TFYakalaCo.h"
#include "forms/TSepetGrid.h"
#include "forms/TUrunTile.h"
#include "forms/TUrunTileControl.h"
#include "forms/TfOrvToNetsis.h"
#include "partners/YakalaCo.h"
#include "sale/SatisEkrani.h"
#include "sale/SatisFormat.h"
#include "sale/SatisKilidi.h"
#include "sale/SatisTamamlama.h"
#include "sale/TSepetModel.h"
#include "tickets/BiletKartBaskisi.h"
#include "tickets/BiletKartKayitlari.h"
#include "tickets/KartNoAtama.h"
#include "tickets/KartUzatma.h"
#include "ui_TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QTabBar>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int clientWidth = 1024;
constexpr int clientHeight = 772;
} // namespace

// Builds the window and its pages but none of the dialogs. Those come with createWindows(), so
// handlers that may run earlier test m_belge, m_ozellestir, m_biletBilgi and m_kiosk before using
// them.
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
    // These callbacks let the sale logic ask about records, printing and focus without knowing the
    // window. They run only after the constructor, so the campaign controls they name may be built
    // further down.
    m_satis->CheckCardHolders = [this] { return m_kayitlar->CheckCardHolders(); };
    m_satis->sepet.yazdirilmamisVar = [this] { return m_baski->yazdirilmamisVar(); };
    m_tamamlama->ilerleme = [this] { tamamlamaIlerlemesi(); };
    m_satis->kod.kampanyaListesineOdak = [this] { m_cbKampanya->setFocus(); };
    m_satis->kod.kodKutusunaOdak = [this] {
        m_txtKampanya->setFocus();
        m_txtKampanya->selectAll();
    };
    ui->setupUi(this);
    // The page shown follows the sale's own page number in satisGoster(); without tabs the user
    // cannot step past the checks in btnSatisClick().
    ui->pc->tabBar()->hide();
    ui->pc->setCurrentWidget(ui->shtSatis);
    buildSatisSayfasi();
    buildYazdirSayfasi();
    buildOdemeSayfasi();
    connect(m_satis, &SatisEkrani::degisti, this, &TMainForm::satisGoster);

    m_popIslem->setObjectName(u"popIslem"_s);
    m_popIslem->addActions({ui->miGiderPusulasi, ui->miKasaKapat, ui->miKasaRaporu, ui->miAnalizler,
        ui->miAdminSatislari, ui->miRaporlar});
    m_popIslem->addSeparator();
    m_popIslem->addActions({ui->miKasaRaporuTasarla, ui->AYazarkasa, ui->miSms, ui->miKiosk,
        ui->miBiletTopluDegisiklik});
    ui->btnInfo->setMenu(m_popIslem);
    // Also added to the window, so that shortcuts of these items work while the menu is closed.
    addActions(m_popIslem->actions());
    addActions({ui->AKampanyaAltKodlari, ui->AYakalaCo});

    // The windows behind these items come with later parts of the program.
    using Gate = AuthorityGates::Gate;
    // Without a function to open, wireItem() only disables the action and connects nothing.
    // createWindows() can therefore wire the same action again later without a click being handled
    // twice.
    wireItem(ui->miAnalizler, Gate::Analizler, nullptr);
    wireItem(ui->miAdminSatislari, Gate::AdminSatislari, nullptr);
    wireItem(ui->miRaporlar, Gate::Raporlar, nullptr);
    wireItem(ui->miSms, Gate::Sms, nullptr);
    wireItem(ui->AKampanyaAltKodlari, Gate::KampanyaAltKodlari, nullptr);
    ui->btnBul->setEnabled(false);

    m_sbVersion->setObjectName(u"sbPanel0"_s);
    m_sbUser->setObjectName(u"sbPanel1"_s);
    m_sbClock->setObjectName(u"sbPanel2"_s);
    ui->sb->addWidget(m_sbVersion, 1);
    ui->sb->addWidget(m_sbUser, 1);
    ui->sb->addPermanentWidget(m_sbClock);
    m_tmrSaat->setObjectName(u"tmrSaat"_s);
    m_tmrSaat->setInterval(1000);
    connect(m_tmrSaat, &QTimer::timeout, this, &TMainForm::tmrSaatTimer);
    m_tmrSaat->start();
    // Shows the time at once instead of leaving the panel empty for the first second.
    tmrSaatTimer();

    connect(ui->btnKapat, &QPushButton::clicked, this, &TMainForm::btnKapatClick);
    connect(ui->btnInfo, &QToolButton::clicked, this, &TMainForm::btnInfoClick);

    // The title bar setting, the company name and the visibility of gbNesk are read only after
    // this start-up step, and the first satisGoster() comes last, when the controls and the state
    // both exist.
    m_terminate = m_startUp.FormCreate() == StartUp::Outcome::Terminate;
    if (m_state.FormTitleBar)
        setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    else
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(clientWidth, clientHeight);
    // The size is fixed before this, so rect() is final. On an available area of 1920 by 1040 the
    // centres are 959,519 and 511,385, which puts the window at 448,134.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui->lblFirmaIsim->setText(m_startUp.firmaIsim());
    m_gbNesk->setVisible(m_state.FNeskUrunFarkli == u"0"_s);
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

// Order matters here. The register window comes before the receipt routines that use its log,
// those come before the sale document and the reprint dialog, and the finder comes before the
// kiosk and the card panel, which read its lists.
void TMainForm::createWindows()
{
    m_fatura = new TFFatura(m_state, this);
    m_giris = new TFGiris(m_state, this);
    m_kartBul = new TFKartBul(m_state, this);
    connect(ui->btnBul, &QPushButton::clicked, this,
        [this] { m_kartBul->ac(TFKartBul::KartBulSayfasi); });
    ui->btnBul->setEnabled(true);
    // With no gate given, the item opens without a check of the user's level.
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
    // The result leaves through a captured reference, which is valid because kilitliTamamla() runs
    // the function before it returns. An error passes on to the caller of CompleteSale, and the
    // lock flag is still taken down.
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
    // The finder gets true only when the dialog was accepted, and it is accepted only after a
    // successful reprint; closing it gives false.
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
        // If building the window throws, the assignment does not happen, the message is shown and
        // the remaining windows are still created. The action below tests the pointer for that
        // case.
        m_yakalaCo = new TFYakalaCo(m_state, this);
        m_satis->kod.setOrtak(&m_yakalaCo->yakalaCo());
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    m_kiosk = new TFKiosk(m_kartBul->kartBul().tBilet2, m_state.prompt, this);
    wireItem(ui->miKiosk, std::nullopt, [this] { m_kiosk->exec(); });
    // The kiosk only asks for the printing. It is done by the finder's reprint logic inside
    // islem(), so a failure becomes a message here and does not escape into the signal.
    connect(m_kiosk, &TFKiosk::yazdirIstendi, this,
        [this](const QList<qint64> &biletler, bool yaziciyiSec) {
            islem([&] { m_kartBul->yenidenYazdir().kioskYazdir(biletler, yaziciyiSec); });
        });
    kartPaneliniBagla();
    // "Yakala Co" shows the window; the action stays disabled as the window file has it.
    connect(ui->AYakalaCo, &QAction::triggered, this, [this] {
        if (m_yakalaCo)
            m_yakalaCo->exec();
    });
}

// Called from createWindows() once the finder exists, since card renewal searches its lists and
// finishes in its window.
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
    // The button's tag is cast to the renewal kind as it stands, so the tags sent by the ticket
    // page have to equal the values of that enumeration.
    connect(m_biletleme, &BiletlemeSayfasi::kartYenileme, this, [this](int row, int tag) {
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

// Joins a menu action to a window: an empty function disables the action, any other enables it and
// connects it. Errors from the gate or from the opening end as a message. Each call with a
// function adds a connection, so an action may be given one only once.
void TMainForm::wireItem(
    QAction *action, std::optional<AuthorityGates::Gate> gate, std::function<void()> open)
{
    action->setEnabled(bool(open));
    if (!open)
        return;
    connect(action, &QAction::triggered, this, [this, gate, open] {
        try {
            // Checked at each click against the level held at that moment, not at wiring time, so
            // a login that comes after createWindows() counts.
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
    // Show events come again whenever the window is hidden and shown; the login and the start of
    // the sale belong to the first one only.
    if (m_shown)
        return;
    m_shown = true;
    // After the frame has painted, so that the login opens over a visible window.
    QTimer::singleShot(0, this, &TMainForm::FormShow);
}

// The start after the window is visible: login, the start-up step after it, then the sale. In
// kiosk or transfer mode it goes on to run the window of that mode and closes the program's main
// window when that one is left.
void TMainForm::FormShow()
{
    m_sbVersion->setText(u"Nesk v"_s + AppVersion());
    const RunMode &mode = m_state.runMode;
    // The login is skipped only when both modes are on; with one of them alone it still opens.
    if (!(mode.KioskMode && mode.ErpTransferMode)) {
        if (m_giris->exec() != QDialog::Accepted) {
            // exit() only tells the event loop to stop and then returns here, so the return is
            // what keeps the sale from being started without a login.
            QApplication::exit(0);
            return;
        }
        // Finds the box by its object name, so the login window must keep a line edit called
        // txtKullanici.
        m_sbUser->setText(m_giris->findChild<QLineEdit *>(u"txtKullanici"_s)->text());
    }
    // Only the Terminate outcome ends the program. An error of this step is shown, and the start
    // goes on to the sale.
    try {
        if (m_startUp.AfterLogin() == StartUp::Outcome::Terminate) {
            QApplication::exit(0);
            return;
        }
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    // The sale has to be set up before the next step may ask about one that was left waiting.
    satisBaslat();
    if (!mode.KioskMode && !mode.ErpTransferMode && m_belge)
        m_belge->bekleyenSatisiSor();
    if (m_kiosk)
        m_kiosk->basligaEkle(u" v"_s + AppVersion() + (mode.FNeskTest ? u" - TEST"_s : QString()));
    // Both exec() calls block, so with both modes set the kiosk runs first, the transfer starts
    // after it is closed, and close() is reached when the last window is left. The menu is
    // disabled beforehand so nothing else can be opened from it.
    if (mode.KioskMode || mode.ErpTransferMode) {
        for (QAction *action : m_popIslem->actions())
            action->setEnabled(false);
        if (mode.KioskMode && m_kiosk)
            m_kiosk->exec();
        if (mode.ErpTransferMode)
            erpAktarimi();
        close();
    }
}

// Runs the transfer window modally. If the look-back setting cannot be read, the message is shown
// and the transfer goes on with the value the window already has.
void TMainForm::erpAktarimi()
{
    TfOrvToNetsis pencere(m_state.connections.DB, m_state.connections.dbEnt, m_state.prompt, this);
    try {
        pencere.aktarim().setGeriyeBakis(AktarimAyarlari::oku(m_state.config).geriyeBakis);
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    // Started before exec(), which does not return until the window is closed.
    pencere.aktarimModunuBaslat();
    pencere.exec();
}

// One gate decides the two design items and the quantity group together. It needs the level of the
// logged-in user, which is why satisBaslat() calls it and the constructor does not.
void TMainForm::applyAuthority()
{
    const bool design
        = m_state.gates.allows(AuthorityGates::Gate::DesignItemsVisible, m_state.FAdminLevel);
    ui->miKasaRaporuTasarla->setVisible(design);
    m_miTasarla->setVisible(design);
    m_gbAdet->setVisible(design);
}

void TMainForm::tmrSaatTimer()
{
    m_sbClock->setText(QLocale().toString(QTime::currentTime(), u"HH:mm:ss"_s));
}

void TMainForm::btnKapatClick()
{
    // A sale document that may not be left yet refuses the closing before the question is even
    // asked.
    if (m_belge && !m_belge->kapanabilir())
        return;
    if (AskYesNo(m_state.prompt, u"Programdan Kapatılsın mı??"_s))
        QApplication::exit(0);
}

void TMainForm::btnInfoClick()
{
    m_state.prompt.message(u"System MAC-ADDRESS : "_s + GetMacAddress(u"\\\\localhost"_s));
}

namespace {

QPushButton *buyukButon(QWidget *parent, const QString &name, const QString &text, int height = 44)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(height);
    button->setMinimumWidth(120);
    QFont font = button->font();
    font.setPixelSize(16);
    font.setBold(true);
    button->setFont(font);
    return button;
}

// A total label that moves to a page when clicked (its tag).
QPushButton *toplamEtiketi(QWidget *parent, const QString &name, int tag)
{
    auto *label = new QPushButton(parent);
    label->setObjectName(name);
    // The callers connect the click themselves with the page number written out, so a changed tag
    // needs the same change there.
    label->setProperty("tag", tag);
    label->setFlat(true);
    label->setMinimumHeight(44);
    label->setStyleSheet(u"QPushButton { font-size: 26px; font-weight: bold; color: #1f4e79; "
                         "text-align: right; padding-right: 8px; border: 1px solid #b8c8dc; "
                         "border-radius: 4px; background: #f4f8fc; }"
                         "QPushButton:disabled { color: #9aa7b4; }"_s);
    return label;
}

QLabel *etiket(QWidget *parent, const QString &text, int pixelSize = 14, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Drop-down buttons of choosers and date fields 40 pixels wide, so that a finger finds them.
class GenisOkStili : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
        const QWidget *widget) const override
    {
        // Only the arrow and the text field of a combo box are moved. For a box from 0 to 199 the
        // arrow starts at 159 and is 40 wide, and the field ends at 157, so the text never runs
        // under the arrow.
        if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
            const QRect r = option->rect;
            if (sub == SC_ComboBoxArrow)
                return QRect(r.right() - 40, r.top() + 1, 40, r.height() - 2);
            QRect field = QProxyStyle::subControlRect(control, option, sub, widget);
            field.setRight(r.right() - 42);
            return field;
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

void genisOk(QWidget *widget)
{
    // One style object serves all these widgets, because setStyle() does not take ownership. It
    // belongs to the application and goes with it, and the guarded pointer then turns null instead
    // of dangling.
    static QPointer<GenisOkStili> style;
    if (!style) {
        // The proxy takes over the base style it is given, so it gets a fresh instance by name;
        // handing it the application's own style object would take that over instead.
        style = new GenisOkStili(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    widget->setStyle(style);
}

// A lookup chooser: the first column shows, the others appear in the drop-down list.
QComboBox *lookup(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumHeight(32);
    // The model belongs to the combo box. referanslariGoster() casts it back to this type when it
    // fills the rows, so a lookup must not be given another kind of model.
    auto *model = new QStandardItemModel(0, int(headers.size()), combo);
    model->setHorizontalHeaderLabels(headers);
    combo->setModel(model);
    // A table in the drop-down shows the further columns; the closed box goes on showing the
    // first. The width is set because the table is wider than the chooser it drops from.
    if (headers.size() > 1) {
        auto *view = new QTableView(combo);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setMinimumWidth(460);
        combo->setView(view);
    }
    genisOk(combo);
    return combo;
}

QDoubleSpinBox *tutarAlani(QWidget *parent, const QString &name)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(name);
    field->setDecimals(2);
    field->setRange(0, 99999999.99);
    field->setGroupSeparatorShown(true);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typing does not send a value with every key; the payment page listens to editingFinished and
    // takes the amount once it is complete. The range starts at 0, so no negative amount can be
    // entered.
    field->setKeyboardTracking(false);
    field->setMinimumHeight(36);
    QFont font = field->font();
    font.setPixelSize(18);
    field->setFont(font);
    return field;
}

// Row 0 is the blank line that referanslariGoster() puts first, so it and an empty selection mean
// no choice. Row 3 holding ID 17 gives 17.
std::optional<int> secilenId(const QComboBox *combo)
{
    const QVariant id = combo->currentData(Qt::UserRole);
    return combo->currentIndex() > 0 && id.isValid() ? std::optional<int>(id.toInt())
                                                     : std::nullopt;
}

} // namespace

// Builds the sale page in three columns: product group and tiles, the choices of the sale, and the
// basket. The handlers only pass on what was chosen; satisGoster() shows the outcome.
void TMainForm::buildSatisSayfasi()
{
    QWidget *page = ui->shtSatis;
    auto *root = new QHBoxLayout(page);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(6);

    // Left: product group and tiles.
    auto *left = new QVBoxLayout;
    m_rgUrunGrup = new QGroupBox(u"Ürün Grubu"_s, page);
    m_rgUrunGrup->setObjectName(u"rgUrunGrup"_s);
    m_urunGrubu = new QButtonGroup(this);
    auto *groupLayout = new QHBoxLayout(m_rgUrunGrup);
    const struct
    {
        const char16_t *name;
        const char16_t *text;
        int value;
    } groups[] = {{u"rbKart", u"Kart", 2}, {u"rbBilet", u"Bilet", 1}, {u"rbDiger", u"Diğer", 4}};
    for (const auto &g : groups) {
        auto *radio = new QRadioButton(QString::fromUtf16(g.text), m_rgUrunGrup);
        radio->setObjectName(QString::fromUtf16(g.name));
        // The value becomes the button's id in the group. It is what setUrunGrubu() receives and
        // what satisGoster() uses to find the button again, so the two sides must use the same
        // numbers.
        m_urunGrubu->addButton(radio, g.value);
        groupLayout->addWidget(radio);
    }
    m_urunGrubu->button(1)->setChecked(true);
    // idClicked comes from the user's click only. satisGoster() checks these buttons from code and
    // therefore does not come back in here.
    connect(m_urunGrubu, &QButtonGroup::idClicked, this,
        [this](int grup) { islem([this, grup] { m_satis->setUrunGrubu(grup); }); });
    m_tiles = new TUrunTileControl(page);
    connect(
        m_tiles, &TUrunTileControl::urunSecildi, this, [this](int id) { m_satis->urunSec(id); });
    left->addWidget(m_rgUrunGrup);
    left->addWidget(m_tiles, 1);
    m_pnlSatisSol = new QWidget(page);
    m_pnlSatisSol->setObjectName(u"pnlSatisSol"_s);
    m_pnlSatisSol->setLayout(left);
    m_pnlSatisSol->setFixedWidth(262);
    left->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_pnlSatisSol);

    // Middle: date, origin, choosers, guest buttons, totals.
    auto *middle = new QVBoxLayout;
    middle->setSpacing(5);
    auto *dates = new QGroupBox(u"Ziyaret Tarihi"_s, page);
    dates->setObjectName(u"gbTarih"_s);
    auto *datesLayout = new QGridLayout(dates);
    m_dtTarih = new QDateEdit(dates);
    m_dtTarih->setObjectName(u"dtTarih"_s);
    m_dtTarih->setCalendarPopup(true);
    m_dtTarih->setMinimumHeight(32);
    auto *bugun = new QToolButton(dates);
    bugun->setObjectName(u"btnBugun"_s);
    bugun->setText(u"Bugün"_s);
    bugun->setMinimumHeight(32);
    m_dtPicker = new QDateEdit(dates);
    m_dtPicker->setObjectName(u"dtPicker"_s);
    m_dtPicker->setMinimumHeight(40);
    m_dtPicker->setAlignment(Qt::AlignCenter);
    QFont pickerFont = m_dtPicker->font();
    pickerFont.setPixelSize(20);
    pickerFont.setBold(true);
    m_dtPicker->setFont(pickerFont);
    datesLayout->addWidget(m_dtTarih, 0, 0);
    datesLayout->addWidget(bugun, 0, 1);
    datesLayout->addWidget(m_dtPicker, 1, 0, 1, 2);
    // Both date boxes feed the same visit date, and satisGoster() then writes it to both. The flag
    // keeps that writing from being taken as a new choice.
    const auto tarihSec = [this](const QDate &date) {
        if (!m_gosteriliyor)
            m_satis->setZiyaretTarihi(date);
    };
    connect(m_dtTarih, &QDateEdit::dateChanged, this, tarihSec);
    connect(m_dtPicker, &QDateEdit::dateChanged, this, tarihSec);
    // Only changes the date box; dateChanged does the rest, and nothing happens when the box
    // already shows today.
    connect(
        bugun, &QToolButton::clicked, this, [this] { m_dtTarih->setDate(QDate::currentDate()); });
    middle->addWidget(dates);

    auto *misafir = new QWidget(page);
    misafir->setObjectName(u"tsMisafir"_s);
    auto *misafirLayout = new QHBoxLayout(misafir);
    misafirLayout->setContentsMargins(0, 0, 0, 0);
    m_tsMisafir = new QButtonGroup(this);
    // The third part is the button's id: 1 for "Yerli", 0 for "Yabancı". It goes to setMisafir()
    // and is compared with the stored guest kind when the buttons are shown.
    for (const auto &[name, text, value] : {std::tuple {u"btnYerli"_s, u"Yerli"_s, 1},
             std::tuple {u"btnYabanci"_s, u"Yabancı"_s, 0}}) {
        QPushButton *button = buyukButon(misafir, name, text, 38);
        button->setCheckable(true);
        // With its own border the checked button is drawn by the style sheet alone: a native
        // bevel under a style-sheet background gets a new palette at every paint, and the
        // style caches one pixmap per palette, so a day of repaints would fill the cache.
        button->setStyleSheet(u"QPushButton:checked { background: #1f4e79; color: white; "
                              "border: 1px solid #163a5c; border-radius: 3px; }"_s);
        m_tsMisafir->addButton(button, value);
        misafirLayout->addWidget(button);
    }
    connect(m_tsMisafir, &QButtonGroup::idClicked, this,
        [this](int value) { islem([this, value] { m_satis->setMisafir(value); }); });
    middle->addWidget(misafir);

    m_gbNesk = new QGroupBox(page);
    m_gbNesk->setObjectName(u"gbNesk"_s);
    auto *nesk = new QVBoxLayout(m_gbNesk);
    nesk->setSpacing(3);
    nesk->addWidget(etiket(m_gbNesk, u"ACENTE / KURUM"_s, 12, true));
    m_cbAcente = lookup(m_gbNesk, u"cbAcente"_s, {u"Adı"_s, u"Şablon"_s, u"Tipi"_s});
    nesk->addWidget(m_cbAcente);
    m_cbKomisyonlu = new QCheckBox(u"Komisyonsuz Fiyat"_s, m_gbNesk);
    m_cbKomisyonlu->setObjectName(u"cbKomisyonlu"_s);
    nesk->addWidget(m_cbKomisyonlu);
    nesk->addWidget(etiket(m_gbNesk, u"KAMPANYA"_s, 12, true));
    m_txtKampanya = new QLineEdit(m_gbNesk);
    m_txtKampanya->setObjectName(u"txtKampanya"_s);
    m_txtKampanya->setMinimumHeight(30);
    m_txtKampanya->setPlaceholderText(u"Kampanya Kodu"_s);
    // Leaving the box starts the code check, and the reason for the focus change decides whether
    // it counts as leaving. That reason is in the event, so eventFilter() has to see it.
    m_txtKampanya->installEventFilter(this);
    QPixmap ucNokta(20, 20);
    ucNokta.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished with the pixmap before the icon
        // is made from it.
        QPainter painter(&ucNokta);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(u"#1f4e79"_s));
        painter.setPen(Qt::NoPen);
        for (int x : {4, 10, 16})
            painter.drawEllipse(QPointF(x, 14), 1.8, 1.8);
    }
    auto *kodKontrol = m_txtKampanya->addAction(QIcon(ucNokta), QLineEdit::TrailingPosition);
    kodKontrol->setObjectName(u"txtKampanyaButton"_s);
    kodKontrol->setToolTip(u"Kampanya Kodunu Kontrol Et"_s);
    // Takes the same path as leaving the box, so a check started by the button and one started by
    // the focus change cannot run inside each other.
    connect(kodKontrol, &QAction::triggered, this,
        [this] { kodKontrolu([this] { m_satis->kod.txtKampanyaPropertiesButtonClick(); }); });
    m_cbWebServis = new QComboBox(m_gbNesk);
    m_cbWebServis->setObjectName(u"cbWebServis"_s);
    m_cbWebServis->setMinimumHeight(30);
    for (const KampanyaKoduKontrol::WebServis &servis : KampanyaKoduKontrol::webServisler())
        m_cbWebServis->addItem(servis.caption, servis.value);
    m_cbWebServis->setCurrentIndex(KampanyaKoduKontrol::servisYok);
    // The list position, not the item's stored value, goes to the logic and comes back from it in
    // satisGoster(). The order of webServisler() therefore matters, and servisYok has to be a
    // position in it.
    connect(m_cbWebServis, &QComboBox::activated, this,
        [this](int index) { m_satis->kod.setWebServis(index); });
    auto *kodSatiri = new QHBoxLayout;
    kodSatiri->addWidget(m_txtKampanya, 3);
    kodSatiri->addWidget(m_cbWebServis, 2);
    nesk->addLayout(kodSatiri);
    m_cbKampanya = lookup(m_gbNesk, u"cbKampanya"_s, {u"NAME"_s, u"NOTES"_s});
    nesk->addWidget(m_cbKampanya);
    // The campaign's person limits, shown while they are in force.
    auto *limits = new QHBoxLayout;
    m_seKampanyaMinKisi = new QSpinBox(m_gbNesk);
    m_seKampanyaMinKisi->setObjectName(u"seKampanyaMinKisi"_s);
    m_seKampanyaMaxKisi = new QSpinBox(m_gbNesk);
    m_seKampanyaMaxKisi->setObjectName(u"seKampanyaMaxKisi"_s);
    // Display only: the values and the visibility come from the sale's state in satisGoster().
    for (QSpinBox *box : {m_seKampanyaMinKisi, m_seKampanyaMaxKisi}) {
        box->setRange(0, 9999);
        box->setReadOnly(true);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->hide();
        limits->addWidget(box);
    }
    nesk->addLayout(limits);
    nesk->addWidget(etiket(m_gbNesk, u"BİLET TİPİ"_s, 12, true));
    m_cbBiletTipi = lookup(m_gbNesk, u"cbBiletTipi"_s, {u"TICKETTYPE"_s});
    nesk->addWidget(m_cbBiletTipi);
    // activated is sent for the user's choice only, so neither filling the list nor selecting an
    // entry from code reaches the logic as a new agency. The other choosers here rely on the same
    // thing.
    connect(m_cbAcente, &QComboBox::activated, this,
        [this] { m_satis->setAcente(secilenId(m_cbAcente), m_cbAcente->currentText()); });
    connect(m_cbKomisyonlu, &QCheckBox::toggled, this,
        [this](bool checked) { m_satis->setKomisyonsuz(checked); });
    // Each key reaches the logic as plain text; the check of the code waits for the button or for
    // the focus to leave the box.
    connect(m_txtKampanya, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_satis->setKampanyaKodu(text); });
    connect(m_cbKampanya, &QComboBox::activated, this,
        [this] { m_satis->setKampanya(secilenId(m_cbKampanya), m_cbKampanya->currentText()); });
    connect(m_cbBiletTipi, &QComboBox::activated, this, [this] {
        // The second data role carries the REASONREQUIRED column, stored with the item by
        // referanslariGoster(). On the blank first row it is empty text.
        m_satis->setBiletTipi(secilenId(m_cbBiletTipi), m_cbBiletTipi->currentText(),
            m_cbBiletTipi->currentData(Qt::UserRole + 1).toString());
    });
    middle->addWidget(m_gbNesk);

    auto *kisiler = new QGridLayout;
    kisiler->setSpacing(4);
    const struct
    {
        const char16_t *name;
        const char16_t *text;
        int tag;
    } guests[] = {{u"btnYetiskin", u"Yetişkin", 0}, {u"btnCocuk", u"Çocuk", 1},
        {u"btnBebek", u"Bebek", 2}, {u"btnEngelli", u"Engelli", 3}};
    for (const auto &g : guests) {
        QPushButton *button
            = buyukButon(page, QString::fromUtf16(g.name), QString::fromUtf16(g.text), 50);
        button->setProperty("tag", g.tag);
        button->setMinimumWidth(0);
        button->setStyleSheet(
            u"QPushButton { background: #e6f2e6; border: 1px solid #7fb27f; "
            "border-radius: 4px; } QPushButton:pressed { background: #bfe0bf; }"_s);
        connect(button, &QPushButton::clicked, this,
            [this, tag = g.tag] { islem([this, tag] { m_satis->sepet.btnKisiSec(tag); }); });
        // The tag is also the grid column. The button with tag 3 exists with its name and handler,
        // but it is hidden and takes no place in the row.
        if (g.tag == 3)
            button->hide();
        else
            kisiler->addWidget(button, 0, g.tag);
    }
    middle->addLayout(kisiler);

    m_gbAdet = new QGroupBox(page);
    m_gbAdet->setObjectName(u"gbAdet"_s);
    auto *adet = new QHBoxLayout(m_gbAdet);
    adet->setContentsMargins(6, 4, 6, 4);
    m_sbAdet = new QSpinBox(m_gbAdet);
    m_sbAdet->setObjectName(u"sbAdet"_s);
    m_biletAdet = new QSpinBox(m_gbAdet);
    m_biletAdet->setObjectName(u"biletAdet"_s);
    for (QSpinBox *box : {m_sbAdet, m_biletAdet}) {
        box->setRange(1, 9999);
        box->setValue(1);
    }
    m_cbPNR1 = new QCheckBox(u"KartPNR 1"_s, m_gbAdet);
    m_cbPNR1->setObjectName(u"cbPNR1"_s);
    m_cbPNR1->setToolTip(u"Her PNR Kart Adedi 1"_s);
    m_cbPNR1->setChecked(true);
    adet->addWidget(etiket(m_gbAdet, u"PNR"_s));
    adet->addWidget(m_sbAdet);
    adet->addWidget(etiket(m_gbAdet, u"Bilet"_s));
    adet->addWidget(m_biletAdet);
    adet->addWidget(m_cbPNR1);
    // The logic takes the three settings together, so a change in any one of them sends the
    // current state of all.
    const auto adetDegisti = [this] {
        m_satis->setAdet(m_sbAdet->value(), m_biletAdet->value(), m_cbPNR1->isChecked());
    };
    connect(m_sbAdet, &QSpinBox::valueChanged, this, adetDegisti);
    connect(m_biletAdet, &QSpinBox::valueChanged, this, adetDegisti);
    connect(m_cbPNR1, &QCheckBox::toggled, this, adetDegisti);
    m_gbAdet->hide();
    middle->addWidget(m_gbAdet);
    middle->addStretch(1);

    auto *temizle = buyukButon(page, u"btnTemizle"_s, u"Temizle"_s, 40);
    connect(temizle, &QPushButton::clicked, this, [this] {
        islem([this] {
            m_satis->sepet.temizle(true);
            // The basket may still hold rows after the call, and the ticket and card records that
            // go with them must then stay. They are dropped only when the basket is really empty.
            if (m_satis->sepetBos())
                kayitlariBosalt();
        });
    });
    middle->addWidget(temizle);
    m_lblTotal2 = toplamEtiketi(page, u"lblTotal2"_s, 1);
    connect(m_lblTotal2, &QPushButton::clicked, this, [this] { btnSatisClick(1); });
    middle->addWidget(m_lblTotal2);
    m_ABiletleme = new QAction(u"BİLETLEME"_s, this);
    m_ABiletleme->setObjectName(u"ABiletleme"_s);
    auto *biletle = buyukButon(page, u"btnBiletle"_s, u"Biletle >"_s, 50);
    biletle->setProperty("tag", 1);
    connect(biletle, &QPushButton::clicked, m_ABiletleme, &QAction::trigger);
    // The action is the single place where this step is enabled. satisGoster() and the lock set
    // only the action, and the button copies it here; its click goes back through the action,
    // which does nothing while disabled.
    connect(m_ABiletleme, &QAction::changed, biletle,
        [this, biletle] { biletle->setEnabled(m_ABiletleme->isEnabled()); });
    connect(m_ABiletleme, &QAction::triggered, this, [this] { btnSatisClick(1); });
    addAction(m_ABiletleme);
    middle->addWidget(biletle);
    m_ARehber = new QAction(u"Rehber"_s, this);
    m_ARehber->setObjectName(u"ARehber"_s);
    addAction(m_ARehber);

    m_pnlSatisOrta = new QWidget(page);
    m_pnlSatisOrta->setObjectName(u"pnlSatisOrta"_s);
    m_pnlSatisOrta->setLayout(middle);
    middle->setContentsMargins(0, 0, 0, 0);
    m_pnlSatisOrta->setFixedWidth(292);
    root->addWidget(m_pnlSatisOrta);

    // Right: the basket; its place stays while the grid is hidden.
    m_pnlSepet = new QWidget(page);
    m_pnlSepet->setObjectName(u"pnlSepet"_s);
    auto *sepetLayout = new QVBoxLayout(m_pnlSepet);
    sepetLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new TSepetGrid(m_pnlSepet);
    sepetLayout->addWidget(m_grid);
    m_grid->setModel(m_sepetModel);
    connect(m_grid, &TSepetGrid::eksi, this,
        [this](int row) { islem([this, row] { m_satis->sepet.eksi(row); }); });
    connect(m_grid, &TSepetGrid::arti, this,
        [this](int row) { islem([this, row] { m_satis->sepet.arti(row); }); });
    connect(m_grid, &TSepetGrid::sil, this,
        [this](int row) { islem([this, row] { m_satis->sepet.sil(row); }); });
    // The window behind this comes with createWindows(); until then the click has no effect. The
    // next handler follows the same rule.
    connect(m_grid, &TSepetGrid::aciklama, this, [this](int row) {
        if (m_ozellestir)
            m_ozellestir->goster(row);
    });
    connect(m_grid, &TSepetGrid::sebep, this, [this](int row) {
        if (m_biletBilgi)
            m_biletBilgi->goster(row);
    });
    connect(m_grid, &TSepetGrid::miktar, this, [this](int row, const QString &text) {
        islem([this, row, text] {
            // A refused quantity leaves the basket as it was, but the grid still shows what was
            // typed; rebuilding brings back the stored number.
            if (!m_satis->sepet.setMiktar(row, text))
                m_grid->rebuild();
        });
    });
    root->addWidget(m_pnlSepet, 1);
}

// Builds the page for the tickets and cards of the sale, with the bar leading back to the sale and
// on to the payment. The page works on m_kayitlar directly and reports its own changes through
// degisti, which refreshes the window.
void TMainForm::buildYazdirSayfasi()
{
    QWidget *page = ui->shtYazdir;
    auto *root = new QVBoxLayout(page);
    m_biletleme = new BiletlemeSayfasi(*m_kayitlar, m_state.prompt, page);
    root->insertWidget(0, m_biletleme, 1);
    // The records announce each change through this callback. yenileSonra() belongs to the page
    // built just above, so the callback is set only once the page exists.
    m_kayitlar->degisti = [this] { m_biletleme->yenileSonra(); };
    connect(m_biletleme, &BiletlemeSayfasi::degisti, this, &TMainForm::satisGoster);
    auto *bar = new QHBoxLayout;
    m_btnSatis = buyukButon(page, u"btnSatis"_s, u"< Satış"_s);
    m_btnSatis->setProperty("tag", 0);
    connect(m_btnSatis, &QPushButton::clicked, this, [this] { btnSatisClick(0); });
    m_lblTotal = toplamEtiketi(page, u"lblTotal"_s, 0);
    connect(m_lblTotal, &QPushButton::clicked, this, [this] { btnSatisClick(0); });
    // The print button's menu is not built yet; until then the export sits with the tickets.
    m_btnDisariyaAktar = buyukButon(page, u"btnDisariyaAktar"_s, u"Dışarıya Aktar"_s);
    connect(m_btnDisariyaAktar, &QPushButton::clicked, this,
        [this] { islem([this] { m_kayitlar->disariyaAktar(); }); });
    m_btnOdemeAl = buyukButon(page, u"btnOdemeAl"_s, u"Ödeme Al >"_s);
    m_btnOdemeAl->setProperty("tag", 2);
    connect(m_btnOdemeAl, &QPushButton::clicked, this, [this] { btnSatisClick(2); });
    bar->addWidget(m_btnSatis);
    bar->addWidget(m_lblTotal, 1);
    bar->addWidget(m_btnDisariyaAktar);
    bar->addWidget(m_btnOdemeAl);
    root->addLayout(bar);
}

// Builds the payment page: totals, four amount rows with currency and instalment choice, the
// change line, progress labels, document buttons and the bottom bar. Its visibility and enabled
// states are decided later, in satisGoster() and the methods it calls.
void TMainForm::buildOdemeSayfasi()
{
    QWidget *page = ui->shtOdeme;
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the page opens the same menu as the info button; the position arrives in
    // page coordinates and the menu needs screen coordinates.
    connect(page, &QWidget::customContextMenuRequested, this,
        [this, page](const QPoint &pos) { m_popIslem->exec(page->mapToGlobal(pos)); });
    auto *root = new QVBoxLayout(page);
    root->setContentsMargins(24, 16, 24, 8);

    auto *totals = new QHBoxLayout;
    m_lblToplam = etiket(page, {}, 34, true);
    m_lblToplam->setObjectName(u"lblToplam"_s);
    m_lblToplam->setStyleSheet(u"color: #1f4e79;"_s);
    m_lblDovizToplam = etiket(page, {}, 28, true);
    m_lblDovizToplam->setObjectName(u"lblDovizToplam"_s);
    m_lblDovizToplam->setStyleSheet(u"color: #2e8b3a;"_s);
    totals->addWidget(etiket(page, u"Toplam :"_s, 20, true));
    totals->addWidget(m_lblToplam);
    totals->addSpacing(30);
    totals->addWidget(m_lblDovizToplam);
    totals->addStretch(1);
    root->addLayout(totals);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    m_txtCurrNakit = tutarAlani(page, u"txtCurrNakit"_s);
    m_txtNakit = tutarAlani(page, u"txtNakit"_s);
    m_txtNakit->setReadOnly(true);
    // A palette, not a style sheet: the spin box keeps one palette, so the style's cached
    // pixmap of it is reused instead of a new one being cached at every repaint.
    QPalette hesaplanan = m_txtNakit->palette();
    hesaplanan.setColor(QPalette::Base, QColor(0xee, 0xf1, 0xf4));
    m_txtNakit->setPalette(hesaplanan);
    m_txtKKarti = tutarAlani(page, u"txtKKarti"_s);
    m_txtDiger = tutarAlani(page, u"txtDiger"_s);
    // Each entry makes one row: label, amount box and a button that writes the remaining amount
    // into it. The position in this table is the grid row, which the currency and instalment
    // controls below count on.
    const struct
    {
        QString label;
        QDoubleSpinBox *field;
        Odeme::Alan alan;
    } fields[] = {{u"Nakit :"_s, m_txtCurrNakit, Odeme::Alan::CurrNakit},
        {u"Nakit TRY :"_s, m_txtNakit, Odeme::Alan::Nakit},
        {u"Kredi Kartı :"_s, m_txtKKarti, Odeme::Alan::KKarti},
        {u"Açık Hesap :"_s, m_txtDiger, Odeme::Alan::Diger}};
    int row = 0;
    for (const auto &f : fields) {
        QLabel *label = etiket(page, f.label, 18, true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(f.field, row, 1);
        auto *fill = new QToolButton(page);
        // satisGoster() finds the button by this name, for instance txtKKartiKalan for txtKKarti,
        // in order to enable it together with its box. The suffix must be the same in both places.
        fill->setObjectName(f.field->objectName() + u"Kalan"_s);
        fill->setText(u"…"_s);
        fill->setToolTip(u"Kalan tutarı yaz"_s);
        fill->setFixedSize(40, 36);
        grid->addWidget(fill, row, 2);
        const Odeme::Alan alan = f.alan;
        connect(fill, &QToolButton::clicked, this,
            [this, alan] { islem([this, alan] { m_satis->odeme.kalaniDoldur(alan); }); });
        QDoubleSpinBox *field = f.field;
        // Also sent when a box is merely left, so odemeAlaniDegisti() has to find out whether
        // anything was changed.
        connect(field, &QDoubleSpinBox::editingFinished, this,
            [this, field] { odemeAlaniDegisti(field); });
        ++row;
    }

    auto *currency = new QHBoxLayout;
    m_cbDovizKodu = new QComboBox(page);
    m_cbDovizKodu->setObjectName(u"cbDovizKodu"_s);
    m_cbDovizKodu->setMinimumSize(80, 36);
    connect(m_cbDovizKodu, &QComboBox::activated, this,
        [this] { islem([this] { m_satis->odeme.setDovizKodu(m_cbDovizKodu->currentText()); }); });
    currency->addWidget(m_cbDovizKodu);
    const struct
    {
        QString code;
        QString tip;
    } quick[] = {{u"TRY"_s, u"Türk Lirası"_s}, {u"EUR"_s, u"Euro "_s},
        {u"USD"_s, u"Amerikan Doları"_s}, {u"SAR"_s, u"Suudi Arabistan Riyali"_s},
        {u"IRR"_s, u"İran Riyali"_s}, {u"GBP"_s, u"İngiliz Sterlini"_s}};
    for (const auto &q : quick) {
        auto *button = new QPushButton(q.code, page);
        button->setObjectName(u"btnDoviz"_s + q.code);
        button->setToolTip(q.tip);
        button->setFixedSize(52, 36);
        connect(button, &QPushButton::clicked, this,
            [this, code = q.code] { islem([this, code] { m_satis->odeme.setDovizKodu(code); }); });
        currency->addWidget(button);
    }
    currency->addStretch(1);
    // Placed in row 0, beside the cash amount whose currency it selects.
    grid->addLayout(currency, 0, 3);

    m_gbTaksit = new QGroupBox(u"Taksit"_s, page);
    m_gbTaksit->setObjectName(u"gbTaksit"_s);
    auto *taksit = new QHBoxLayout(m_gbTaksit);
    m_cbTaksitSayisi = new QComboBox(m_gbTaksit);
    m_cbTaksitSayisi->setObjectName(u"cbTaksitSayisi"_s);
    m_cbTaksitSayisi->addItem(u"0"_s, 0);
    // There is no entry for 1: the list goes from 0 to 2. Position and count differ, with 2
    // standing at index 1, so the handler reads the item's data and satisGoster() searches by
    // data.
    for (int count = 2; count <= 12; ++count)
        m_cbTaksitSayisi->addItem(QString::number(count), count);
    m_cbTaksitSayisi->setMinimumSize(80, 32);
    taksit->addWidget(m_cbTaksitSayisi);
    taksit->addStretch(1);
    connect(m_cbTaksitSayisi, &QComboBox::activated, this,
        [this] { m_satis->odeme.setTaksitSayisi(m_cbTaksitSayisi->currentData().toInt()); });
    // Spans rows 2 and 3, next to the card and open account amounts.
    grid->addWidget(m_gbTaksit, 2, 3, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);

    m_lblParaUstu = etiket(page, u"Kalan :"_s, 20, true);
    m_lblParaUstu->setObjectName(u"lblParaUstu"_s);
    m_lblParaUstu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtParaUstu = new QLineEdit(page);
    m_txtParaUstu->setObjectName(u"txtParaUstu"_s);
    m_txtParaUstu->setReadOnly(true);
    m_txtParaUstu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtParaUstu->setMinimumHeight(44);
    QFont paraUstuFont = m_txtParaUstu->font();
    paraUstuFont.setPixelSize(26);
    paraUstuFont.setBold(true);
    m_txtParaUstu->setFont(paraUstuFont);
    m_lblParaUstuDoviz = etiket(page, {}, 16, true);
    m_lblParaUstuDoviz->setObjectName(u"lblParaUstuDoviz"_s);
    // After the loop row is 4, so the change line follows the four amounts directly.
    grid->addWidget(m_lblParaUstu, row, 0);
    grid->addWidget(m_txtParaUstu, row, 1, 1, 2);
    grid->addWidget(m_lblParaUstuDoviz, row, 3);
    grid->setColumnMinimumWidth(1, 220);
    grid->setColumnStretch(3, 1);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pnlOdemeAlanlari = new QWidget(page);
    m_pnlOdemeAlanlari->setObjectName(u"pnlOdemeAlanlari"_s);
    m_pnlOdemeAlanlari->setLayout(grid);
    root->addWidget(m_pnlOdemeAlanlari);
    root->addStretch(1);

    auto *ilerleme = new QHBoxLayout;
    m_lblSatisComplete = etiket(page, {}, 16, true);
    m_lblSatisComplete->setObjectName(u"lblSatisComplete"_s);
    m_lblSatisComplete->hide();
    m_lblRecNo = etiket(page, {}, 16, true);
    m_lblRecNo->setObjectName(u"lblRecNo"_s);
    m_lblRecNo->hide();
    ilerleme->addWidget(m_lblSatisComplete);
    ilerleme->addStretch(1);
    ilerleme->addWidget(m_lblRecNo);
    root->addLayout(ilerleme);

    // The sale's documents; shown and enabled by their update handler.
    auto *belgeler = new QHBoxLayout;
    belgeler->setSpacing(10);
    belgeler->addStretch(1);
    m_AFaturaKes = new QAction(u"Fatura Kes"_s, this);
    m_AFaturaKes->setObjectName(u"AFaturaKes"_s);
    m_btnFaturaKes = buyukButon(page, u"btnFaturaKes"_s, m_AFaturaKes->text(), 56);
    m_AFisKes = new QAction(u"Fiş Kes"_s, this);
    m_AFisKes->setObjectName(u"AFisKes"_s);
    m_btnFisKes = buyukButon(page, u"btnFisKes"_s, m_AFisKes->text(), 56);
    // Both documents start hidden, action and button alike. belgeEylemleriniGoster() sets the pair
    // together, since the button takes nothing from the action but its click.
    for (auto [action, button] :
        {std::pair {m_AFaturaKes, m_btnFaturaKes}, std::pair {m_AFisKes, m_btnFisKes}}) {
        button->setMinimumWidth(170);
        button->setVisible(false);
        action->setVisible(false);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        belgeler->addWidget(button);
    }
    connect(m_AFaturaKes, &QAction::triggered, this, [this] {
        if (m_belge)
            m_belge->faturaKesClick();
    });
    connect(m_AFisKes, &QAction::triggered, this, [this] {
        if (m_belge)
            m_belge->fisKesClick();
    });
    m_btnBiletOlustur = buyukButon(page, u"btnBiletOlustur"_s, u"Biletleri Oluştur"_s, 56);
    m_btnBiletOlustur->setMinimumWidth(170);
    m_btnBiletOlustur->hide();
    connect(m_btnBiletOlustur, &QPushButton::clicked, this, [this] {
        // The lock is inside islem(): if the completion fails, the lock flag falls first, then the
        // message is shown, and the refresh that follows sets the controls free again.
        islem([this] { kilitliTamamla([this] { m_tamamlama->btnBiletOlusturClick(); }); });
    });
    belgeler->addWidget(m_btnBiletOlustur);
    root->addLayout(belgeler);
    root->addSpacing(8);

    auto *bar = new QHBoxLayout;
    m_btnBilet = buyukButon(page, u"btnBilet"_s, u"< Biletle"_s);
    m_btnBilet->setProperty("tag", 1);
    connect(m_btnBilet, &QPushButton::clicked, this, [this] { btnSatisClick(1); });
    m_btnOdemeTemizle = buyukButon(page, u"cxButton5"_s, u"Temizle"_s);
    connect(m_btnOdemeTemizle, &QPushButton::clicked, this,
        [this] { islem([this] { m_satis->odeme.temizle(); }); });
    auto *passoLig = buyukButon(page, u"btnPassoLig"_s, u"PassoLig"_s);
    passoLig->hide();
    connect(passoLig, &QPushButton::clicked, this, [this] { m_satis->odeme.btnPassoLig(); });
    m_btnYazdir = yazdirButonu(page);
    m_btnYeni = buyukButon(page, u"btnYeni"_s, u"Yeni Satış >|"_s);
    m_btnYeni->setMinimumWidth(150);
    m_btnYeni->setEnabled(false);
    connect(m_btnYeni, &QPushButton::clicked, this, &TMainForm::btnYeniClick);
    bar->addWidget(m_btnBilet);
    bar->addWidget(m_btnOdemeTemizle);
    bar->addStretch(1);
    bar->addWidget(passoLig);
    bar->addWidget(m_btnYazdir);
    bar->addWidget(m_btnYeni);
    root->addLayout(bar);
}

// A button in two parts: the main part prints, the arrow opens the menu with preview, export,
// design and the two card layouts. It starts disabled, and satisGoster() enables it from the
// sale's state.
QToolButton *TMainForm::yazdirButonu(QWidget *page)
{
    auto *button = new QToolButton(page);
    button->setObjectName(u"btnYazdir"_s);
    button->setText(u"Yazdır"_s);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMinimumSize(140, 44);
    QFont font = button->font();
    font.setPixelSize(16);
    font.setBold(true);
    button->setFont(font);
    button->setEnabled(false);
    connect(button, &QToolButton::clicked, this, [this] { islem([this] { m_baski->Yazdir(); }); });

    auto *menu = new QMenu(button);
    menu->setObjectName(u"pmYazdir"_s);
    // Wraps each handler in islem(), so the menu entries report errors and refresh the window
    // without repeating it. The handler is copied into the connection, because this helper is gone
    // when the menu is used.
    const auto item = [this, menu](const QString &name, const QString &text, auto handler) {
        QAction *action = menu->addAction(text, this, [this, handler] { islem(handler); });
        action->setObjectName(name);
        return action;
    };
    item(u"miOnizle"_s, u"Önizle"_s, [this] { m_baski->Onizle(); });
    item(u"miDisariyaAktar"_s, u"Dışarıya Aktar"_s, [this] { m_kayitlar->disariyaAktar(); });
    // Kept as a member because applyAuthority() shows or hides it by level. Which tab is active is
    // read when the item is clicked, not when the menu is built.
    m_miTasarla = item(
        u"miTasarla"_s, u"Tasarla"_s, [this] { m_baski->Tasarla(m_kayitlar->aktifSekme == 0); });
    item(u"miKartiBiletGibiYazdir"_s, u"Karti Bilet Gibi Yazdir"_s,
        [this] { KartYazdir(u"KartBilet.fr3"_s); });
    item(u"miVipKartYazdir"_s, u"VIP Kart Yazdır"_s, [this] { KartYazdir(u"KartVIP.fr3"_s); });
    button->setMenu(menu);
    return button;
}

void TMainForm::KartYazdir(const QString &fr3Name)
{
    m_baski->KartYazdir(fr3Name);
}

QString TMainForm::KartSayfa(int sayi) const
{
    return m_baski->KartSayfa(sayi);
}

// Starts the next sale. If the basket refuses, nothing is touched; otherwise the records and the
// completion are emptied before the sale document is told, and islem() then shows the empty sale.
void TMainForm::btnYeniClick()
{
    islem([this] {
        if (!m_satis->sepet.yeniSatis())
            return;
        kayitlariBosalt();
        if (m_belge)
            m_belge->yeniSatis();
    });
}

// Records and completion state belong to one sale and are reset together, both for a new sale and
// for a basket that was cleared.
void TMainForm::kayitlariBosalt()
{
    m_kayitlar->yeniSatis();
    m_tamamlama->yeniSatis();
}

// Runs a completion with the controls locked. The flag goes up, satisGoster() puts the lock on the
// screen, and only then does the work start. The guard takes the flag down even when the work
// throws, but the controls stay disabled until the next satisGoster().
void TMainForm::kilitliTamamla(const std::function<void()> &completion)
{
    m_tamamlaniyor = true;
    const auto kilidiAc = qScopeGuard([this] { m_tamamlaniyor = false; });
    satisGoster();
    completion();
}

// Has to run after the other methods have set their enabled states, because it overrides them.
// While a completion is running it disables; when none is, it leaves the second group of buttons
// as their own rules decided.
void TMainForm::tamamlamaKilidi()
{
    // The flag covers the whole call, including the steps around the completion; calisiyor()
    // covers the completion itself, however it was started.
    const bool serbest = !m_tamamlaniyor && !m_tamamlama->calisiyor();
    // These widgets have no other rule for being enabled in the window, so they are switched in
    // both directions here.
    for (QWidget *widget : std::initializer_list<QWidget *> {m_pnlSatisSol, m_pnlSatisOrta,
             m_pnlSepet, m_biletleme, m_btnDisariyaAktar, m_btnOdemeAl})
        widget->setEnabled(serbest);
    // A stored sale shows its payments as they were stored.
    for (QWidget *widget : std::initializer_list<QWidget *> {m_btnOdemeTemizle, m_pnlOdemeAlanlari})
        widget->setEnabled(serbest && !SatisKilidi::kilitli(m_state));
    if (serbest)
        return;
    // Only ever disabled here. Enabling them would undo what the sale, the document and the
    // completion decided earlier in the same refresh.
    for (QWidget *widget : std::initializer_list<QWidget *> {m_btnSatis, m_lblTotal, m_btnBilet,
             m_btnBiletOlustur, m_btnFisKes, m_btnFaturaKes, m_btnYazdir, m_btnYeni})
        widget->setEnabled(false);
    m_AFisKes->setEnabled(false);
    m_AFaturaKes->setEnabled(false);
    // The "Biletle" button follows this action through its changed signal and needs no entry of
    // its own in the list above.
    m_ABiletleme->setEnabled(false);
}

// Copies the document logic's decisions to the actions and buttons. Before createWindows() there
// is no such logic and the buttons stay hidden as they were built.
void TMainForm::belgeEylemleriniGoster()
{
    if (!m_belge)
        return;
    const BelgeEylemleri e = m_belge->eylemleriGuncelle();
    m_AFisKes->setText(m_state.NoFiscalReceipt ? u"Tamamla"_s : u"Fiş Kes"_s);
    // Renaming the action does not rename the button, as the two are joined by the click only.
    m_btnFisKes->setText(m_AFisKes->text());
    const struct
    {
        QAction *action;
        QPushButton *button;
        bool visible;
        bool enabled;
    } eylemler[] = {{m_AFisKes, m_btnFisKes, e.fisKesVisible, e.fisKesEnabled},
        {m_AFaturaKes, m_btnFaturaKes, e.faturaKesVisible, e.faturaKesEnabled}};
    for (const auto &a : eylemler) {
        a.action->setVisible(a.visible);
        a.action->setEnabled(a.enabled);
        a.button->setVisible(a.visible);
        a.button->setEnabled(a.enabled);
    }
    // Document and completion each have a say over the way back: it is open only when both allow
    // it. The same holds for m_btnSatis and m_lblTotal below.
    m_btnBilet->setEnabled(e.btnBiletEnabled && m_tamamlama->btnBiletEnabled);
    m_btnBiletOlustur->setVisible(e.biletOlusturVisible);
    m_btnBiletOlustur->setEnabled(m_tamamlama->btnBiletOlusturEnabled);
    m_txtDiger->setEnabled(e.txtDigerEnabled);
    m_btnSatis->setEnabled(m_belge->btnSatisEnabled() && m_tamamlama->btnSatisEnabled);
    m_lblTotal->setEnabled(m_belge->lblTotalEnabled() && m_tamamlama->lblTotalEnabled);
}

// Takes the amount of a box that was left and hands it to the payment logic, but only when the
// cashier really changed it. Signals sent while satisGoster() fills the boxes are ignored.
void TMainForm::odemeAlaniDegisti(QDoubleSpinBox *field)
{
    if (m_gosteriliyor)
        return;
    const Odeme::Alan alan = field == m_txtCurrNakit ? Odeme::Alan::CurrNakit
        : field == m_txtNakit                        ? Odeme::Alan::Nakit
        : field == m_txtKKarti                       ? Odeme::Alan::KKarti
                                                     : Odeme::Alan::Diger;
    // The held value may have more decimals than the box shows. With 33.3333 held and "33.33"
    // shown, the held value is turned into text and back, gives 33.33, equals the box and is left
    // alone; 33.34 differs and is stored.
    const OdemeDurumu &o = m_satis->odeme.durum();
    const double tutulan = alan == Odeme::Alan::CurrNakit ? o.txtCurrNakit
        : alan == Odeme::Alan::Nakit                      ? o.txtNakit
        : alan == Odeme::Alan::KKarti                     ? o.txtKKarti
                                                          : o.txtDiger;
    const double value = field->value();
    // Leaving a field the cashier did not change must not round what it holds to the
    // decimals it shows.
    if (field->isReadOnly() || value == field->valueFromText(field->textFromValue(tutulan)))
        return;
    islem([this, alan, value] { m_satis->odeme.setAlan(alan, value); });
}

// The common frame for what the cashier does: run it, show a NeskError as a message, then refresh
// the window in either case, because a step that failed may already have changed part of the sale.
// Other exceptions are not caught here.
void TMainForm::islem(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    satisGoster();
}

// Lets one code check run at a time. A second request during the first is dropped, not queued, and
// the guard frees the way again only after islem() has also refreshed the window.
void TMainForm::kodKontrolu(const std::function<void()> &handler)
{
    // Its messages take the focus from the code box: that leaving is not the cashier's.
    if (m_kodKontrolEdiliyor)
        return;
    m_kodKontrolEdiliyor = true;
    const auto bitti = qScopeGuard([this] { m_kodKontrolEdiliyor = false; });
    islem(handler);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the code box leaving its focus is of interest. The event is observed and not consumed:
    // it goes on to the base class, so the box still handles its own loss of focus.
    if (watched == m_txtKampanya && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a popup taking the focus does not leave the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            kodKontrolu([this] { m_satis->kod.txtKampanyaExit(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// Asks the sale logic to go to a page: 0 for the sale, 1 for the tickets, 2 for the payment. The
// logic may refuse. Only a successful move to page 1 tells the records that their page was
// entered.
void TMainForm::btnSatisClick(int tag)
{
    islem([this, tag] {
        if (m_satis->btnSatisClick(tag) && tag == 1)
            m_kayitlar->sayfayaGirildi();
    });
}

// Opens the sale after the login: dates, rights, the sale's own data, then the choosers filled
// from it. The choosers have to wait for FormShow(), since the catalogue they read is reached
// through the sale.
void TMainForm::satisBaslat()
{
    const QDate today = QDate::currentDate();
    {
        // Raising the earliest date can itself change the date shown, so both boxes are silenced
        // until they hold today; the logic hears nothing of this.
        const QSignalBlocker blockTarih(m_dtTarih);
        const QSignalBlocker blockPicker(m_dtPicker);
        for (QDateEdit *edit : {m_dtTarih, m_dtPicker}) {
            edit->setMinimumDate(today);
            edit->setDate(today);
        }
    }
    genisOk(m_dtTarih);
    applyAuthority();
    islem([this] { m_satis->FormShow(); });
    referanslariGoster();
    // islem() has already refreshed once, but the lists were filled after that and stand on their
    // blank row. This second pass selects the sale's actual choices in them.
    satisGoster();
}

// Fills the agency, campaign and ticket type choosers from the catalogue and the currency list
// from the rates. Each chooser keeps the record's ID behind its row, which is what the handlers
// and satisGoster() work with, never the row number.
void TMainForm::referanslariGoster()
{
    const auto fill = [](QComboBox *combo, RecordSet &set, const QStringList &columns,
                          const QString &extra) {
        auto *model = static_cast<QStandardItemModel *>(combo->model());
        model->setRowCount(0);
        // The blank first row stands for no choice. It is added even when the record set is
        // closed, so record 0 is found in row 1, and secilenId() and satisGoster() treat row 0 as
        // empty.
        model->appendRow(QList<QStandardItem *> {new QStandardItem});
        if (!set.isActive())
            return;
        for (int row = 0; row < set.recordCount(); ++row) {
            QList<QStandardItem *> items;
            for (const QString &column : columns)
                items << new QStandardItem(set.valueAt(row, set.fieldIndex(column)).toString());
            // The ID goes on the first item because the combo box reads its data from the first
            // column.
            items.first()->setData(set.valueAt(row, set.fieldIndex(u"ID"_s)), Qt::UserRole);
            if (!extra.isEmpty())
                items.first()->setData(set.valueAt(row, set.fieldIndex(extra)), Qt::UserRole + 1);
            model->appendRow(items);
        }
        combo->setCurrentIndex(0);
    };
    UrunKatalogu &k = m_satis->katalog;
    fill(m_cbAcente, k.TAcente, {u"COMPANYNAME"_s, u"PRICEPORTALSELLERNAME"_s, u"GRUP"_s}, {});
    fill(m_cbKampanya, k.TKampanya, {u"NAME"_s, u"NOTES"_s}, {});
    fill(m_cbBiletTipi, k.TBiletTipi, {u"TICKETTYPE"_s}, u"REASONREQUIRED"_s);
    m_cbDovizKodu->clear();
    m_cbDovizKodu->addItems(m_satis->kurlar.kodlar());
}

void TMainForm::tamamlamaIlerlemesi()
{
    // While the completion runs nothing but its progress changes, and the controls were locked
    // before it started; the whole sale is shown again once it has ended.
    if (m_tamamlama->calisiyor())
        ilerlemeEtiketleri();
    else
        satisGoster();
}

// Writes just the four progress properties. It is kept apart from satisGoster() so that it can run
// for every step of a completion without redrawing the whole window.
void TMainForm::ilerlemeEtiketleri()
{
    m_lblSatisComplete->setText(m_tamamlama->lblSatisComplete);
    m_lblSatisComplete->setVisible(m_tamamlama->lblSatisCompleteVisible);
    m_lblRecNo->setText(m_tamamlama->lblRecNo);
    m_lblRecNo->setVisible(m_tamamlama->lblRecNoVisible);
}

// Writes the whole sale from MainState to the controls and is the one place that does so. Signals
// that would send a shown value back as input are blocked or ignored through m_gosteriliyor.
// Enabled states come from several rules in turn, with the completion lock last, and the page is
// switched at the end when its content is ready.
void TMainForm::satisGoster()
{
    m_gosteriliyor = true;
    const MainState &s = m_state;
    const SatisSecimleri &c = s.secim;
    const OdemeDurumu &o = s.odeme;

    // An id without a button gives a null pointer, and the current choice then stays.
    if (QAbstractButton *group = m_urunGrubu->button(c.urunGrubu))
        group->setChecked(true);
    m_tiles->goster(s.TUrun);
    m_grid->setVisible(!s.TSepet.isEmpty());

    // An exclusive group does not let its checked button be cleared. It is opened for the moment,
    // so that a guest kind matching neither button leaves both unchecked.
    m_tsMisafir->setExclusive(false);
    for (QAbstractButton *button : m_tsMisafir->buttons())
        button->setChecked(m_tsMisafir->id(button) == c.misafir);
    m_tsMisafir->setExclusive(true);

    // Selects the row that carries the ID and falls back to the blank row 0 when there is no ID or
    // the list does not have it. The search starts at 1, because the blank row has no ID and would
    // read as 0.
    const auto secili = [](QComboBox *combo, std::optional<int> id) {
        const QSignalBlocker block(combo);
        int index = 0;
        for (int i = 1; id && i < combo->count(); ++i) {
            if (combo->itemData(i, Qt::UserRole).toInt() == *id)
                index = i;
        }
        combo->setCurrentIndex(index);
    };
    secili(m_cbAcente, c.acenteId);
    secili(m_cbKampanya, c.kampanyaId);
    secili(m_cbBiletTipi, c.biletTipiId);
    {
        const QSignalBlocker block(m_txtKampanya);
        // Written only when it differs: setting the text moves the cursor to the end, which would
        // disturb typing in the middle of a code.
        if (m_txtKampanya->text() != c.kampanyaKodu)
            m_txtKampanya->setText(c.kampanyaKodu);
    }
    m_cbKampanya->setEnabled(c.kampanyaEnabled);
    {
        const QSignalBlocker block(m_cbWebServis);
        m_cbWebServis->setCurrentIndex(c.cbWebServis);
    }
    m_seKampanyaMinKisi->setValue(c.kampanyaMinKisi);
    m_seKampanyaMaxKisi->setValue(c.kampanyaMaxKisi);
    m_seKampanyaMinKisi->setVisible(c.kampanyaLimitleri);
    m_seKampanyaMaxKisi->setVisible(c.kampanyaLimitleri);
    {
        const QSignalBlocker block(m_cbKomisyonlu);
        m_cbKomisyonlu->setChecked(c.komisyonsuz);
    }
    m_cbKomisyonlu->setEnabled(c.komisyonsuzEnabled);
    // Without a valid visit date both boxes keep what they show.
    if (c.ziyaretTarihi.isValid()) {
        const QSignalBlocker blockTarih(m_dtTarih);
        const QSignalBlocker blockPicker(m_dtPicker);
        m_dtTarih->setDate(c.ziyaretTarihi.date());
        m_dtPicker->setDate(c.ziyaretTarihi.date());
    }

    // Update handlers: agency and visit date are frozen once the basket has rows.
    const bool bos = m_satis->sepetBos();
    m_cbAcente->setEnabled(bos);
    m_dtPicker->setEnabled(bos);
    m_dtTarih->setEnabled(bos);
    m_ABiletleme->setEnabled(m_satis->ABiletlemeEnabled());
    m_lblTotal2->setEnabled(m_satis->ABiletlemeEnabled());
    m_ARehber->setEnabled(m_satis->ARehberEnabled());
    m_btnYazdir->setEnabled(c.yazdirEnabled);
    m_btnYeni->setEnabled(c.yeniEnabled);
    // A stored sale shows its code as it was stored.
    m_txtKampanya->setReadOnly(SatisKilidi::kilitli(m_state));
    // Before the amounts are shown: it empties the open-account amount without an agency.
    belgeEylemleriniGoster();

    m_lblTotal2->setText(o.lblTotal2);
    m_lblTotal->setText(o.lblTotal);
    m_lblToplam->setText(o.lblToplam);
    m_lblDovizToplam->setText(o.lblDovizToplam);
    m_lblDovizToplam->setVisible(o.dovizToplamVisible);
    m_lblParaUstuDoviz->setText(o.lblParaUstuDoviz);
    {
        const QSignalBlocker block(m_cbDovizKodu);
        // A currency missing from the list gives -1 and leaves the box without a selection.
        m_cbDovizKodu->setCurrentIndex(m_cbDovizKodu->findText(o.dovizKodu));
    }
    const struct
    {
        QDoubleSpinBox *field;
        double value;
    } amounts[] = {{m_txtCurrNakit, o.txtCurrNakit}, {m_txtNakit, o.txtNakit},
        {m_txtKKarti, o.txtKKarti}, {m_txtDiger, o.txtDiger}};
    // The boxes show two decimals and the state keeps the exact amounts. Blocking the signals
    // matters for that, since a rounded value must not travel back to the payment logic.
    for (const auto &a : amounts) {
        const QSignalBlocker block(a.field);
        a.field->setValue(SatisFormat::sonlu(a.value));
    }
    m_txtKKarti->setEnabled(o.kKartiEnabled);
    // Once the sale document exists it decides about the open account box in
    // belgeEylemleriniGoster(); until then having an agency is the rule.
    if (!m_belge)
        m_txtDiger->setEnabled(c.acenteId.has_value());
    // The fill button follows its box. The box is asked relative to the panel, because a lock from
    // an earlier pass may still have the panel disabled at this point; a plain isEnabled() would
    // then switch the button off, and it would stay off after the panel is freed.
    for (QDoubleSpinBox *field : {m_txtKKarti, m_txtDiger}) {
        if (auto *fill = findChild<QToolButton *>(field->objectName() + u"Kalan"_s))
            fill->setEnabled(field->isEnabledTo(m_pnlOdemeAlanlari));
    }
    m_gbTaksit->setEnabled(o.taksitEnabled);
    {
        const QSignalBlocker block(m_cbTaksitSayisi);
        // No instalment count gives -1 and an empty box, which is different from the entry "0".
        m_cbTaksitSayisi->setCurrentIndex(
            o.taksitSayisi ? m_cbTaksitSayisi->findData(*o.taksitSayisi) : -1);
    }
    ilerlemeEtiketleri();
    m_lblParaUstu->setText(m_satis->odeme.paraUstuEtiketi());
    m_txtParaUstu->setText(SatisFormat::odeme(o.txtParaUstu));
    // A new style sheet repolishes and relayouts the field even when it is the same text.
    const QString paraUstuRengi
        = m_satis->odeme.paraUstuVar() ? u"color: red;"_s : u"color: black;"_s;
    if (m_txtParaUstu->styleSheet() != paraUstuRengi)
        m_txtParaUstu->setStyleSheet(paraUstuRengi);

    // Comes after each of the enabled states set above, so that none of them can open a control
    // again during a completion.
    tamamlamaKilidi();

    QWidget *pages[] = {ui->shtSatis, ui->shtYazdir, ui->shtOdeme};
    // The array order is the page numbering used by btnSatisClick(). A number outside it is held
    // to the nearest page, so -1 shows the sale and 5 shows the payment.
    ui->pc->setCurrentWidget(pages[std::clamp(c.sayfa, 0, 2)]);
    m_gosteriliyor = false;
}
