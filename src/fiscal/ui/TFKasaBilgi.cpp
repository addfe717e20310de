/*
 * Puts the register logic behind a frameless window: button clicks go straight to the logic, and
 * its two change signals bring the status line and the log text back to the screen. The Z report
 * alone passes through the window first, because it needs a cashier code and password from a
 * second dialog.
 */
#include "fiscal/ui/TFKasaBilgi.h"

#include "fiscal/ui/TFKasiyerBaglan.h"
#include "ui_TFKasaBilgi.h"

#include <QScrollBar>

TFKasaBilgi::TFKasaBilgi(
    TYazarKasa &yk, const YazarKasaAyarlari &ayarlar, Prompt &prompt, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui::TFKasaBilgi>())
    , m_kasaBilgi(yk, ayarlar, prompt)
    , m_kasiyerBaglan(new TFKasiyerBaglan(this))
{
    m_ui->setupUi(this);
    connect(&m_kasaBilgi, &KasaBilgi::durumDegisti, this, &TFKasaBilgi::showDurum);
    connect(&m_kasaBilgi, &KasaBilgi::logDegisti, this, &TFKasaBilgi::showLog);
    connect(m_ui->btnBaglantiKontrol, &QPushButton::clicked, &m_kasaBilgi,
        &KasaBilgi::baglantiKontrolClick);
    connect(m_ui->btnBaglan, &QPushButton::clicked, &m_kasaBilgi, &KasaBilgi::baglanClick);
    connect(m_ui->btnKasiyerBaglan, &QPushButton::clicked, &m_kasaBilgi,
        &KasaBilgi::kasiyerBaglanClick);
    connect(m_ui->btnXRaporu, &QPushButton::clicked, &m_kasaBilgi, &KasaBilgi::xRaporuClick);
    connect(m_ui->btnZRaporu, &QPushButton::clicked, this, &TFKasaBilgi::zRaporu);
    showDurum();
    showLog();
}

TFKasaBilgi::~TFKasaBilgi() = default;

void TFKasaBilgi::showEvent(QShowEvent *event)
{
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        // Runs at each showing, so the window follows an owner that has moved. Subtracting its own
        // centre turns the owner's centre into a top left corner.
        move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TFKasaBilgi::showDurum()
{
    m_ui->lblKasaBilgi->setText(m_kasaBilgi.durum());
    // Painted at once: the register call that follows may take seconds.
    if (isVisible())
        m_ui->lblKasaBilgi->repaint();
}

void TFKasaBilgi::showLog()
{
    m_ui->mm->setPlainText(m_kasaBilgi.log());
    // Replacing the text puts the view back at the top; the newest lines are at the end.
    m_ui->mm->verticalScrollBar()->setValue(m_ui->mm->verticalScrollBar()->maximum());
    if (isVisible())
        m_ui->mm->repaint();
}

void TFKasaBilgi::zRaporu()
{
    m_kasiyerBaglan->temizle();
    if (m_kasiyerBaglan->exec() != QDialog::Accepted)
        return;
    // Both texts are copied out before the boxes are emptied, so the password does not stay in the
    // hidden dialog while the report runs.
    const QString kod = m_kasiyerBaglan->kasiyerKodu();
    const QString sifre = m_kasiyerBaglan->sifre();
    m_kasiyerBaglan->temizle();
    m_kasaBilgi.zRaporuClick(kod, sifre);
}
