/*
 * Runs the page where products, guests, visit date, agency and campaign are chosen and the basket
 * is edited. Input goes to SatisEkrani, and handlers that may raise a NeskError for the cashier
 * are wrapped in islem, which prompts and then emits islemBitti. goster shows the state in
 * MainState, guarding its writes with signal blockers or m_gosteriliyor so they do not come back
 * as input. The reference choosers must be filled by referanslariGoster before goster can select
 * by id. Checks of the campaign code pass through kodKontrolu, which keeps them from nesting.
 */
#include "sale/ui/SatisSayfasi.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "sale/SatisEkrani.h"
#include "sale/SatisKilidi.h"
#include "sale/TSepetModel.h"
#include "sale/ui/SatisStili.h"
#include "ui_SatisSayfasi.h"

#include <QAction>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

// Row 0 of a chooser is the blank row that fill adds, so index 0 and index -1 both mean that
// nothing is chosen. The id comes from the item data, not from the position.
std::optional<int> secilenId(const QComboBox *combo)
{
    const QVariant id = combo->currentData(Qt::UserRole);
    return combo->currentIndex() > 0 && id.isValid() ? std::optional<int>(id.toInt())
                                                     : std::nullopt;
}

QIcon ucNokta()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(u"#1f4e79"_s));
    painter.setPen(Qt::NoPen);
    for (int x : {4, 10, 16})
        painter.drawEllipse(QPointF(x, 14), 1.8, 1.8);
    return QIcon(pixmap);
}

// The cast needs the combo to hold a QStandardItemModel; another model type here would be
// undefined behaviour. An inactive set leaves just the blank row.
void fill(QComboBox *combo, RecordSet &set, const QStringList &columns, const QString &extra)
{
    auto *model = static_cast<QStandardItemModel *>(combo->model());
    model->setRowCount(0);
    model->appendRow(QList<QStandardItem *> {new QStandardItem});
    if (!set.isActive())
        return;
    for (int row = 0; row < set.recordCount(); ++row) {
        QList<QStandardItem *> items;
        for (const QString &column : columns)
            items << new QStandardItem(set.valueAt(row, set.fieldIndex(column)).toString());
        // The id sits on the first column's item, where secilenId and secili look for it. The
        // optional extra column goes one role further, and the ticket-type handler reads it back
        // from there.
        items.first()->setData(set.valueAt(row, set.fieldIndex(u"ID"_s)), Qt::UserRole);
        if (!extra.isEmpty())
            items.first()->setData(set.valueAt(row, set.fieldIndex(extra)), Qt::UserRole + 1);
        model->appendRow(items);
    }
    combo->setCurrentIndex(0);
}

// Selects the row carrying the id, or the blank row when there is no id or it is not in the list.
// The search starts at 1 because the blank row has no data, which toInt would turn into 0 and
// match to an id of 0.
void secili(QComboBox *combo, std::optional<int> id)
{
    const QSignalBlocker block(combo);
    int index = 0;
    for (int i = 1; id && i < combo->count(); ++i) {
        if (combo->itemData(i, Qt::UserRole).toInt() == *id)
            index = i;
    }
    combo->setCurrentIndex(index);
}

} // namespace

