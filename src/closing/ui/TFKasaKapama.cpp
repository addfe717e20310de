/*
 * Shows one cashier's closing for one day and passes what the person types or picks to the logic
 * in m_kapama, which holds the record. Changes come back through the degisti hook, on which
 * goruntule() rewrites the boxes and both grids. Another date, another cashier or closing the
 * window must first pass birakilabilir(), and a choice that fails is put back by secimiGoster().
 * Both redrawing methods set m_yukleniyor so that their own changes are not taken for the
 * person's.
 */
#include "closing/ui/TFKasaKapama.h"

#include "app/MainState.h"
#include "closing/ui/TFKasaSayimi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "ui_TFKasaKapama.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Grouping and decimals are Turkish whatever the booth's own locale is: 1234.5 becomes "1.234,50".
QString tutarMetni(double value)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', 2);
}

// A missing value gives an empty box, distinct from a stored zero, which reads "0,00".
QString tutarMetni(const std::optional<double> &value)
{
    return value ? tutarMetni(*value) : QString();
}

} // namespace

// Both models are given m_kapama, so it must stay declared before them: members are built in
// declaration order, not in the order of this list.
TFKasaKapama::TFKasaKapama(MainState &state, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFKasaKapama>())
    , m_state(state)
    , m_kapama(state)
    , m_dovizModel(m_kapama)
    , m_sayimModel(m_kapama)
{
    m_ui->setupUi(this);
    using Tutar = KasaKapama::Tutar;
    // alanAl() and girisleriAl() walk this table; another amount box needs its pair here and its
    // value in the text alanAl() puts back.
    m_tutarKutulari = {{m_ui->txtCREDIT, Tutar::CREDIT}, {m_ui->txtADVANCE, Tutar::ADVANCE}};
    m_sayimFormu = new TFKasaSayimi(m_kapama, m_sayimModel, this);
    m_ui->deTarih->setDisplayFormat(
        QLocale(QLocale::Turkish, QLocale::Turkey).dateFormat(QLocale::ShortFormat));
    m_ui->tvDovizler->setModel(&m_dovizModel);
    m_ui->tvDovizler->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui->tvDovizler->verticalHeader()->hide();
    m_ui->tvKasaSayimi->setModel(&m_sayimModel);
    // One row: the grid is as high as its header, the row and a scroll bar.
    QTableView *sayim = m_ui->tvKasaSayimi;
    sayim->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sayim->verticalHeader()->hide();
    // The default row height is used, so no row has to exist yet; the frame counts twice, for top
    // and bottom. With 24, 30, 16 and a frame of 1 the grid is 72 high.
    sayim->setFixedHeight(sayim->horizontalHeader()->sizeHint().height()
        + sayim->verticalHeader()->defaultSectionSize()
        + sayim->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * sayim->frameWidth());
    m_ui->tvKasaSayimi->installEventFilter(this);
    connect(m_ui->tvKasaSayimi, &QTableView::doubleClicked, this, &TFKasaKapama::sayimiDuzenle);
    connect(m_ui->btnSayimDuzenle, &QPushButton::clicked, this, &TFKasaKapama::sayimiDuzenle);
    for (const auto &kutuAlan : std::as_const(m_tutarKutulari)) {
        QLineEdit *kutu = kutuAlan.first;
        connect(kutu, &QLineEdit::editingFinished, this, [this, kutu] { alanAl(kutu); });
    }
    // setDate() in secimiGoster() emits this signal too; without the check it would open a closing
    // again from inside ac().
    connect(m_ui->deTarih, &QDateEdit::dateChanged, this, [this] {
        if (!m_yukleniyor)
            tarihDegisti();
    });
    connect(m_ui->cbKullanici, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_yukleniyor)
            kullaniciDegisti();
    });
    connect(m_ui->btnHesapla, &QPushButton::clicked, this,
        [this] { eylem([this] { return hesapla(); }); });
    connect(m_ui->btnKapat, &QPushButton::clicked, this, &TFKasaKapama::reject);
    connect(m_ui->btnDovizEkle, &QPushButton::clicked, this, &TFKasaKapama::dovizEkle);
    m_kapama.degisti = [this] { goruntule(); };
}

TFKasaKapama::~TFKasaKapama() = default;

void TFKasaKapama::hazirla()
{
    m_ui->gbTarihKullanici->setEnabled(m_kapama.tarihKullaniciSecilebilir());
    ac(QDate::currentDate(), m_state.FUserId);
}

void TFKasaKapama::goster()
{
    hazirla();
    exec();
}

// The day's cashiers and the closing of the one asked for, or of the logged-in user when that
// one did not sell that day. A database error is shown and the closing shown stays.
void TFKasaKapama::ac(const QDate &tarih, int userId)
{
    eylem([&] {
        QList<KasaKapama::KullaniciSecenegi> liste = m_kapama.kullanicilar(tarih);
        const bool listede = std::any_of(liste.cbegin(), liste.cend(),
            [userId](const KasaKapama::KullaniciSecenegi &k) { return k.Id == userId; });
        m_kapama.ac(tarih, listede ? userId : m_state.FUserId);
        // Replaced only once the closing has opened: when either call throws, the old list still
        // matches the closing shown.
        m_kullanicilar = std::move(liste);
        return true;
    });
    // Outside eylem(), so it also runs after a failure and takes back the choice left in the
    // boxes.
    secimiGoster();
}

