/*
 * Ties the finder window's pages to the classes that do their work: searches and list filters go
 * to KartBul, actions on a row to KartBulEylemleri, and the detail, collection, expense-slip and
 * coupon pages to their own panels. The constructor sets up the form, the lists, the actions
 * object, the menus and then the panels. goster() and ac() both refresh the window through
 * FormShow() before they pick the page. Menu actions and searches run inside islem(), which turns
 * a NeskError into a message.
 */
#include "finder/ui/TFKartBul.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "finder/ui/FilterGrid.h"
#include "finder/ui/FilterHeader.h"
#include "finder/ui/GiderPusulasiPaneli.h"
#include "finder/ui/KartBulEylemleri.h"
#include "finder/ui/KartDetayPaneli.h"
#include "finder/ui/KuponPaneli.h"
#include "finder/ui/TahsilatPaneli.h"
#include "ui_TFKartBul.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

TFKartBul::TFKartBul(MainState &state, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFKartBul>())
    , m_state(state)
    , m_kartBul(state)
    , m_pmKart(new QMenu(this))
    , m_pmBilet(new QMenu(this))
{
    m_ui->setupUi(this);
    m_ui->GridKart->setList(m_kartBul.tKart2);
    m_ui->gridBilet->setList(m_kartBul.tBilet2);
    // The ticket update page is reached from the finder's own actions only.
    m_ui->pc->setTabVisible(BiletGuncelleSayfasi, false);
    // Both grids share this wiring; liste is captured by value, so each connection keeps its own
    // list after the loop ends. SetGridView follows the grid that last reported odaklandi.
    for (KartBul::Liste liste : {KartBul::Liste::Kart, KartBul::Liste::Bilet}) {
        FilterGrid *g = grid(liste);
        connect(g, &FilterGrid::filtreDegisti, this, [this, liste] { filtreDegisti(liste); });
        connect(g, &FilterGrid::odaklandi, this, [this, liste] { m_kartBul.SetGridView = liste; });
    }
    connect(m_ui->btnPNRKartBul, &QPushButton::clicked, this, &TFKartBul::kartAra);
    connect(m_ui->txtKartNo, &QLineEdit::returnPressed, this, &TFKartBul::kartAra);
    connect(m_ui->btnPNRBiletBul, &QPushButton::clicked, this, &TFKartBul::biletAra);
    connect(m_ui->txtBiletNo, &QLineEdit::returnPressed, this, &TFKartBul::biletAra);
    connect(m_ui->btnKartKapat, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnBiletKapat, &QPushButton::clicked, this, &QDialog::accept);
    // Takes the finished form, so it comes after setupUi(). As the last member it is also
    // destroyed before the KartBul passed to it here.
    m_eylemler = std::make_unique<KartBulEylemleri>(m_state, m_kartBul, *m_ui, *this);
    menuleriKur();
    sayfalariKur();
}

// A widget that is deleted takes itself off its parent, so the window does not delete the grids a
// second time.
TFKartBul::~TFKartBul()
{
    // The grids watch the lists' record sets, which go with m_kartBul before the window's
    // children do.
    delete m_ui->GridKart;
    delete m_ui->gridBilet;
}

FilterGrid *TFKartBul::grid(KartBul::Liste liste) const
{
    return liste == KartBul::Liste::Kart ? m_ui->GridKart : m_ui->gridBilet;
}

