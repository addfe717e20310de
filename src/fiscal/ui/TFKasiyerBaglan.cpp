/*
 * Two text boxes in a modal dialog: the caller runs exec(), reads both after acceptance, and
 * empties them with temizle(), which also returns the focus to the code box.
 */
#include "fiscal/ui/TFKasiyerBaglan.h"

#include "ui_TFKasiyerBaglan.h"

TFKasiyerBaglan::TFKasiyerBaglan(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFKasiyerBaglan>())
{
    m_ui->setupUi(this);
}

TFKasiyerBaglan::~TFKasiyerBaglan() = default;

QString TFKasiyerBaglan::kasiyerKodu() const
{
    return m_ui->txtKasiyer->text();
}

QString TFKasiyerBaglan::sifre() const
{
    return m_ui->txtSifre->text();
}

void TFKasiyerBaglan::temizle()
{
    m_ui->txtKasiyer->clear();
    m_ui->txtSifre->clear();
    m_ui->txtKasiyer->setFocus();
}
