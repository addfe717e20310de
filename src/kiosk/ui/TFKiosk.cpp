/*
 * Shows a Kiosk's state and the ticket list on the guest's screen. The search, clear and print
 * handlers pass the work to m_kiosk and then call goster(), which copies the result label, caption
 * and print flag into the widgets and arranges the columns again. The grid reads the list through
 * two stacked models: a RecordSetModel over the list's record set, and a proxy that puts guest
 * wording over column names and ticket states. A model reset also runs goster(), so the layout
 * follows a newly opened set.
 */
#include "kiosk/ui/TFKiosk.h"

#include "data/ddset/RecordSetModel.h"
#include "finder/FinderList.h"
#include "ui_TFKiosk.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// The order here is the order on screen. The names must stay in upper case, because the proxy
// compares them with upper-cased headers.
const QStringList GorunenSutunlar {
    u"NAMESURNAME"_s, u"TYPE"_s, u"TOURNAME"_s, u"SERINO"_s, u"PNR"_s, u"BILETDURUMU"_s};
// Paired with GorunenSutunlar by position, so both lists must change together: SERINO is at index
// 3 and gets "Sıra".
const QStringList SutunBasliklari {
    u"Ad Soyad"_s, u"Tip"_s, u"Bilet"_s, u"Sıra"_s, u"PNR"_s, u"Durum"_s};
constexpr int SayfadakiSatir = 10;

// The guest reads captions, not column names, and the state of a ticket in his words.
class KioskBasliklari : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant baslik = QIdentityProxyModel::headerData(section, orientation, role);
        // toUpper() ignores the system locale, so an "i" becomes a plain "I" even on a Turkish
        // workstation and the names still match.
        const qsizetype i = GorunenSutunlar.indexOf(baslik.toString().toUpper());
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && i >= 0)
            return SutunBasliklari.at(i);
        return baslik;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant deger = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return deger;
        // Asks the base class for the header, because this class's own headerData() would return
        // the caption "Durum" and the comparison below would never match.
        const QString sutun
            = QIdentityProxyModel::headerData(index.column(), Qt::Horizontal, Qt::DisplayRole)
                  .toString()
                  .toUpper();
        return sutun == u"BILETDURUMU"_s ? QVariant(Kiosk::durumMetni(deger.toString())) : deger;
    }
};

} // namespace

TFKiosk::TFKiosk(FinderList &biletler, Prompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFKiosk>())
    , m_biletler(biletler)
    , m_kiosk(biletler, prompt)
    , m_model(std::make_unique<RecordSetModel>(biletler.set, false))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(1024, 772);
    m_ui->txtPNR->addAction(m_ui->miAraBul);
    m_basliklar = std::make_unique<KioskBasliklari>();
    m_basliklar->setSourceModel(m_model.get());
    m_ui->grdBiletler->setModel(m_basliklar.get());
    m_ui->grdBiletler->verticalHeader()->hide();
    // Connected before the first goster() so that a later search, which may bring other columns,
    // gets its layout redone.
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &TFKiosk::goster);
    connect(m_ui->btnBul, &QPushButton::clicked, this, &TFKiosk::bul);
    connect(m_ui->miAraBul, &QAction::triggered, this, &TFKiosk::bul);
    connect(m_ui->btnTemizle, &QPushButton::clicked, this, &TFKiosk::temizle);
    connect(m_ui->btnYazdir, &QPushButton::clicked, this, &TFKiosk::yazdir);
    m_ui->gbBaslik->installEventFilter(this);
    goster();
}

// Defaulted here because unique_ptr needs the complete Ui::TFKiosk to delete it, and the header
// only declares that type.
TFKiosk::~TFKiosk() = default;

void TFKiosk::basligaEkle(const QString &ek)
{
    m_ui->gbBaslik->setTitle(m_ui->gbBaslik->title() + ek);
}

void TFKiosk::bul()
{
    m_kiosk.ara(m_ui->txtPNR->text());
    m_ui->txtPNR->clear();
    m_ui->txtPNR->setFocus();
    // Still needed when a model reset has already run goster(), since the kiosk's texts and print
    // flag may change after that reset.
    goster();
}

void TFKiosk::temizle()
{
    m_kiosk.temizle();
    m_ui->txtPNR->clear();
    m_ui->txtPNR->setFocus();
    goster();
}

void TFKiosk::yazdir()
{
    // Disabled before anything is printed, so that a second quick press finds nothing to do.
    const QList<qint64> biletler = m_kiosk.yazdir();
    goster();
    // With no active ticket in the list the signal is not sent, so a receiver never gets an empty
    // list.
    if (!biletler.isEmpty())
        emit yazdirIstendi(biletler);
    m_ui->txtPNR->setFocus();
}

void TFKiosk::goster()
{
    m_ui->lblSonuc->setText(m_kiosk.sonuc);
    m_ui->gbBiletler->setTitle(m_kiosk.grupBasligi);
    m_ui->btnYazdir->setEnabled(m_kiosk.yazdirEtkin);
    const TDDSet &set = m_biletler.set;
    QTableView *grid = m_ui->grdBiletler;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Without an open set the name stays empty, matches nothing, and the column is hidden.
        const QString ad = set.isActive() ? set.field(c).name : QString();
        grid->setColumnHidden(c, !GorunenSutunlar.contains(ad, Qt::CaseInsensitive));
    }
    QHeaderView *baslik = grid->horizontalHeader();
    for (qsizetype i = 0; i < GorunenSutunlar.size() && set.isActive(); ++i) {
        const int c = set.fieldIndex(GorunenSutunlar.at(i));
        if (c < 0)
            continue;
        // moveSection() takes visual positions, so the field index is translated first. Working
        // from left to right leaves the columns already placed alone: a field at visual position 7
        // whose turn is i = 4 moves to 4 and pushes 4 to 6 one place right.
        baslik->moveSection(baslik->visualIndex(c), int(i));
        // Names and products take the room the short columns leave.
        const bool genis
            = GorunenSutunlar.at(i) == u"NAMESURNAME"_s || GorunenSutunlar.at(i) == u"TOURNAME"_s;
        baslik->setSectionResizeMode(
            c, genis ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    // Ten rows fill the list's page.
    const int satir
        = (grid->viewport()->height() > 0 ? grid->viewport()->height() : 400) / SayfadakiSatir;
    // A viewport 620 pixels high gives rows of 62, one without a height yet counts as 400 and
    // gives 40, and nothing goes below 24.
    grid->verticalHeader()->setDefaultSectionSize(qMax(satir, 24));
}

void TFKiosk::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    raise();
    activateWindow();
    m_ui->txtPNR->setFocus();
}

void TFKiosk::closeEvent(QCloseEvent *event)
{
    event->accept();
    QDialog::closeEvent(event);
    // Ends the event loop explicitly, with exit code 0, whatever other windows are open.
    QCoreApplication::exit(0);
}

bool TFKiosk::eventFilter(QObject *watched, QEvent *event)
{
    // The window has no frame and so no close button; the title box takes that role. close() leads
    // to closeEvent(), and returning true keeps the double click from the box itself.
    if (watched == m_ui->gbBaslik && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
