/*
 * Connects the dialog's fields and buttons to a YakalaCo, which does the partner work and reports
 * back through signals. Button clicks run inside calistir, so a NeskError ends in a message
 * instead of leaving the slot. The log and code fields follow the YakalaCo object, so changes made
 * by the sale appear here as well.
 */
#include "partners/ui/TFYakalaCo.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "partners/YakalaCo.h"
#include "ui_TFYakalaCo.h"

#include <QScrollBar>

using namespace Qt::StringLiterals;

TFYakalaCo::TFYakalaCo(MainState &state, QWidget *parent)
    : TFYakalaCo(std::make_unique<YakalaCo>(PartnerAyarlari::oku(state.config),
                     state.connections.DB, state.prompt, state.FPortalId.toInt()),
        nullptr, state.prompt, parent)
{
}

TFYakalaCo::TFYakalaCo(YakalaCo &yakala, Prompt &prompt, QWidget *parent)
    : TFYakalaCo(nullptr, &yakala, prompt, parent)
{
}

// Both public constructors end here, and one of owned and shown must be set. The choice tests
// m_owned because the parameter has already been moved from; m_owned must therefore stay declared
// before m_yakala.
TFYakalaCo::TFYakalaCo(
    std::unique_ptr<YakalaCo> owned, YakalaCo *shown, Prompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFYakalaCo>())
    , m_owned(std::move(owned))
    , m_yakala(m_owned ? *m_owned : *shown)
    , m_prompt(prompt)
{
    m_ui->setupUi(this);
    const PartnerAyarlari &ayarlar = m_yakala.ayarlar();
    m_ui->teDealId->setText(QString::number(ayarlar.dealId));
    m_ui->cbIsSubDeal->setChecked(ayarlar.isSubDeal);
    m_ui->teSecurityCode->setText(ayarlar.telekomSecurityCode);
    m_ui->teCode->setText(m_yakala.kod());
    // A login may have happened before this window existed, so the state is read once here and
    // followed by signal afterwards.
    m_ui->btnKontrol->setEnabled(m_yakala.oturumVar());
    // Set before toggled is connected, so filling in the box does not write back to YakalaCo.
    m_ui->cbTest->setChecked(m_yakala.test());

    connect(&m_yakala, &YakalaCo::logDegisti, this, &TFYakalaCo::showLog);
    connect(&m_yakala, &YakalaCo::kodDegisti, m_ui->teCode, &QLineEdit::setText);
    connect(&m_yakala, &YakalaCo::oturumAcildi, m_ui->btnKontrol,
        [this] { m_ui->btnKontrol->setEnabled(true); });
    connect(m_ui->cbTest, &QCheckBox::toggled, this, [this](bool on) { m_yakala.setTest(on); });
    connect(m_ui->btnYakala, &QPushButton::clicked, this, &TFYakalaCo::yakala);
    connect(m_ui->btnKontrol, &QPushButton::clicked, this, &TFYakalaCo::kontrol);
    connect(m_ui->btnTamamla, &QPushButton::clicked, this, &TFYakalaCo::tamamla);
    connect(m_ui->btnSorgula, &QPushButton::clicked, this, &TFYakalaCo::sorgula);
    connect(m_ui->btnKapat, &QPushButton::clicked, this, &QDialog::close);
    // Shows lines logged before the connection was made.
    showLog();
}

// Defined here because the unique_ptr members need the complete Ui and YakalaCo types to delete
// them.
TFYakalaCo::~TFYakalaCo() = default;

// Only NeskError is caught; other exceptions pass through.
template<typename Step>
void TFYakalaCo::calistir(Step step)
{
    try {
        step();
    } catch (const NeskError &error) {
        m_prompt.error(error.text());
    }
}

void TFYakalaCo::showLog()
{
    m_ui->mmLog->setPlainText(m_yakala.mmLog().join(u'\n'));
    // The maximum is read after the text is replaced, so the view ends at the newest line.
    m_ui->mmLog->verticalScrollBar()->setValue(m_ui->mmLog->verticalScrollBar()->maximum());
}

void TFYakalaCo::yakala()
{
    calistir([this] { m_yakala.SessionAl(); });
}

void TFYakalaCo::kontrol()
{
    calistir([this] {
        bool ok = false;
        const int dealId = m_ui->teDealId->text().toInt(&ok);
        if (!ok)
            throw NeskError(u"'%1' geçerli bir tamsayı değil."_s.arg(m_ui->teDealId->text()));
        // The deal id comes from the editable field, but an accepted code is registered under the
        // first campaign of the settings. Redemption is enabled by "1" and disabled by a refusal.
        const QString sonuc
            = m_yakala.SipKontrol(m_ui->teCode->text(), dealId, m_yakala.ayarlar().campaignId);
        m_ui->btnTamamla->setEnabled(sonuc == u"1"_s);
    });
}

void TFYakalaCo::tamamla()
{
    calistir([this] { m_yakala.SipTamamla(m_ui->teCode->text()); });
}

// The result is not used, since YakalaCo shows the outcome itself.
void TFYakalaCo::sorgula()
{
    calistir([this] {
        m_yakala.Sorgula(
            m_ui->teCepTel->text(), m_ui->teSMSKodu->text(), m_ui->teSecurityCode->text());
    });
}
