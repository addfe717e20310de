/*
 * Connects the buttons, menus and check boxes of the finder window to the logic objects that carry
 * out the changes. A click on a card or ticket button goes through odakla, which settles the
 * focused row of that page's grid, and then through islem, which runs the change and shows a
 * NeskError to the user. The bulk buttons skip the row and pass a filter read from the form.
 * eylemleriGuncelle keeps the card and ticket buttons in step with the page and its focus, and
 * FormShow prepares the bulk page when the window opens.
 */
#include "finder/ui/KartBulEylemleri.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "finder/DegisiklikGirdisi.h"
#include "finder/ui/FilterGrid.h"
#include "finder/ui/TFKartOkut.h"
#include "finder/ui/TFTarihDegistir.h"
#include "ui_TFKartBul.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// The bulk page's "Değişiklik" group: a double-click shows the hidden "Sql" box.
class CiftTiklama : public QObject
{
public:
    // The filter is a child of the widget it watches, so it is destroyed with it and the caller
    // need not keep the pointer.
    CiftTiklama(QWidget *target, std::function<void()> handler)
        : QObject(target)
        , m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_handler();
        // The event is passed on, so the watched widget still handles the double-click itself.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

// The logic objects are built from the parameters and not from m_state or m_bul, because those
// references are declared after them and are not yet bound at that point. For the same reason of
// order, rapor has to stay declared before yenidenYazdir, which receives it.
KartBulEylemleri::KartBulEylemleri(
    MainState &state, KartBul &bul, Ui::TFKartBul &ui, QDialog &window)
    : QObject(&window)
    , tarih(state, bul)
    , kartDegistirme(state, bul)
    , pasif(state, bul)
    , iade(state, bul)
    , yetiskinCocuk(state)
    , fis(state)
    , toplu(state)
    , rapor(state.prompt, state.PrintPdfFolder, &window)
    , yenidenYazdir(state, bul, rapor)
    , m_state(state)
    , m_bul(bul)
    , m_ui(ui)
    , m_window(window)
{
    // The logic classes know no windows: they ask through these functions, and the dialogs are
    // attached here with the finder window as parent.
    tarih.tarihSor = [this](const QDate &eski, const QDate &enErken) {
        return TFTarihDegistir::sor(eski, enErken, &m_window);
    };
    // m_kartOkuyucu is read when the question is asked, so setKartOkuyucu may be called after
    // construction.
    kartDegistirme.kartNoSor = [this] { return TFKartOkut::oku(m_kartOkuyucu, &m_window); };
    toplu.panoya = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    m_ui.gridBiletToplu->setList(toplu.tBiletToplu);

    // The row is settled before the change starts, so the logic works on the record that the grid
    // shows as focused.
    connect(m_ui.btnTarihDegistir, &QPushButton::clicked, this, [this] {
        odakla(KartBul::Liste::Bilet);
        islem([this] { tarih.TarihDegistir(); });
    });
    connect(m_ui.btnYeniKartOkut, &QPushButton::clicked, this, &KartBulEylemleri::yeniKartOkut);
    connect(m_ui.btnKartPasif, &QPushButton::clicked, this, [this] {
        odakla(KartBul::Liste::Kart);
        islem([this] { pasif.KartPasif(); });
    });
    connect(m_ui.btnBiletPasif, &QPushButton::clicked, this, [this] {
        odakla(KartBul::Liste::Bilet);
        islem([this] { pasif.BiletPasif(); });
    });
    connect(
        m_ui.btnKartFisKes, &QPushButton::clicked, this, [this] { fisKes(KartBul::Liste::Kart); });
    connect(m_ui.btnBiletFisKes, &QPushButton::clicked, this,
        [this] { fisKes(KartBul::Liste::Bilet); });

    using Sablon = YenidenYazdir::KartSablonu;
    connect(m_ui.btnKartYenidenYazdir, &QToolButton::clicked, this,
        [this] { yazdir(KartBul::Liste::Kart, false, Sablon::Kart); });
    connect(m_ui.btnBiletYenidenYazdir, &QToolButton::clicked, this,
        [this] { yazdir(KartBul::Liste::Bilet, false, Sablon::Kart); });
    // The menu belongs to its button and so to the window, which is what lets FormShow find the
    // actions among the window's children.
    auto *kartMenu = new QMenu(m_ui.btnKartYenidenYazdir);
    kartMenu->setObjectName(u"pmKartYazdir"_s);
    QAction *kartTasarla = kartMenu->addAction(
        u"Tasarla"_s, this, [this] { yazdir(KartBul::Liste::Kart, true, Sablon::Kart); });
    // FormShow looks this action up by its name to enable or disable it; a new name must be
    // changed there too.
    kartTasarla->setObjectName(u"miKartTasarla"_s);
    kartMenu
        ->addAction(u"Kart Bilet gibi Yazdır"_s, this,
            [this] { yazdir(KartBul::Liste::Kart, false, Sablon::KartBilet); })
        ->setObjectName(u"miKartBiletGibi"_s);
    kartMenu
        ->addAction(u"VIP Kart Yazdır"_s, this,
            [this] { yazdir(KartBul::Liste::Kart, false, Sablon::KartVip); })
        ->setObjectName(u"miVipKart"_s);
    m_ui.btnKartYenidenYazdir->setMenu(kartMenu);
    auto *biletMenu = new QMenu(m_ui.btnBiletYenidenYazdir);
    biletMenu->setObjectName(u"pmBiletYazdir"_s);
    QAction *biletTasarla = biletMenu->addAction(
        u"Tasarla"_s, this, [this] { yazdir(KartBul::Liste::Bilet, true, Sablon::Kart); });
    // Also looked up by name in FormShow.
    biletTasarla->setObjectName(u"miBiletTasarla"_s);
    m_ui.btnBiletYenidenYazdir->setMenu(biletMenu);

    connect(m_ui.chkSatisTarihi, &QCheckBox::toggled, m_ui.deSatisTarihi, &QWidget::setEnabled);
    connect(m_ui.cbSql, &QCheckBox::toggled, this, [this](bool on) { toplu.sqlGoster = on; });
    new CiftTiklama(m_ui.gbDegisiklik, [this] { m_ui.cbSql->setVisible(true); });
    // The bulk buttons build the filter at the moment of the click. If the fields are edited after
    // a search, the next button passes the edited values and not those that were searched for.
    connect(m_ui.btnBDBul, &QPushButton::clicked, this,
        [this] { islem([this] { toplu.Bul(topluFiltre()); }); });
    connect(m_ui.btnBDDegistir, &QPushButton::clicked, this, [this] {
        islem([this] { toplu.SKTarihiDegistir(topluFiltre(), m_ui.deSkTarihi2->date()); });
    });
    connect(m_ui.btnBiletleriSil, &QPushButton::clicked, this,
        [this] { islem([this] { toplu.BiletleriSil(topluFiltre()); }); });
    connect(m_ui.btnFiyatDegistir, &QPushButton::clicked, this,
        [this] { islem([this] { toplu.FiyatDegistir(topluFiltre(), m_ui.seFiyat->value()); }); });

    connect(m_ui.pc, &QTabWidget::currentChanged, this, &KartBulEylemleri::eylemleriGuncelle);
    for (FilterGrid *grid : {m_ui.GridKart, m_ui.gridBilet}) {
        // The connection is to the selection model the grid has now, so the grid must already have
        // its model; a later setModel would bring a new selection model that is not connected.
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &KartBulEylemleri::eylemleriGuncelle);
        // A reset clears the current row without emitting currentRowChanged, so the model's own
        // signals are needed as well.
        connect(grid->model(), &QAbstractItemModel::modelReset, this,
            &KartBulEylemleri::eylemleriGuncelle);
        connect(grid->model(), &QAbstractItemModel::rowsInserted, this,
            &KartBulEylemleri::eylemleriGuncelle);
        connect(grid->model(), &QAbstractItemModel::rowsRemoved, this,
            &KartBulEylemleri::eylemleriGuncelle);
    }
    // The signals report changes only, so the starting state is set once by hand.
    eylemleriGuncelle();
}