void TFKartBul::menuleriKur()
{
    m_pmKart->setObjectName(u"pmKart"_s);
    m_pmBilet->setObjectName(u"pmBilet"_s);
    const auto item = [this](QMenu *menu, const QString &name, const QString &text,
                          const QKeySequence &keys, std::function<void()> handler) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // The window gets the action too, because a shortcut known only to a closed popup menu
        // would not fire.
        addAction(action);
        // Items whose actions come with their own pages stay disabled until then.
        action->setEnabled(bool(handler));
        if (handler)
            connect(action, &QAction::triggered, this, [this, handler] { islem(handler); });
    };
    item(m_pmKart, u"miBagliKartlar"_s, u"Bağlı Kartlar"_s, QKeySequence(u"Ctrl+K"_s),
        [this] { PNRFiltrele(KartBul::Liste::Kart, m_kartBul.GetKartPNR()); });
    // An empty key sequence leaves the entry without a shortcut.
    item(m_pmKart, u"miKartIslemlerim"_s, u"Kart İşlemlerim"_s, {},
        [this] { islemlerim(KartBul::Liste::Kart); });
    // Nothing opens unless karaListeAc has been set and a card is focused, and the list is
    // reopened only after the dialog was accepted.
    item(m_pmKart, u"miKaraListe"_s, u"Kara Liste"_s, QKeySequence(u"Ctrl+L"_s), [this] {
        // The card list shows the guest's new colour once the flag is saved.
        if (karaListeAc && m_kartBul.tKart2.odakVar()
            && karaListeAc(m_kartBul.GetGuestID()) == QDialog::Accepted)
            m_kartBul.tKart2.set.CloseOpen();
    });
    item(m_pmKart, u"miKartIade"_s, u"Kart İade"_s, QKeySequence(u"Ctrl+I"_s),
        [this] { m_eylemler->iadeEt(KartBul::Liste::Kart); });
    item(m_pmBilet, u"miBagliBiletler"_s, u"Bağlı Biletler"_s, QKeySequence(u"Ctrl+B"_s),
        [this] { PNRFiltrele(KartBul::Liste::Bilet, m_kartBul.GetBiletPNR()); });
    item(m_pmBilet, u"miBiletIslemlerim"_s, u"Bilet İşlemlerim"_s, {},
        [this] { islemlerim(KartBul::Liste::Bilet); });
    item(m_pmBilet, u"miBiletIade"_s, u"Bilet İade"_s, QKeySequence(u"Ctrl+Alt+I"_s),
        [this] { m_eylemler->iadeEt(KartBul::Liste::Bilet); });
    item(m_pmBilet, u"miKuponOdemesi"_s, u"Kupon Ödemesi"_s, {}, [this] { kuponOdemesi(); });
    // A scroll area reports the menu position in viewport coordinates, so it is mapped from the
    // viewport; mapping from the grid would be off by the size of its headers.
    for (auto [g, menu] :
        {std::pair(m_ui->GridKart, m_pmKart), std::pair(m_ui->gridBilet, m_pmBilet)}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
            [g, menu](const QPoint &at) { menu->exec(g->viewport()->mapToGlobal(at)); });
    }
}

// Catches NeskError only; other exceptions pass through. The caller is not told of a failure, so
// one that needs to know sets a flag inside the handler, as btnKartDetayClick() does.
void TFKartBul::islem(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}

// The page is chosen after FormShow(), which may disable the bulk-change tab: Qt moves away from a
// current tab that becomes disabled, and that would override an earlier choice.
void TFKartBul::goster(Sayfa sayfa)
{
    FormShow();
    m_ui->pc->setCurrentIndex(sayfa);
    show();
}

int TFKartBul::ac(Sayfa sayfa)
{
    FormShow();
    m_ui->pc->setCurrentIndex(sayfa);
    return exec();
}

void TFKartBul::FormShow()
{
    using Gate = AuthorityGates::Gate;
    m_ui->tahsilatSayfasi->FormShow();
    m_ui->pc->setTabEnabled(
        TopluDegisiklikSayfasi, m_state.gates.allows(Gate::FinderBulkChange, m_state.FAdminLevel));
    m_ui->giderPusulasiSayfasi->FormShow();
    m_ui->deSKTarihi->setDate(m_kartBul.bugun());
    m_eylemler->FormShow();
    // An error while opening the lists is shown and the window still comes up. eylemleriGuncelle()
    // follows either way, so it works on the lists as this step left them.
    islem([this] { m_kartBul.FormShow(); });
    m_eylemler->eylemleriGuncelle();
}

void TFKartBul::kartAra()
{
    islem([this] { m_kartBul.KartAra(m_ui->txtKartNo->text()); });
}

void TFKartBul::biletAra()
{
    islem([this] { m_kartBul.BiletAra(m_ui->txtBiletNo->text()); });
}

void TFKartBul::GridFilterTCKNo(const QString &tcNo)
{
    // tcNo can be captured by reference because islem() runs the handler before it returns; the
    // menu handlers are stored for later and must own what they use.
    islem([this, &tcNo] { m_kartBul.GridFilterTCKNo(tcNo); });
}

// Reads the full criteria from the header of the grid that changed, so KartBul gets the whole
// filter and not just the last edit.
void TFKartBul::filtreDegisti(KartBul::Liste liste)
{
    m_kartBul.filtreDegisti(liste, grid(liste)->filterHeader()->criteria());
}

// The condition goes in through the filter header and not straight to KartBul, which keeps the
// visible filter row and the filtered list in step.
void TFKartBul::PNRFiltrele(KartBul::Liste liste, const QString &pnr)
{
    grid(liste)->filterHeader()->setItems({KartBul::PNRKosulu(pnr)});
}

void TFKartBul::islemlerim(KartBul::Liste liste)
{
    grid(liste)->filterHeader()->setItems({m_kartBul.islemlerimKosulu()});
}

void TFKartBul::setKartOkuyucu(std::function<QString()> okuyucu)
{
    m_eylemler->setKartOkuyucu(std::move(okuyucu));
}

void TFKartBul::setFisBas(std::function<bool(const QString &uid)> fisBas)
{
    m_eylemler->fis.fisBas = std::move(fisBas);
}

