/*
 * Runs the operations window: one entry method per job sets the title, shows the job's page and
 * fills or clears fields where needed, and the ...Ac variants then open it modally. Button clicks
 * go through islem, which turns a NeskError into a message and leaves the window open. The working
 * objects are built once with the window and share the connection and prompt of MainState, which
 * must therefore outlive it.
 */
#include "admin/ui/TFIslemler.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ui/IlerlemePenceresi.h"
#include "ui_TFIslemler.h"

using namespace Qt::StringLiterals;

// The portal number is converted once, here, so a later change of FPortalId does not reach
// m_kodlar. Text that is not a number gives 0.
TFIslemler::TFIslemler(MainState &state, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFIslemler>())
    , m_state(state)
    , m_karaListe(state.connections.DB)
    , m_kodlar(state.connections.DB, state.prompt, state.FPortalId.toInt())
    , m_sms(state.prompt)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFrameLikeBorder();
    connect(m_ui->cbKaraListe, &QCheckBox::toggled, m_ui->txtSebep, &QWidget::setEnabled);
    connect(m_ui->btnKaydet, &QPushButton::clicked, this, &TFIslemler::kaydet);
    connect(m_ui->btnTxtDosyadanEkle, &QPushButton::clicked, this, &TFIslemler::txtDosyadanEkle);
    connect(m_ui->btnSmsGonder, &QPushButton::clicked, this, &TFIslemler::smsGonder);
    connect(m_ui->txtCepTel, &QLineEdit::returnPressed, this, &TFIslemler::smsGonder);
    connect(m_ui->btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    TabSec(Sekme::KaraListe);
}

// Defined here because unique_ptr needs the complete Ui::TFIslemler to delete it, and the header
// only declares that class.
TFIslemler::~TFIslemler() = default;

void TFIslemler::setFrameLikeBorder()
{
    // Without a title bar the window keeps a visible edge over the main window.
    setStyleSheet(u"TFIslemler { border: 1px solid palette(dark); }"_s);
}

void TFIslemler::TabSec(Sekme sekme)
{
    QTabWidget *pc = m_ui->pcIslemler;
    // The order must follow the enum Sekme, whose value is the index: Sekme::Kampanya is 2 and
    // picks tsKampanya.
    QWidget *const pages[] = {m_ui->tsKaraListe, m_ui->tsIade, m_ui->tsKampanya, m_ui->tsSMS};
    QWidget *chosen = pages[int(sekme)];
    for (QWidget *page : pages)
        pc->setTabVisible(pc->indexOf(page), page == chosen);
    pc->setCurrentWidget(chosen);
    m_sekme = sekme;
}

void TFIslemler::basligiYaz(const QString &baslik)
{
    setWindowTitle(baslik);
    m_ui->lblBaslik->setText(baslik);
}

bool TFIslemler::KaraListe(qint64 guestId)
{
    basligiYaz(u"Kara Liste"_s);
    TabSec(Sekme::KaraListe);
    if (!m_karaListe.oku(guestId)) {
        m_state.prompt.message(u"Kayıt Bulunamadı"_s);
        return false;
    }
    m_ui->cbKaraListe->setChecked(m_karaListe.blackList());
    m_ui->txtSebep->setText(m_karaListe.sebep());
    // Set directly as well, because toggled is not emitted when setChecked leaves the box as it
    // was.
    m_ui->txtSebep->setEnabled(m_karaListe.blackList());
    return true;
}

