#include "forms/TMainForm.h"

#include "app/AppVersion.h"
#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/Workstation.h"
#include "forms/TFDbBaglantiOlustur.h"
#include "forms/TFGiris.h"
#include "forms/TFKasaBilgi.h"
#include "ui_TMainForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTime>
#include <QTimer>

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
{
    ui->setupUi(this);
    ui->pc->tabBar()->hide();
    ui->pc->setCurrentWidget(ui->shtSatis);

    m_popIslem->setObjectName(u"popIslem"_s);
    m_popIslem->addActions({ui->miGiderPusulasi, ui->miKasaKapat, ui->miKasaRaporu, ui->miAnalizler,
                            ui->miAdminSatislari, ui->miRaporlar});
    m_popIslem->addSeparator();
    m_popIslem->addActions({ui->miKasaRaporuTasarla, ui->AYazarkasa, ui->miSms, ui->miKiosk,
                            ui->miBiletTopluDegisiklik});
    ui->btnInfo->setMenu(m_popIslem);
    addActions(m_popIslem->actions());
    addActions({ui->AKampanyaAltKodlari, ui->AYakalaCo});

    // The windows behind these items come with later parts of the program.
    using Gate = AuthorityGates::Gate;
    wireItem(ui->miGiderPusulasi, std::nullopt, nullptr);
    wireItem(ui->miKasaKapat, std::nullopt, nullptr);
    wireItem(ui->miKasaRaporu, std::nullopt, nullptr);
    wireItem(ui->miAnalizler, Gate::Analizler, nullptr);
    wireItem(ui->miAdminSatislari, Gate::AdminSatislari, nullptr);
    wireItem(ui->miRaporlar, Gate::Raporlar, nullptr);
    wireItem(ui->miKasaRaporuTasarla, Gate::KasaRaporuTasarla, nullptr);
    wireItem(ui->miSms, Gate::Sms, nullptr);
    wireItem(ui->miKiosk, std::nullopt, nullptr);
    wireItem(ui->miBiletTopluDegisiklik, std::nullopt, nullptr);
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
    tmrSaatTimer();

    connect(ui->btnKapat, &QPushButton::clicked, this, &TMainForm::btnKapatClick);
    connect(ui->btnInfo, &QToolButton::clicked, this, &TMainForm::btnInfoClick);

    m_terminate = m_startUp.FormCreate() == StartUp::Outcome::Terminate;
    if (m_state.FormTitleBar)
        setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    else
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(clientWidth, clientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui->lblFirmaIsim->setText(m_startUp.firmaIsim());
}

TMainForm::~TMainForm()
{
    delete ui;
}

void TMainForm::createWindows()
{
    m_giris = new TFGiris(m_state, this);
    m_kasaBilgi = new TFKasaBilgi(m_state.yk, m_state.yazarKasaAyarlari(), m_state.prompt, this);
    m_dbBaglantiOlustur = new TFDbBaglantiOlustur(m_state.config, this);
    m_giris->setConnectionDialog([this] { m_dbBaglantiOlustur->exec(); });
    wireItem(ui->AYazarkasa, std::nullopt, [this] {
        m_kasaBilgi->show();
        m_kasaBilgi->raise();
    });
}

void TMainForm::wireItem(QAction *action, std::optional<AuthorityGates::Gate> gate,
                         std::function<void()> open)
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
    m_shown = true;
    // After the frame has painted, so that the login opens over a visible window.
    QTimer::singleShot(0, this, &TMainForm::FormShow);
}

void TMainForm::FormShow()
{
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
        m_startUp.AfterLogin();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    applyAuthority();
    if (mode.KioskMode || mode.ErpTransferMode) {
        // The kiosk and transfer windows are not part of this build yet: nothing to hand over to.
        for (QAction *action : m_popIslem->actions())
            action->setEnabled(false);
        close();
    }
}

void TMainForm::applyAuthority()
{
    const bool design = m_state.gates.allows(AuthorityGates::Gate::DesignItemsVisible,
                                             m_state.FAdminLevel);
    ui->miKasaRaporuTasarla->setVisible(design);
}

void TMainForm::tmrSaatTimer()
{
    m_sbClock->setText(QLocale().toString(QTime::currentTime(), u"HH:mm:ss"_s));
}

void TMainForm::btnKapatClick()
{
    if (AskYesNo(m_state.prompt, u"Programdan Kapatılsın mı??"_s))
        QApplication::exit(0);
}

void TMainForm::btnInfoClick()
{
    m_state.prompt.message(u"System MAC-ADDRESS : "_s + GetMacAddress(u"\\\\localhost"_s));
}
