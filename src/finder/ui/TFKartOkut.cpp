/*
 * Asks for a card number in a modal dialog, typed or filled in by the reader function.
 */
#include "finder/ui/TFKartOkut.h"

#include "ui_TFKartOkut.h"

TFKartOkut::TFKartOkut(std::function<QString()> okuyucu, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFKartOkut>())
    , m_okuyucu(std::move(okuyucu))
{
    m_ui->setupUi(this);
    connect(m_ui->btnOku, &QToolButton::clicked, this, &TFKartOkut::kartOku);
    connect(m_ui->btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnIptal, &QPushButton::clicked, this, &QDialog::reject);
}

TFKartOkut::~TFKartOkut() = default;

QString TFKartOkut::kartNo() const
{
    return m_ui->txtKartNo->text();
}

void TFKartOkut::kartOku()
{
    // What the reader returns replaces the typed text. Without a reader the button only moves the
    // focus to the box.
    if (m_okuyucu)
        m_ui->txtKartNo->setText(m_okuyucu());
    m_ui->txtKartNo->setFocus();
}

std::optional<QString> TFKartOkut::oku(const std::function<QString()> &okuyucu, QWidget *parent)
{
    TFKartOkut dialog(okuyucu, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty box gives an empty string, which callers must tell apart from nullopt.
    return dialog.kartNo();
}