void TFIslemler::Kampanya()
{
    // Checked before anything changes: a refusal throws and leaves the page and its title as they
    // were.
    m_state.gates.require(AuthorityGates::Gate::KampanyaAltKodlari, m_state.FAdminLevel);
    basligiYaz(u"Kampanya Alt Kod Ekle"_s);
    TabSec(Sekme::Kampanya);
    m_ui->cbKampanya->clear();
    for (const KampanyaSecenegi &k : m_kodlar.Kampanya()) {
        // The campaign's id travels as item data, which txtDosyadanEkle reads back; the visible
        // text is only the code, or the name when there is no code.
        m_ui->cbKampanya->addItem(k.code.isEmpty() ? k.name : k.code, k.id);
        m_ui->cbKampanya->setItemData(m_ui->cbKampanya->count() - 1, k.name, Qt::ToolTipRole);
    }
    // Nothing is preselected, so the person has to pick the campaign. Until then currentData is
    // invalid and the import gets campaign 0.
    m_ui->cbKampanya->setCurrentIndex(-1);
    m_ui->mmKodlar->clear();
}

void TFIslemler::Sms()
{
    m_state.gates.require(AuthorityGates::Gate::Sms, m_state.FAdminLevel);
    basligiYaz(u"SMS Gönder"_s);
    TabSec(Sekme::Sms);
}

int TFIslemler::karaListeAc(qint64 guestId)
{
    // Stays Rejected when the guest has no row or the read throws, as exec is then not reached.
    int result = QDialog::Rejected;
    islem([&] {
        if (KaraListe(guestId))
            result = exec();
    });
    return result;
}

// Unlike karaListeAc this does not go through islem, so a refused authority reaches the caller as
// NeskError.
int TFIslemler::kampanyaAc()
{
    Kampanya();
    return exec();
}

int TFIslemler::smsAc()
{
    Sms();
    return exec();
}

void TFIslemler::islem(const std::function<void()> &handler)
{
    // Only NeskError is caught; another exception type would pass through.
    try {
        handler();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}

void TFIslemler::kaydet()
{
    islem([this] {
        // A throw skips accept, so after a failed save the window stays open with what was typed.
        m_karaListe.kaydet(m_ui->cbKaraListe->isChecked(), m_ui->txtSebep->text());
        accept();
    });
}

void TFIslemler::txtDosyadanEkle()
{
    const QVariant campaign = m_ui->cbKampanya->currentData();
    const int campaignId = campaign.isValid() ? campaign.toInt() : 0;
    // Made at the first part only: before that the question and the file choice are open.
    IlerlemePenceresi ilerleme(this, u"kodIlerlemesi"_s, u"Kampanya Alt Kod Ekle"_s, 300);
    // Index of the first report line not yet listed, kept between calls because each report holds
    // the earlier lines too. With 200 lines and then 400, the second call adds only 200 to 399.
    qsizetype yazilan = 0;
    const auto listele = [this, &yazilan](const KampanyaKoduAktarimi::Rapor &rapor) {
        QStringList lines;
        for (; yazilan < rapor.satirlar.size(); ++yazilan)
            lines << KampanyaKoduAktarimi::satirMetni(rapor.satirlar.at(yazilan));
        if (!lines.isEmpty())
            m_ui->mmKodlar->appendPlainText(lines.join(u'\n'));
    };
    const auto adim = [&](const KampanyaKoduAktarimi::Rapor &sofar, int total) {
        listele(sofar);
        // Lets the window paint and the cancel button work between two parts.
        return ilerleme.bildir(u"Kampanya kodları ekleniyor…"_s, int(sofar.satirlar.size()), total);
    };
    islem([&] {
        m_ui->mmKodlar->clear();
        const auto rapor = m_kodlar.TxtDosyadanEkle(campaignId, adim);
        // The progress window is closed before the summary is written; without a report there is
        // no summary.
        ilerleme.kapat();
        if (rapor)
            m_ui->mmKodlar->appendPlainText(KampanyaKoduAktarimi::ozet(*rapor));
    });
}

void TFIslemler::smsGonder()
{
    islem([this] {
        // Read again at each click, so changed settings apply to the next SMS without reopening
        // the window.
        const SmsAyarlari ayarlar = SmsAyarlari::oku(m_state.config);
        const auto line = m_sms.gonder(ayarlar, m_ui->txtAdSoyad->text(), m_ui->txtCepTel->text());
        if (line)
            m_ui->mmSonuc->appendPlainText(*line);
    });
}