SatisSayfasi::SatisSayfasi(
    MainState &state, SatisEkrani &satis, TSepetModel *sepetModel, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SatisSayfasi)
    , m_state(state)
    , m_satis(satis)
    , m_urunGrubu(new QButtonGroup(this))
    , m_tsMisafir(new QButtonGroup(this))
    , m_ABiletleme(new QAction(u"BİLETLEME"_s, this))
    , m_ARehber(new QAction(u"Rehber"_s, this))
{
    ui->setupUi(this);
    m_ABiletleme->setObjectName(u"ABiletleme"_s);
    m_ARehber->setObjectName(u"ARehber"_s);
    // The button ids are the product groups of the catalogue query: 1 tickets, 2 cards, and 4 as a
    // value above 2 for the rest.
    m_urunGrubu->addButton(ui->rbKart, 2);
    m_urunGrubu->addButton(ui->rbBilet, 1);
    m_urunGrubu->addButton(ui->rbDiger, 4);
    // These ids are the guest origin values passed to setMisafir and compared in goster.
    m_tsMisafir->addButton(ui->btnYerli, 1);
    m_tsMisafir->addButton(ui->btnYabanci, 0);

    SatisStili::yazi(ui->dtPicker, 20, true);
    for (QWidget *button : {ui->btnYerli, ui->btnYabanci, ui->btnYetiskin, ui->btnCocuk,
             ui->btnBebek, ui->btnEngelli, ui->btnTemizle, ui->btnBiletle})
        SatisStili::yazi(button, 16, true);
    for (QWidget *label : {ui->lblAcente, ui->lblKampanya, ui->lblBiletTipi})
        SatisStili::yazi(label, 12, true);
    for (QWidget *label : {ui->lblPnrAdet, ui->lblBiletAdet})
        SatisStili::yazi(label, 14);
    // With its own border the checked button is drawn by the style sheet alone: a native
    // bevel under a style-sheet background gets a new palette at every paint, and the
    // style caches one pixmap per palette, so a day of repaints would fill the cache.
    for (QWidget *button : {ui->btnYerli, ui->btnYabanci})
        button->setStyleSheet(u"QPushButton:checked { background: #1f4e79; color: white; "
                              "border: 1px solid #163a5c; border-radius: 3px; }"_s);
    for (QWidget *button : {ui->btnYetiskin, ui->btnCocuk, ui->btnBebek, ui->btnEngelli})
        button->setStyleSheet(
            u"QPushButton { background: #e6f2e6; border: 1px solid #7fb27f; "
            "border-radius: 4px; } QPushButton:pressed { background: #bfe0bf; }"_s);
    SatisStili::toplamEtiketi(ui->lblTotal2);
    // The headings must stay in the order of the columns that referanslariGoster passes to fill;
    // the first agency heading stands over COMPANYNAME.
    SatisStili::aramaListesi(ui->cbAcente, {u"Adı"_s, u"Şablon"_s, u"Tipi"_s});
    SatisStili::aramaListesi(ui->cbKampanya, {u"NAME"_s, u"NOTES"_s});
    SatisStili::aramaListesi(ui->cbBiletTipi, {u"TICKETTYPE"_s});
    for (const KampanyaKoduKontrol::WebServis &servis : KampanyaKoduKontrol::webServisler())
        ui->cbWebServis->addItem(servis.caption, servis.value);
    // Later the position in this list, not the item data, is exchanged with the sale, so the
    // entries have to stay in the order of webServisler.
    ui->cbWebServis->setCurrentIndex(KampanyaKoduKontrol::servisYok);
    ui->cGrdSatis->setModel(sepetModel);
    // Watched through a filter because the reason for losing the focus matters, and the line
    // edit's own signals do not carry it.
    ui->txtKampanya->installEventFilter(this);

    // The code check moves the focus through these two callbacks and so needs no knowledge of the
    // widgets.
    m_satis.kod.kampanyaListesineOdak = [this] { ui->cbKampanya->setFocus(); };
    m_satis.kod.kodKutusunaOdak = [this] {
        ui->txtKampanya->setFocus();
        ui->txtKampanya->selectAll();
    };
    baglan();
}

SatisSayfasi::~SatisSayfasi()
{
    delete ui;
}

