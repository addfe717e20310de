/*
 * Draws the payment page and turns the cashier's input into calls on the sale. Amounts, currency,
 * instalments and print commands run through islem, which shows a NeskError as a prompt and then
 * emits islemBitti; the listener is expected to answer by calling goster. State flows back the
 * other way: goster copies MainState into the widgets with their signals held off, so showing a
 * value is not taken for a new entry. The fiscal buttons work through two QActions whose texts and
 * states come from the SatisBelgesi given to setBelge. kilitle narrows what goster enabled, so it
 * has to run after it.
 */
#include "sale/ui/OdemeSayfasi.h"

#include "app/MainState.h"
#include "booth/SatisFormat.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "fiscal/SatisBelgesi.h"
#include "sale/SatisEkrani.h"
#include "sale/SatisTamamlama.h"
#include "sale/ui/SatisStili.h"
#include "tickets/BiletKartBaskisi.h"
#include "tickets/BiletKartKayitlari.h"
#include "ui_OdemeSayfasi.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

OdemeSayfasi::OdemeSayfasi(MainState &state, SatisEkrani &satis, SatisTamamlama &tamamlama,
    BiletKartKayitlari &kayitlar, BiletKartBaskisi &baski, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::OdemeSayfasi)
    , m_state(state)
    , m_satis(satis)
    , m_tamamlama(tamamlama)
    , m_kayitlar(kayitlar)
    , m_baski(baski)
    , m_AFisKes(new QAction(u"Fiş Kes"_s, this))
    , m_AFaturaKes(new QAction(u"Fatura Kes"_s, this))
{
    // setupUi comes first because the styling, the print menu and the connections below all use
    // the widgets it creates.
    ui->setupUi(this);
    m_AFisKes->setObjectName(u"AFisKes"_s);
    m_AFaturaKes->setObjectName(u"AFaturaKes"_s);
    // Both actions start hidden and are shown from belgeEylemleriniGoster, which does nothing
    // until setBelge has supplied a document object.
    m_AFisKes->setVisible(false);
    m_AFaturaKes->setVisible(false);

    SatisStili::yazi(ui->lblToplamBaslik, 20, true);
    SatisStili::yazi(ui->lblToplam, 34, true);
    SatisStili::yazi(ui->lblDovizToplam, 28, true);
    for (QWidget *label : {ui->lblCurrNakit, ui->lblNakit, ui->lblKKarti, ui->lblDiger})
        SatisStili::yazi(label, 18, true);
    SatisStili::yazi(ui->lblParaUstu, 20, true);
    SatisStili::yazi(ui->txtParaUstu, 26, true);
    for (QWidget *label : {ui->lblParaUstuDoviz, ui->lblSatisComplete, ui->lblRecNo})
        SatisStili::yazi(label, 16, true);
    for (QWidget *button : std::initializer_list<QWidget *> {ui->btnFaturaKes, ui->btnFisKes,
             ui->btnBiletOlustur, ui->btnSatis2, ui->btnBilet, ui->cxButton5, ui->btnPassoLig,
             ui->btnYazdir, ui->btnYeni})
        SatisStili::yazi(button, 16, true);
    for (QDoubleSpinBox *field : {ui->txtCurrNakit, ui->txtNakit, ui->txtKKarti, ui->txtDiger})
        SatisStili::tutarAlani(field);
    // A palette, not a style sheet: the spin box keeps one palette, so the style's cached
    // pixmap of it is reused instead of a new one being cached at every repaint.
    QPalette hesaplanan = ui->txtNakit->palette();
    // The palette is read back after tutarAlani has styled the field, so only the Base colour
    // differs from the other amount fields.
    hesaplanan.setColor(QPalette::Base, QColor(0xee, 0xf1, 0xf4));
    ui->txtNakit->setPalette(hesaplanan);
    // The list runs 0, 2, 3 up to 12 with no entry for 1, so position and count differ: 3
    // instalments sit at index 2. The count is therefore stored as item data, and both reading and
    // showing go through that data.
    ui->cbTaksitSayisi->addItem(u"0"_s, 0);
    for (int count = 2; count <= 12; ++count)
        ui->cbTaksitSayisi->addItem(QString::number(count), count);
    yazdirMenusu();
    baglan();
}