KartBulEylemleri::~KartBulEylemleri()
{
    // The bulk grid watches the bulk list, which goes with this object.
    delete m_ui.gridBiletToplu;
}

// One permission, FinderBulkChange, decides both whether the design entries of the print menus are
// enabled and whether the bulk lists are loaded. The dates are set to today in either case.
void KartBulEylemleri::FormShow()
{
    const bool tasarim
        = m_state.gates.allows(AuthorityGates::Gate::FinderBulkChange, m_state.FAdminLevel);
    for (QAction *a : m_window.findChildren<QAction *>()) {
        if (a->objectName() == u"miKartTasarla"_s || a->objectName() == u"miBiletTasarla"_s)
            a->setEnabled(tasarim);
    }
    m_ui.deSkTarihi2->setDate(m_bul.bugun());
    m_ui.deSatisTarihi->setDate(m_bul.bugun());
    // Without the permission the seller and product lists are not queried at all.
    if (!tasarim)
        return;
    islem([this] {
        // Emptied first, because the window can be opened again and the entries would otherwise
        // appear twice. The id goes in as item data, where topluFiltre reads it. If loading the
        // sellers fails, the products are not touched.
        m_ui.cbAcente->clear();
        for (const auto &[id, ad] : toplu.saticilar())
            m_ui.cbAcente->addItem(ad, id);
        m_ui.cbUrun->clear();
        for (const auto &[id, ad] : toplu.urunler())
            m_ui.cbUrun->addItem(ad, id);
    });
}