void TFKartBul::yeniKartOkut()
{
    m_eylemler->yeniKartOkut();
}

void TFKartBul::AdultChildDegistir(qint64 guestId)
{
    m_eylemler->AdultChildDegistir(guestId);
}

YenidenYazdir &TFKartBul::yenidenYazdir()
{
    return m_eylemler->yenidenYazdir;
}

// Runs in the constructor, before any FormShow(): the collection panel dereferences there the
// state that kur() gives it.
void TFKartBul::sayfalariKur()
{
    m_ui->kartDetaySayfasi->kur(m_state);
    m_ui->tahsilatSayfasi->kur(m_state);
    m_ui->giderPusulasiSayfasi->kur(m_state);
    m_ui->kuponSayfasi->kur(m_state);
    m_ui->btnKartDetay->setEnabled(true);
    m_ui->btnBiletDetay->setEnabled(true);
    connect(m_ui->btnKartDetay, &QPushButton::clicked, this, [this] { btnKartDetayClick(); });
    // Both detail buttons share one handler, which tells cards from tickets by the page that is
    // showing.
    connect(m_ui->btnBiletDetay, &QPushButton::clicked, this, [this] { btnKartDetayClick(); });
    KartDetayPaneli *detay = m_ui->kartDetaySayfasi;
    connect(detay, &KartDetayPaneli::bitti, this,
        [this] { m_ui->pc->setCurrentIndex(KartBulSayfasi); });
    // Repeating the card search with the number still in the box brings the saved values into the
    // list. The return is to the card page even when the detail was opened from a ticket.
    connect(detay, &KartDetayPaneli::kaydedildi, this, [this] {
        m_ui->pc->setCurrentIndex(KartBulSayfasi);
        islem([this] { m_kartBul.KartAra(m_ui->txtKartNo->text()); });
    });
    connect(detay, &KartDetayPaneli::kapat, this, &QDialog::accept);
    // One switch per opening of the detail page: a second click would switch the type back.
    connect(detay->btnAdultChild(), &QPushButton::clicked, this, [this, detay] {
        detay->btnAdultChild()->setEnabled(false);
        AdultChildDegistir(detay->kartDetay().misafir().ID);
    });
    connect(m_ui->giderPusulasiSayfasi, &GiderPusulasiPaneli::kapat, this, &QDialog::accept);
    connect(m_ui->kuponSayfasi, &KuponPaneli::bitti, this,
        [this] { m_ui->pc->setCurrentIndex(BiletBulSayfasi); });
    // Catches every change to the expense-slip page, by a click on the tab or by
    // setCurrentIndex().
    connect(m_ui->pc, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == GiderPusulasiSayfasi)
            m_ui->giderPusulasiSayfasi->sayfaGosterildi();
    });
}

KartDetayPaneli *TFKartBul::kartDetaySayfasi() const
{
    return m_ui->kartDetaySayfasi;
}

TahsilatPaneli *TFKartBul::tahsilatSayfasi() const
{
    return m_ui->tahsilatSayfasi;
}

GiderPusulasiPaneli *TFKartBul::giderPusulasiSayfasi() const
{
    return m_ui->giderPusulasiSayfasi;
}

KuponPaneli *TFKartBul::kuponSayfasi() const
{
    return m_ui->kuponSayfasi;
}

bool TFKartBul::btnKartDetayClick()
{
    // Page 1 means the ticket list; every other page counts as the card list, so a call from page
    // 0 loads the focused card's guest.
    const bool bilet = m_ui->pc->currentIndex() == BiletBulSayfasi;
    const FinderList &list = bilet ? m_kartBul.tBilet2 : m_kartBul.tKart2;
    if (!list.odakVar())
        return false;
    // Stays false when yukle() throws, since islem() ends the error there; the current page is
    // then kept.
    bool yuklendi = false;
    islem([&] {
        yuklendi
            = m_ui->kartDetaySayfasi->yukle(bilet ? m_kartBul.GetBiletID() : m_kartBul.GetKartID());
    });
    if (yuklendi)
        m_ui->pc->setCurrentIndex(KartDetaySayfasi);
    return yuklendi;
}

// A NeskError is not caught here. The menu entry wraps the call in islem(); other callers have to
// handle it themselves.
void TFKartBul::kuponOdemesi()
{
    if (!m_kartBul.tBilet2.odakVar())
        return;
    const QString promo = m_kartBul.tBilet2.odakDegeri(u"PROMOCODE"_s).toString();
    // The page changes only once ac() has loaded a coupon, so the panel is not brought up without
    // a record.
    if (m_ui->kuponSayfasi->ac(m_kartBul.GetBiletResID(), m_kartBul.GetBiletOperationID(), promo))
        m_ui->pc->setCurrentIndex(KuponSayfasi);
}