OdemeSayfasi::~OdemeSayfasi()
{
    delete ui;
}

void OdemeSayfasi::setBelge(SatisBelgesi *belge)
{
    m_belge = belge;
}

void OdemeSayfasi::tasarimGoster(bool gorunur)
{
    // Needs the menu item made by yazdirMenusu, which the constructor runs before anyone can call
    // this.
    m_miTasarla->setVisible(gorunur);
}

void OdemeSayfasi::baglan()
{
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { emit menuIstendi(mapToGlobal(pos)); });
    // One row ties an amount field to its remainder button and to the sale's name for that amount.
    // A new payment field also needs its place in odemeAlaniDegisti and in the amounts table of
    // goster.
    const struct
    {
        QDoubleSpinBox *field;
        QToolButton *kalan;
        Odeme::Alan alan;
    } fields[] = {{ui->txtCurrNakit, ui->txtCurrNakitKalan, Odeme::Alan::CurrNakit},
        {ui->txtNakit, ui->txtNakitKalan, Odeme::Alan::Nakit},
        {ui->txtKKarti, ui->txtKKartiKalan, Odeme::Alan::KKarti},
        {ui->txtDiger, ui->txtDigerKalan, Odeme::Alan::Diger}};
    for (const auto &f : fields) {
        // Copied out of the row because the lambdas run long after this local table has gone.
        const Odeme::Alan alan = f.alan;
        connect(f.kalan, &QToolButton::clicked, this,
            [this, alan] { islem([this, alan] { m_satis.odeme.kalaniDoldur(alan); }); });
        QDoubleSpinBox *field = f.field;
        // editingFinished arrives on Enter and on leaving the field, even if nothing was typed;
        // odemeAlaniDegisti sorts out those empty cases.
        connect(field, &QDoubleSpinBox::editingFinished, this,
            [this, field] { odemeAlaniDegisti(field); });
    }
    // The mark follows the card amount while it is being typed, before it is committed: the
    // amount fields report their value only then, their editor every key.
    connect(ui->txtKKarti->findChild<QLineEdit *>(), &QLineEdit::textEdited, this,
        [this](const QString &metin) {
            // The amount is parsed from the text being typed, since value() may still hold the
            // previous one. Index -1 means no choice yet; the entry "0" has index 0 and counts as
            // a choice, so it clears the mark.
            taksitIsaretle(
                ui->txtKKarti->valueFromText(metin) > 0 && ui->cbTaksitSayisi->currentIndex() < 0);
        });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so goster cannot
    // feed its own selection back into the sale.
    connect(ui->cbDovizKodu, &QComboBox::activated, this,
        [this] { islem([this] { m_satis.odeme.setDovizKodu(ui->cbDovizKodu->currentText()); }); });
    for (QPushButton *button : {ui->btnDovizTRY, ui->btnDovizEUR, ui->btnDovizUSD, ui->btnDovizSAR,
             ui->btnDovizIRR, ui->btnDovizGBP}) {
        // The caption of the button is the currency code handed to the sale, read once here.
        // Changing or translating a caption would change the code that is sent.
        connect(button, &QPushButton::clicked, this, [this, code = button->text()] {
            islem([this, code] { m_satis.odeme.setDovizKodu(code); });
        });
    }
    connect(ui->cbTaksitSayisi, &QComboBox::activated, this, [this] {
        islem([this] { m_satis.odeme.setTaksitSayisi(ui->cbTaksitSayisi->currentData().toInt()); });
    });

    // The buttons only trigger their action, so click and shortcut share one path and a disabled
    // action ignores both.
    for (auto [action, button] :
        {std::pair {m_AFaturaKes, ui->btnFaturaKes}, std::pair {m_AFisKes, ui->btnFisKes}})
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(m_AFaturaKes, &QAction::triggered, this, [this] {
        if (m_belge)
            m_belge->faturaKesClick();
    });
    connect(m_AFisKes, &QAction::triggered, this, [this] {
        if (m_belge)
            m_belge->fisKesClick();
    });
    connect(ui->btnBiletOlustur, &QPushButton::clicked, this, &OdemeSayfasi::biletOlusturIstendi);
    connect(ui->btnSatis2, &QPushButton::clicked, this, [this] { emit sayfaIstendi(0); });
    connect(ui->btnBilet, &QPushButton::clicked, this, [this] { emit sayfaIstendi(1); });
    connect(ui->cxButton5, &QPushButton::clicked, this,
        [this] { islem([this] { m_satis.odeme.temizle(); }); });
    connect(ui->btnPassoLig, &QPushButton::clicked, this, [this] { m_satis.odeme.btnPassoLig(); });
    connect(ui->btnYazdir, &QToolButton::clicked, this,
        [this] { islem([this] { m_baski.Yazdir(); }); });
    connect(ui->btnYeni, &QPushButton::clicked, this, &OdemeSayfasi::yeniSatisIstendi);
}