// The date box and the user list show the closing that is open, whatever was chosen.
void TFKasaKapama::secimiGoster()
{
    m_yukleniyor = true;
    if (m_kapama.tarih().isValid())
        m_ui->deTarih->setDate(m_kapama.tarih());
    m_ui->cbKullanici->clear();
    for (const KasaKapama::KullaniciSecenegi &k : std::as_const(m_kullanicilar))
        m_ui->cbKullanici->addItem(k.Kullanici, k.Id);
    m_ui->cbKullanici->setCurrentIndex(m_ui->cbKullanici->findData(m_kapama.kullaniciId()));
    m_yukleniyor = false;
}

// Another day or cashier is opened only when the closing shown may be left: its typed boxes
// taken and its unsaved entries stored or dropped as the person answers. Otherwise the choice
// goes back to it.
bool TFKasaKapama::birakilabilir()
{
    // A refused box ends it before the question about unsaved entries; a NeskError while storing
    // them counts as staying.
    return girisleriAl() && eylem([this] { return m_kapama.birakilabilir(); });
}

void TFKasaKapama::tarihDegisti()
{
    if (birakilabilir())
        ac(m_ui->deTarih->date(), m_kapama.kullaniciId());
    else
        secimiGoster();
}

void TFKasaKapama::kullaniciDegisti()
{
    // With nothing selected the id is an invalid QVariant, which toInt() would turn into user 0;
    // the open closing's user is selected again instead.
    const QVariant id = m_ui->cbKullanici->currentData();
    if (id.isValid() && birakilabilir())
        ac(m_kapama.tarih(), id.toInt());
    else
        secimiGoster();
}

// Gives the action's own result, or false after showing a NeskError, so callers treat a refusal
// and a failure alike. Exceptions of other types pass through.
bool TFKasaKapama::eylem(const std::function<bool()> &calistir)
{
    try {
        return calistir();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
        return false;
    }
}

void TFKasaKapama::reject()
{
    if (birakilabilir())
        QDialog::reject();
}

void TFKasaKapama::sayimiDuzenle()
{
    if (m_kapama.kullaniciId() == 0)
        return;
    // The form lives as long as this dialog, so it is filled anew each time; otherwise text from a
    // cancelled edit would reappear.
    m_sayimFormu->doldur();
    m_sayimFormu->exec();
}

bool TFKasaKapama::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->tvKasaSayimi && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            sayimiDuzenle();
            // Consumed here: passed on, Enter could press the dialog's default button and F2 could
            // start the grid's own editing.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFKasaKapama::goruntule()
{
    const KasaKapamaKaydi &k = m_kapama.kayit();
    m_yukleniyor = true;
    m_sayimModel.yenile();
    m_ui->txtCREDIT->setText(tutarMetni(k.CREDIT));
    m_ui->txtADVANCE->setText(tutarMetni(k.ADVANCE));
    m_ui->txtSUBTOTAL->setText(tutarMetni(k.SUBTOTAL));
    m_ui->txtCASHTOTAL->setText(tutarMetni(k.CASHTOTAL));
    m_ui->txtZCASH->setText(tutarMetni(k.ZCASH));
    m_ui->txtZCREDIT->setText(tutarMetni(k.ZCREDIT));
    m_ui->txtZTOTAL->setText(tutarMetni(k.ZTOTAL));
    m_ui->txtCASHDIFF->setText(tutarMetni(k.CASHDIFF));
    m_ui->txtCREDITDIFF->setText(tutarMetni(k.CREDITDIFF));
    m_ui->txtCASHCREDITDIFF->setText(tutarMetni(k.CASHCREDITDIFF));
    m_dovizModel.yenile();
    m_ui->cbDovizEkle->clear();
    m_ui->cbDovizEkle->addItems(m_kapama.eklenebilirDovizler());
    m_yukleniyor = false;
}

// A refused entry is named by the logic and the box shows the value kept.
bool TFKasaKapama::alanAl(QLineEdit *kutu)
{
    // While goruntule() writes, a box's text comes from the record and is no entry; true means
    // nothing was refused.
    if (m_yukleniyor)
        return true;
    bool alindi = true;
    for (const auto &[tutarKutusu, alan] : std::as_const(m_tutarKutulari)) {
        if (tutarKutusu != kutu)
            continue;
        alindi = m_kapama.tutarGir(alan, kutu->text());
        if (!alindi) {
            const KasaKapamaKaydi &k = m_kapama.kayit();
            kutu->setText(tutarMetni(alan == KasaKapama::Tutar::CREDIT ? k.CREDIT : k.ADVANCE));
        }
    }
    if (!alindi)
        kutu->setFocus();
    return alindi;
}

// An amount typed but not yet left by the cursor counts as entered.
bool TFKasaKapama::girisleriAl()
{
    // Stops at the first refusal, CREDIT before ADVANCE, so the focus stays in the box to correct.
    for (const auto &kutuAlan : std::as_const(m_tutarKutulari))
        if (!alanAl(kutuAlan.first))
            return false;
    return true;
}

bool TFKasaKapama::hesapla()
{
    return girisleriAl() && m_kapama.Hesapla();
}

void TFKasaKapama::dovizEkle()
{
    const QString kod = m_ui->cbDovizEkle->currentText();
    if (!kod.isEmpty())
        m_kapama.dovizEkle(kod);
}