void SatisSayfasi::baglan()
{
    // idClicked reports clicks but not setChecked, so goster can set the group without starting a
    // change.
    connect(m_urunGrubu, &QButtonGroup::idClicked, this,
        [this](int grup) { islem([this, grup] { m_satis.setUrunGrubu(grup); }); });
    connect(ui->tcTasksState, &TUrunTileControl::urunSecildi, this,
        [this](int id) { m_satis.urunSec(id); });

    // Both date editors share this handler. dateChanged is also emitted for setDate in code, hence
    // the check of m_gosteriliyor.
    const auto tarihSec = [this](const QDate &date) {
        if (!m_gosteriliyor)
            m_satis.setZiyaretTarihi(date);
    };
    connect(ui->dtTarih, &QDateEdit::dateChanged, this, tarihSec);
    connect(ui->dtPicker, &QDateEdit::dateChanged, this, tarihSec);
    // Setting the editor is enough: its dateChanged carries the date to the sale, and nothing is
    // sent if today is already shown.
    connect(ui->btnBugun, &QToolButton::clicked, this,
        [this] { ui->dtTarih->setDate(QDate::currentDate()); });
    connect(m_tsMisafir, &QButtonGroup::idClicked, this,
        [this](int value) { islem([this, value] { m_satis.setMisafir(value); }); });

    QAction *kodKontrol = ui->txtKampanya->addAction(ucNokta(), QLineEdit::TrailingPosition);
    kodKontrol->setObjectName(u"txtKampanyaButton"_s);
    kodKontrol->setToolTip(u"Kampanya Kodunu Kontrol Et"_s);
    connect(kodKontrol, &QAction::triggered, this,
        [this] { kodKontrolu([this] { m_satis.kod.txtKampanyaPropertiesButtonClick(); }); });
    connect(ui->cbWebServis, &QComboBox::activated, this,
        [this](int index) { m_satis.kod.setWebServis(index); });
    connect(ui->cbAcente, &QComboBox::activated, this,
        [this] { m_satis.setAcente(secilenId(ui->cbAcente), ui->cbAcente->currentText()); });
    connect(ui->cbKomisyonlu, &QCheckBox::toggled, this,
        [this](bool checked) { m_satis.setKomisyonsuz(checked); });
    connect(ui->txtKampanya, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_satis.setKampanyaKodu(text); });
    connect(ui->cbKampanya, &QComboBox::activated, this,
        [this] { m_satis.setKampanya(secilenId(ui->cbKampanya), ui->cbKampanya->currentText()); });
    connect(ui->cbBiletTipi, &QComboBox::activated, this, [this] {
        // The third argument is the REASONREQUIRED value that fill stored with the row; it is
        // empty for the blank row.
        m_satis.setBiletTipi(secilenId(ui->cbBiletTipi), ui->cbBiletTipi->currentText(),
            ui->cbBiletTipi->currentData(Qt::UserRole + 1).toString());
    });

    for (QPushButton *button : {ui->btnYetiskin, ui->btnCocuk, ui->btnBebek, ui->btnEngelli}) {
        // The guest type comes from the widget's "tag" property. A button without it would yield
        // 0, the number that is drawn as an adult.
        const int tag = button->property("tag").toInt();
        connect(button, &QPushButton::clicked, this,
            [this, tag] { islem([this, tag] { m_satis.sepet.btnKisiSec(tag); }); });
    }
    // The three inputs are sent together on a change to any one of them, so the sale receives a
    // matching set.
    const auto adetDegisti = [this] {
        m_satis.setAdet(ui->sbAdet->value(), ui->biletAdet->value(), ui->cbPNR1->isChecked());
    };
    connect(ui->sbAdet, &QSpinBox::valueChanged, this, adetDegisti);
    connect(ui->biletAdet, &QSpinBox::valueChanged, this, adetDegisti);
    connect(ui->cbPNR1, &QCheckBox::toggled, this, adetDegisti);

    connect(ui->btnTemizle, &QPushButton::clicked, this, [this] {
        islem([this] {
            m_satis.sepet.temizle(true);
            // Clearing may leave rows behind, so sepetBosaldi depends on the basket really being
            // empty. It is emitted before the islemBitti of the surrounding islem.
            if (m_satis.sepetBos())
                emit sepetBosaldi();
        });
    });
    connect(ui->lblTotal2, &QPushButton::clicked, this, [this] { emit sayfaIstendi(1); });
    connect(ui->btnBiletle, &QPushButton::clicked, m_ABiletleme, &QAction::trigger);
    // goster and kilitle set only the action; the button copies its enabled state from here.
    connect(m_ABiletleme, &QAction::changed, ui->btnBiletle,
        [this] { ui->btnBiletle->setEnabled(m_ABiletleme->isEnabled()); });
    connect(m_ABiletleme, &QAction::triggered, this, [this] { emit sayfaIstendi(1); });

    TSepetGrid *grid = ui->cGrdSatis;
    connect(grid, &TSepetGrid::eksi, this,
        [this](int row) { islem([this, row] { m_satis.sepet.eksi(row); }); });
    connect(grid, &TSepetGrid::arti, this,
        [this](int row) { islem([this, row] { m_satis.sepet.arti(row); }); });
    connect(grid, &TSepetGrid::sil, this,
        [this](int row) { islem([this, row] { m_satis.sepet.sil(row); }); });
    connect(grid, &TSepetGrid::aciklama, this, &SatisSayfasi::aciklamaIstendi);
    connect(grid, &TSepetGrid::sebep, this, &SatisSayfasi::sebepIstendi);
    connect(grid, &TSepetGrid::miktar, this, [this](int row, const QString &text) {
        islem([this, row, text] {
            // A false result rebuilds the grid before islemBitti is sent. If setMiktar throws, the
            // rebuild is skipped and the error is prompted instead.
            if (!m_satis.sepet.setMiktar(row, text))
                ui->cGrdSatis->rebuild();
        });
    });
}