void OdemeSayfasi::yazdirMenusu()
{
    // The button is made the parent because setMenu does not take ownership of the menu.
    auto *menu = new QMenu(ui->btnYazdir);
    menu->setObjectName(u"pmYazdir"_s);
    // Wraps each entry in islem, so a NeskError from printing or exporting becomes a prompt and
    // islemBitti follows as it does for the payment fields.
    const auto item = [this, menu](const QString &name, const QString &text, auto handler) {
        QAction *action = menu->addAction(text, this, [this, handler] { islem(handler); });
        action->setObjectName(name);
        return action;
    };
    item(u"miOnizle"_s, u"Önizle"_s, [this] { m_baski.Onizle(); });
    item(u"miDisariyaAktar"_s, u"Dışarıya Aktar"_s, [this] { m_kayitlar.disariyaAktar(); });
    // Kept in a member for tasarimGoster. The active tab is read when the entry is chosen, not
    // when the menu is built.
    m_miTasarla = item(
        u"miTasarla"_s, u"Tasarla"_s, [this] { m_baski.Tasarla(m_kayitlar.aktifSekme == 0); });
    item(u"miKartiBiletGibiYazdir"_s, u"Karti Bilet Gibi Yazdir"_s,
        [this] { m_baski.KartYazdir(u"KartBilet.fr3"_s); });
    item(u"miVipKartYazdir"_s, u"VIP Kart Yazdır"_s,
        [this] { m_baski.KartYazdir(u"KartVIP.fr3"_s); });
    ui->btnYazdir->setMenu(menu);
}

void OdemeSayfasi::referanslariGoster()
{
    // Refilling loses the selection, and the sale is not told because only activated is connected;
    // the next goster selects the sale's currency again.
    ui->cbDovizKodu->clear();
    ui->cbDovizKodu->addItems(m_satis.kurlar.kodlar());
}

void OdemeSayfasi::belgeEylemleriniGoster()
{
    if (!m_belge)
        return;
    // Asked for once and then applied as a whole, because the call also changes the sale's state,
    // as goster relies on.
    const BelgeEylemleri e = m_belge->eylemleriGuncelle();
    m_AFisKes->setText(m_state.NoFiscalReceipt ? u"Tamamla"_s : u"Fiş Kes"_s);
    ui->btnFisKes->setText(m_AFisKes->text());
    const struct
    {
        QAction *action;
        QPushButton *button;
        bool visible;
        bool enabled;
    } eylemler[] = {{m_AFisKes, ui->btnFisKes, e.fisKesVisible, e.fisKesEnabled},
        {m_AFaturaKes, ui->btnFaturaKes, e.faturaKesVisible, e.faturaKesEnabled}};
    for (const auto &a : eylemler) {
        a.action->setVisible(a.visible);
        a.action->setEnabled(a.enabled);
        a.button->setVisible(a.visible);
        a.button->setEnabled(a.enabled);
    }
    // Both the document rules and the completion must allow the ticket page; either one alone
    // keeps the button disabled.
    ui->btnBilet->setEnabled(e.btnBiletEnabled && m_tamamlama.btnBiletEnabled);
    ui->btnSatis2->setVisible(e.satisaDonVisible);
    ui->btnSatis2->setEnabled(e.satisaDonVisible);
    ui->btnBiletOlustur->setVisible(e.biletOlusturVisible);
    ui->btnBiletOlustur->setEnabled(m_tamamlama.btnBiletOlusturEnabled);
    ui->txtDiger->setEnabled(e.txtDigerEnabled);
}