void KartBulEylemleri::eylemleriGuncelle()
{
    // Page 0 is the card page and page 1 the ticket page. On page 1 with a focused ticket, the
    // ticket buttons are enabled and the card buttons are not, even if the card grid has a focused
    // row too; on other pages both groups are disabled.
    const int sayfa = m_ui.pc->currentIndex();
    const bool kart = sayfa == 0 && m_bul.tKart2.odakVar();
    const bool bilet = sayfa == 1 && m_bul.tBilet2.odakVar();
    for (QWidget *w : std::initializer_list<QWidget *> {m_ui.btnKartPasif, m_ui.btnYeniKartOkut,
             m_ui.btnKartYenidenYazdir, m_ui.btnKartFisKes})
        w->setEnabled(kart);
    for (QWidget *w : std::initializer_list<QWidget *> {m_ui.btnBiletPasif, m_ui.btnTarihDegistir,
             m_ui.btnBiletYenidenYazdir, m_ui.btnBiletFisKes})
        w->setEnabled(bilet);
}

void KartBulEylemleri::odakla(KartBul::Liste liste)
{
    (liste == KartBul::Liste::Kart ? m_ui.GridKart : m_ui.gridBilet)->odaklanmisSatiriSec();
}

// An error skips the rest of the handler, so steps that depend on success belong inside it.
// Exceptions other than NeskError pass through.
void KartBulEylemleri::islem(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}

void KartBulEylemleri::yeniKartOkut()
{
    odakla(KartBul::Liste::Kart);
    islem([this] { kartDegistirme.YeniKartOkut(); });
}

void KartBulEylemleri::iadeEt(KartBul::Liste liste)
{
    odakla(liste);
    islem([this, liste] { iade.IadeEt(liste); });
}

// The caller names the guest, so no grid row is consulted. If Degistir throws, the list is not
// refreshed and the page stays as it is.
void KartBulEylemleri::AdultChildDegistir(qint64 guestId)
{
    islem([this, guestId] {
        yetiskinCocuk.Degistir(guestId);
        DegisiklikGirdisi::yenile(m_bul.tKart2);
        m_ui.pc->setCurrentIndex(0);
    });
}

void KartBulEylemleri::fisKes(KartBul::Liste liste)
{
    odakla(liste);
    islem([this, liste] {
        const QString uid
            = liste == KartBul::Liste::Kart ? m_bul.GetKartUID() : m_bul.GetBiletUID();
        // The card list is reloaded only when FisKes reports true.
        if (fis.FisKes(uid))
            DegisiklikGirdisi::yenile(m_bul.tKart2);
    });
}

void KartBulEylemleri::yazdir(KartBul::Liste liste, bool tasarla, YenidenYazdir::KartSablonu sablon)
{
    odakla(liste);
    YenidenYazdir::Istek istek;
    istek.sayfa = liste;
    istek.tasarla = tasarla;
    istek.kartSablonu = sablon;
    // The check boxes are read at the click and copied into the request, which the handler
    // captures by value.
    istek.bagliSatislar = m_ui.cbBagliSatislar->isChecked();
    istek.tekBilet = m_ui.cbBiletTekYazdir->isChecked();
    istek.tekKart = m_ui.cbKartTekYazdir->isChecked();
    islem([this, istek] { yenidenYazdir.Yazdir(istek); });
}

TopluDegisiklik::Filtre KartBulEylemleri::topluFiltre() const
{
    TopluDegisiklik::Filtre f;
    // An empty combo box has no current data, which converts to id 0.
    f.saticiId = m_ui.cbAcente->currentData().toLongLong();
    f.urunId = m_ui.cbUrun->currentData().toLongLong();
    f.skTarihi = m_ui.deSKTarihi->date();
    // Unless the box is ticked, satisTarihi keeps its default and the date shown in the form is
    // not passed on.
    if (m_ui.chkSatisTarihi->isChecked())
        f.satisTarihi = m_ui.deSatisTarihi->date();
    return f;
}