void SatisSayfasi::ayarlariGoster()
{
    // Only the exact text "0" shows the group; an empty setting hides it.
    ui->gbNesk->setVisible(m_state.FNeskUrunFarkli == u"0"_s);
}

QList<QAction *> SatisSayfasi::kisayollar() const
{
    // The page stays the owner of these actions; the caller only gets pointers to them.
    return {m_ABiletleme, m_ARehber};
}

void SatisSayfasi::baslat(bool adetGorunur)
{
    const QDate today = QDate::currentDate();
    {
        // Blocked because setting the minimum and the date would otherwise report a visit date to
        // the sale before anybody chose one.
        const QSignalBlocker blockTarih(ui->dtTarih);
        const QSignalBlocker blockPicker(ui->dtPicker);
        for (QDateEdit *edit : {ui->dtTarih, ui->dtPicker}) {
            edit->setMinimumDate(today);
            edit->setDate(today);
        }
    }
    SatisStili::genisOk(ui->dtTarih);
    ui->gbAdet->setVisible(adetGorunur);
}

void SatisSayfasi::referanslariGoster()
{
    UrunKatalogu &k = m_satis.katalog;
    // Each refill ends on the blank row, so goster has to follow to select the stored ids again.
    fill(ui->cbAcente, k.TAcente, {u"COMPANYNAME"_s, u"PRICEPORTALSELLERNAME"_s, u"GRUP"_s}, {});
    fill(ui->cbKampanya, k.TKampanya, {u"NAME"_s, u"NOTES"_s}, {});
    fill(ui->cbBiletTipi, k.TBiletTipi, {u"TICKETTYPE"_s}, u"REASONREQUIRED"_s);
}

