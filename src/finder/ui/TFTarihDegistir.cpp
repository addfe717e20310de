/*
 * Asks for a new date in a modal dialog that does not go below a given earliest day.
 */
#include "finder/ui/TFTarihDegistir.h"

#include "ui_TFTarihDegistir.h"

TFTarihDegistir::TFTarihDegistir(const QDate &eski, const QDate &enErken, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFTarihDegistir>())
    , m_bugun(enErken)
{
    m_ui->setupUi(this);
    // The minimum comes first, so an older date is raised to it: 3 May with a minimum of 10 May
    // opens on 10 May. The "today" button sets this same earliest day.
    m_ui->deTarih->setMinimumDate(enErken);
    m_ui->deTarih->setDate(eski);
    connect(
        m_ui->btnBugun, &QToolButton::clicked, this, [this] { m_ui->deTarih->setDate(m_bugun); });
    connect(m_ui->btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnIptal, &QPushButton::clicked, this, &QDialog::reject);
}

TFTarihDegistir::~TFTarihDegistir() = default;

QDate TFTarihDegistir::tarih() const
{
    return m_ui->deTarih->date();
}

std::optional<QDate> TFTarihDegistir::sor(const QDate &eski, const QDate &enErken, QWidget *parent)
{
    TFTarihDegistir dialog(eski, enErken, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.tarih();
}