void OdemeSayfasi::goster()
{
    m_gosteriliyor = true;
    // Clears the flag on an exception too; if it stayed set, odemeAlaniDegisti would ignore every
    // later entry.
    const auto bitti = qScopeGuard([this] { m_gosteriliyor = false; });
    const SatisSecimleri &c = m_state.secim;
    const OdemeDurumu &o = m_state.odeme;

    ui->btnYazdir->setEnabled(c.yazdirEnabled);
    ui->btnYeni->setEnabled(c.yeniEnabled);
    // Before the amounts are shown: it empties the open-account amount without an agency.
    belgeEylemleriniGoster();

    ui->lblToplam->setText(o.lblToplam);
    ui->lblDovizToplam->setText(o.lblDovizToplam);
    ui->lblDovizToplam->setVisible(o.dovizToplamVisible);
    ui->lblParaUstuDoviz->setText(o.lblParaUstuDoviz);
    {
        const QSignalBlocker block(ui->cbDovizKodu);
        // A code that is not in the list gives -1 from findText, which leaves the chooser without
        // a selection.
        ui->cbDovizKodu->setCurrentIndex(ui->cbDovizKodu->findText(o.dovizKodu));
    }
    const struct
    {
        QDoubleSpinBox *field;
        double value;
    } amounts[] = {{ui->txtCurrNakit, o.txtCurrNakit}, {ui->txtNakit, o.txtNakit},
        {ui->txtKKarti, o.txtKKarti}, {ui->txtDiger, o.txtDiger}};
    for (const auto &a : amounts) {
        const QSignalBlocker block(a.field);
        a.field->setValue(SatisFormat::sonlu(a.value));
    }
    ui->txtKKarti->setEnabled(o.kKartiEnabled);
    // Without a document object belgeEylemleriniGoster has returned early, so the open-account
    // field follows the agency choice directly.
    if (!m_belge)
        ui->txtDiger->setEnabled(c.acenteId.has_value());
    // isEnabledTo leaves the panel's own state out of the answer. With isEnabled, a panel locked
    // by kilitle would make the remainder buttons explicitly disabled, and unlocking the panel
    // would not bring them back.
    ui->txtKKartiKalan->setEnabled(ui->txtKKarti->isEnabledTo(ui->pnlOdemeAlanlari));
    ui->txtDigerKalan->setEnabled(ui->txtDiger->isEnabledTo(ui->pnlOdemeAlanlari));
    ui->gbTaksit->setEnabled(o.taksitEnabled);
    {
        const QSignalBlocker block(ui->cbTaksitSayisi);
        // No stored choice shows as -1, which differs from a stored 0 at index 0.
        ui->cbTaksitSayisi->setCurrentIndex(
            o.taksitSayisi ? ui->cbTaksitSayisi->findData(*o.taksitSayisi) : -1);
    }
    // Replaces the mark set while typing with the sale's own answer.
    taksitIsaretle(m_satis.odeme.taksitEksik());
    ilerlemeEtiketleri();
    ui->lblParaUstu->setText(m_satis.odeme.paraUstuEtiketi());
    ui->txtParaUstu->setText(SatisFormat::odeme(o.txtParaUstu));
    // A new style sheet repolishes and relayouts the field even when it is the same text.
    const QString paraUstuRengi
        = m_satis.odeme.paraUstuVar() ? u"color: red;"_s : u"color: black;"_s;
    if (ui->txtParaUstu->styleSheet() != paraUstuRengi)
        ui->txtParaUstu->setStyleSheet(paraUstuRengi);
}