void SatisSayfasi::goster()
{
    m_gosteriliyor = true;
    const auto bitti = qScopeGuard([this] { m_gosteriliyor = false; });
    const SatisSecimleri &c = m_state.secim;

    // An unknown group number has no button, and the previous one then stays checked.
    if (QAbstractButton *group = m_urunGrubu->button(c.urunGrubu))
        group->setChecked(true);
    ui->tcTasksState->goster(m_state.TUrun);
    ui->cGrdSatis->setVisible(!m_state.TSepet.isEmpty());

    // An exclusive group does not let its checked button be unchecked. Lifting that for the loop
    // allows neither origin to be checked when the state matches none of the ids.
    m_tsMisafir->setExclusive(false);
    for (QAbstractButton *button : m_tsMisafir->buttons())
        button->setChecked(m_tsMisafir->id(button) == c.misafir);
    m_tsMisafir->setExclusive(true);

    secili(ui->cbAcente, c.acenteId);
    secili(ui->cbKampanya, c.kampanyaId);
    secili(ui->cbBiletTipi, c.biletTipiId);
    {
        const QSignalBlocker block(ui->txtKampanya);
        // setText moves the cursor to the end and drops the selection, so an unchanged code is
        // left alone while the cashier types.
        if (ui->txtKampanya->text() != c.kampanyaKodu)
            ui->txtKampanya->setText(c.kampanyaKodu);
    }
    ui->cbKampanya->setEnabled(c.kampanyaEnabled);
    {
        const QSignalBlocker block(ui->cbWebServis);
        ui->cbWebServis->setCurrentIndex(c.cbWebServis);
    }
    ui->seKampanyaMinKisi->setValue(c.kampanyaMinKisi);
    ui->seKampanyaMaxKisi->setValue(c.kampanyaMaxKisi);
    ui->seKampanyaMinKisi->setVisible(c.kampanyaLimitleri);
    ui->seKampanyaMaxKisi->setVisible(c.kampanyaLimitleri);
    {
        const QSignalBlocker block(ui->cbKomisyonlu);
        ui->cbKomisyonlu->setChecked(c.komisyonsuz);
    }
    ui->cbKomisyonlu->setEnabled(c.komisyonsuzEnabled);
    if (c.ziyaretTarihi.isValid()) {
        // Both editors show the same date, and an invalid visit date leaves them as they are.
        const QSignalBlocker blockTarih(ui->dtTarih);
        const QSignalBlocker blockPicker(ui->dtPicker);
        ui->dtTarih->setDate(c.ziyaretTarihi.date());
        ui->dtPicker->setDate(c.ziyaretTarihi.date());
    }

    // Agency and visit date are frozen once the basket has rows.
    const bool bos = m_satis.sepetBos();
    ui->cbAcente->setEnabled(bos);
    ui->dtPicker->setEnabled(bos);
    ui->dtTarih->setEnabled(bos);
    // Through the action's changed signal this also switches btnBiletle.
    m_ABiletleme->setEnabled(m_satis.ABiletlemeEnabled());
    ui->lblTotal2->setEnabled(m_satis.ABiletlemeEnabled());
    m_ARehber->setEnabled(m_satis.ARehberEnabled());
    // A stored sale shows its code as it was stored.
    ui->txtKampanya->setReadOnly(SatisKilidi::kilitli(m_state));
    ui->lblTotal2->setText(m_state.odeme.lblTotal2);
}

void SatisSayfasi::kilitle(bool serbest)
{
    // Disabling the panels covers their children without touching each child's own state, so the
    // rules set by goster apply again once the panels are released.
    for (QWidget *widget : {ui->pnlSatisSol, ui->pnlSatisOrta, ui->pnlSepet})
        widget->setEnabled(serbest);
    // The action can be triggered without its button and needs its own lock. Releasing does not
    // enable it; goster decides that from ABiletlemeEnabled.
    if (!serbest)
        m_ABiletleme->setEnabled(false);
}

void SatisSayfasi::islem(const std::function<void()> &handler)
{
    // A NeskError ends the handler but not the sequence: the prompt comes first, then islemBitti.
    // Other exceptions pass through and the signal is not sent.
    try {
        handler();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    emit islemBitti();
}

void SatisSayfasi::kodKontrolu(const std::function<void()> &handler)
{
    // Its messages take the focus from the code box: that leaving is not the cashier's.
    if (m_kodKontrolEdiliyor)
        return;
    // A nested request is dropped, not queued. The flag stays set through the error prompt and
    // islemBitti as well, since islem runs inside its scope, and the guard clears it even on an
    // exception.
    m_kodKontrolEdiliyor = true;
    const auto bitti = qScopeGuard([this] { m_kodKontrolEdiliyor = false; });
    islem(handler);
}

bool SatisSayfasi::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the event before the box does, so the check runs first. Tab or a click
    // elsewhere starts it, while switching to another window does not. The event itself is passed
    // on, so the box still handles losing the focus.
    if (watched == ui->txtKampanya && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a popup taking the focus does not leave the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            kodKontrolu([this] { m_satis.kod.txtKampanyaExit(); });
    }
    return QWidget::eventFilter(watched, event);
}
