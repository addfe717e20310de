/*
 * Carries the fields of one basket line between an Ozellestir object and the dialog's widgets.
 * doldur() lets Ozellestir load the line and copies its fields into the widgets; btnTamamClick()
 * copies them back and calls tamam(), which decides whether the dialog closes. Between the two
 * calls the edits live in the widgets alone, so cancelling leaves Ozellestir's fields as they were
 * loaded.
 */
#include "sale/ui/TFOzellestir.h"

#include "sale/Ozellestir.h"
#include "ui_TFOzellestir.h"

using namespace Qt::StringLiterals;

TFOzellestir::TFOzellestir(Ozellestir &ozellestir, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFOzellestir>())
    , m_ozellestir(ozellestir)
{
    m_ui->setupUi(this);
    setObjectName(u"FOzellestir"_s);
    const QStringList sekiller = Ozellestir::gelirlestirmeSekilleri();
    // Each entry carries its position as data; doldur() finds the entry by that number and
    // btnTamamClick() reads it back, so the texts play no part.
    for (int value = 0; value < sekiller.size(); ++value)
        m_ui->txtGelirlestirme->addItem(sekiller[value], value);
    m_ui->dBitis->setDisplayFormat(u"dd.MM.yyyy"_s);
    connect(m_ui->btnTamam, &QPushButton::clicked, this, &TFOzellestir::btnTamamClick);
    connect(m_ui->btnIptal, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui::TFOzellestir to delete it, and the header
// only declares it.
TFOzellestir::~TFOzellestir() = default;

bool TFOzellestir::doldur(int row)
{
    Ozellestir &o = m_ozellestir;
    if (!o.doldur(row))
        return false;
    m_ui->txtUrunFiyati->setValue(o.txtUrunFiyati);
    m_ui->txtGelirlestirme->setCurrentIndex(m_ui->txtGelirlestirme->findData(o.txtGelirlestirme));
    m_ui->txtUrunAdi->setText(o.txtUrunAdi);
    m_ui->dBitis->setDate(o.dBitis);
    m_ui->cbSepetinTamaminaUygula->setChecked(o.sepetinTamaminaUygula);
    m_ui->tePromoCode->setText(o.tePromoCode());
    m_ui->gbOzellestir->setVisible(o.ustGrupVisible());
    adjustSize();
    return true;
}

void TFOzellestir::goster(int row)
{
    if (!doldur(row))
        return;
    // doldur() has already adjusted the size, so rect() is final: a 400 by 200 dialog has its
    // centre at (199, 99), and that offset is taken from the parent's centre.
    if (QWidget *main = parentWidget())
        move(main->geometry().center() - rect().center());
    exec();
}

void TFOzellestir::btnTamamClick()
{
    Ozellestir &o = m_ozellestir;
    o.txtUrunFiyati = m_ui->txtUrunFiyati->value();
    o.txtGelirlestirme = m_ui->txtGelirlestirme->currentData().toInt();
    o.txtUrunAdi = m_ui->txtUrunAdi->text();
    o.dBitis = m_ui->dBitis->date();
    o.sepetinTamaminaUygula = m_ui->cbSepetinTamaminaUygula->isChecked();
    o.setTePromoCode(m_ui->tePromoCode->text());
    const bool kapat = o.tamam();
    // Read back after tamam(), so that the box agrees with Ozellestir when the dialog stays open.
    m_ui->cbSepetinTamaminaUygula->setChecked(o.sepetinTamaminaUygula);
    if (kapat)
        accept();
}