void OdemeSayfasi::taksitIsaretle(bool eksik)
{
    ui->lblTaksitEksik->setVisible(eksik);
    const QString cerceve = eksik ? u"QComboBox { border: 2px solid red; }"_s : QString();
    if (ui->cbTaksitSayisi->styleSheet() != cerceve)
        ui->cbTaksitSayisi->setStyleSheet(cerceve);
    ui->cbTaksitSayisi->setAccessibleDescription(eksik ? ui->lblTaksitEksik->text() : QString());
}

void OdemeSayfasi::ilerlemeEtiketleri()
{
    ui->lblSatisComplete->setText(m_tamamlama.lblSatisComplete);
    ui->lblSatisComplete->setVisible(m_tamamlama.lblSatisCompleteVisible);
    ui->lblRecNo->setText(m_tamamlama.lblRecNo);
    ui->lblRecNo->setVisible(m_tamamlama.lblRecNoVisible);
}

void OdemeSayfasi::kilitle(bool serbest, bool satisKilitli)
{
    // A stored sale locks only the payment panel and the clear button, while printing and a new
    // sale stay usable: serbest true with satisKilitli true gives that state.
    for (QWidget *widget : {static_cast<QWidget *>(ui->cxButton5), ui->pnlOdemeAlanlari})
        widget->setEnabled(serbest && !satisKilitli);
    // Unlocking does not enable the remaining buttons, since their state depends on the sale and
    // is set by goster.
    if (serbest)
        return;
    for (QWidget *widget : std::initializer_list<QWidget *> {ui->btnSatis2, ui->btnBilet,
             ui->btnBiletOlustur, ui->btnFisKes, ui->btnFaturaKes, ui->btnYazdir, ui->btnYeni})
        widget->setEnabled(false);
    m_AFisKes->setEnabled(false);
    m_AFaturaKes->setEnabled(false);
}

void OdemeSayfasi::odemeAlaniDegisti(QDoubleSpinBox *field)
{
    // Disabling a focused field in goster moves the focus and makes it emit editingFinished, which
    // the blockers around setValue do not cover.
    if (m_gosteriliyor)
        return;
    const Odeme::Alan alan = field == ui->txtCurrNakit ? Odeme::Alan::CurrNakit
        : field == ui->txtNakit                        ? Odeme::Alan::Nakit
        : field == ui->txtKKarti                       ? Odeme::Alan::KKarti
                                                       : Odeme::Alan::Diger;
    const OdemeDurumu &o = m_satis.odeme.durum();
    const double tutulan = alan == Odeme::Alan::CurrNakit ? o.txtCurrNakit
        : alan == Odeme::Alan::Nakit                      ? o.txtNakit
        : alan == Odeme::Alan::KKarti                     ? o.txtKKarti
                                                          : o.txtDiger;
    // With two decimals shown, a held 33.3333 reads back as 33.33; the field also reports 33.33,
    // so nothing is sent and the held value keeps its digits. Typing 33.34 differs and is passed
    // on.
    const double value = field->value();
    // Leaving a field the cashier did not change must not round what it holds to the
    // decimals it shows.
    if (field->isReadOnly() || value == field->valueFromText(field->textFromValue(tutulan)))
        return;
    islem([this, alan, value] { m_satis.odeme.setAlan(alan, value); });
}

void OdemeSayfasi::islem(const std::function<void()> &handler)
{
    // Only NeskError is handled; another exception leaves this method without islemBitti. After a
    // NeskError the signal is still sent, so that the page can be refreshed from whatever state
    // the handler left.
    try {
        handler();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    emit islemBitti();
}
