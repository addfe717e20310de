/*
 * Edits the fourteen values of the count row: doldur() copies them from the model into the boxes,
 * and accept() sends the texts to the closing logic in one call. Nothing reaches the logic before
 * "Tamam", so "İptal" simply drops what was typed.
 */
#include "closing/ui/TFKasaSayimi.h"

#include "closing/KasaKapama.h"
#include "closing/KasaSayimModel.h"
#include "ui_TFKasaSayimi.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TFKasaSayimi::TFKasaSayimi(KasaKapama &kapama, const KasaSayimModel &model, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFKasaSayimi>())
    , m_kapama(kapama)
    , m_model(model)
{
    m_ui->setupUi(this);
    // The order is shared with the model and sayimFormunuGir(): index 7 is txtK050 in
    // m_model.metin(7), in the texts sent and in a refusal.
    m_kutular = {m_ui->txtB200, m_ui->txtB100, m_ui->txtB050, m_ui->txtB020, m_ui->txtB010,
        m_ui->txtB005, m_ui->txtB001, m_ui->txtK050, m_ui->txtK025, m_ui->txtK010, m_ui->txtK005,
        m_ui->txtA001, m_ui->txtA002, m_ui->txtA003};
    m_ui->bbTamamIptal->button(QDialogButtonBox::Ok)->setText(u"Tamam"_s);
    m_ui->bbTamamIptal->button(QDialogButtonBox::Cancel)->setText(u"İptal"_s);
    connect(m_ui->bbTamamIptal, &QDialogButtonBox::accepted, this, &TFKasaSayimi::accept);
    connect(m_ui->bbTamamIptal, &QDialogButtonBox::rejected, this, &TFKasaSayimi::reject);
}

TFKasaSayimi::~TFKasaSayimi() = default;

void TFKasaSayimi::doldur()
{
    for (int i = 0; i < m_kutular.size(); ++i)
        m_kutular[i]->setText(m_model.metin(i));
    m_kutular.first()->setFocus();
    m_kutular.first()->selectAll();
}

void TFKasaSayimi::accept()
{
    QStringList metinler;
    for (const QLineEdit *kutu : std::as_const(m_kutular))
        metinler << kutu->text();
    const int reddedilen = m_kapama.sayimFormunuGir(metinler);
    // A negative result means nothing was refused. value() falls back to the first box for an
    // index past the end, such as 14.
    if (reddedilen >= 0) {
        m_kutular.value(reddedilen, m_kutular.first())->setFocus();
        m_kutular.value(reddedilen, m_kutular.first())->selectAll();
        return;
    }
    QDialog::accept();
}
