/*
 * Lists report templates and passes the selected name to the selection object, which does the
 * showing, designing and creating. The constructor just wires the buttons; the list and the
 * buttons' visibility are set by hazirla(), which must run before the window is useful and runs
 * again after a creation.
 */
#include "reports/ui/TFRaporSec2.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "ui_TFRaporSec2.h"

#include <QFileDialog>

TFRaporSec2::TFRaporSec2(MainState &state, ReportOutput &output, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TFRaporSec2)
    , m_state(state)
    , m_secim(state, output)
{
    ui->setupUi(this);
    m_secim.dosyaSec
        = [this](const QString &folder, const QString &title) -> std::optional<QString> {
        const QString file = QFileDialog::getSaveFileName(
            this, title, folder, QStringLiteral("Rapor Şablonları (*.fr3)"));
        // An empty name means the dialog was cancelled.
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    connect(ui->btnGoster, &QPushButton::clicked, this,
        [this] { calistir([this] { m_secim.Goster(secili()); }); });
    connect(ui->lstRaporlar, &QListWidget::itemDoubleClicked, this, [this] {
        // Hiding the button does not stop a double click, so the permission is asked again here.
        if (m_secim.gosterilebilir())
            calistir([this] { m_secim.Goster(secili()); });
    });
    connect(ui->btnTasarla, &QPushButton::clicked, this,
        [this] { calistir([this] { m_secim.Tasarla(secili()); }); });
    connect(ui->btnOlustur, &QPushButton::clicked, this, [this] {
        calistir([this] { m_secim.Olustur(); });
        // Runs after a failed creation too, because calistir() has already dealt with the
        // NeskError.
        hazirla();
    });
    connect(ui->btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

TFRaporSec2::~TFRaporSec2()
{
    delete ui;
}

void TFRaporSec2::hazirla()
{
    // Clearing the list loses the selection, so the name is remembered and selected again if it is
    // still listed.
    const QString current = secili();
    ui->lstRaporlar->clear();
    ui->lstRaporlar->addItems(m_secim.dosyalar());
    const auto found = ui->lstRaporlar->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        ui->lstRaporlar->setCurrentItem(found.first());
    ui->btnGoster->setVisible(m_secim.gosterilebilir());
    ui->btnTasarla->setVisible(m_secim.tasarlanabilir());
    ui->btnOlustur->setVisible(m_secim.olusturulabilir());
}

void TFRaporSec2::goster()
{
    hazirla();
    exec();
}

// Without a selection the name is empty, and the actions are called with that empty name.
QString TFRaporSec2::secili() const
{
    const QListWidgetItem *item = ui->lstRaporlar->currentItem();
    return item ? item->text() : QString();
}

void TFRaporSec2::calistir(const std::function<void()> &action)
{
    try {
        action();
    } catch (const NeskError &e) {
        // Template faults (ReportError) name the file and the object.
        m_state.prompt.error(e.text());
    }
    // Returns the keyboard to the list after success and after a shown error alike.
    ui->lstRaporlar->setFocus();
}
