/*
 * Collects the login and passes it to LoginFlow, which decides; btnGirisClick accepts the dialog
 * only on its yes.
 */
#include "app/ui/TFGiris.h"

#include "app/AppVersion.h"
#include "app/LoginFlow.h"
#include "app/MainState.h"
#include "ui_TFGiris.h"

using namespace Qt::StringLiterals;

TFGiris::TFGiris(MainState &state, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFGiris), m_state(state)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Added to the dialog itself so that the action's shortcut works without a button or menu.
    addAction(ui->ADbBaglantisi);
    connect(ui->btnGiris, &QPushButton::clicked, this, &TFGiris::btnGirisClick);
    connect(ui->btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->ADbBaglantisi, &QAction::triggered, this, [this] {
        // Without a dialog set, an empty function stands in for it.
        LoginFlow(m_state).DbBaglantisi(m_showConnectionDialog ? m_showConnectionDialog : [] {});
    });
}

TFGiris::~TFGiris()
{
    delete ui;
}

void TFGiris::showEvent(QShowEvent *event)
{
    ui->lblVers->setText(u"Nesk v"_s + AppVersion());
    ui->txtKullanici->setFocus();
    QDialog::showEvent(event);
}

void TFGiris::btnGirisClick()
{
    // A refused login leaves the window open for another try.
    if (LoginFlow(m_state).Giris(ui->txtKullanici->text(), ui->txtParola->text()))
        accept();
}
