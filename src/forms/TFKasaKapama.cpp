/*
 * Edits the cash closing of one user and day. Choosing a date reloads the users, choosing a user
 * opens that closing, and the closing logic calls back into goruntule() to fill the boxes. What is
 * typed goes the other way through alanAl(), which hands it to the logic and restores the kept
 * value on refusal. The flag m_yukleniyor is up while the window fills its own controls, so that
 * their signals are not taken for the user's input.
 */
#include "forms/TFKasaKapama.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "ui_TFKasaKapama.h"

#include <QHeaderView>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

QString tutarMetni(double value)
{
    // Turkish notation with two decimals: 1234.5 becomes "1.234,50".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', 2);
}

QString tutarMetni(const std::optional<double> &value)
{
    // An amount without a value gives an empty box, which stays distinct from "0,00".
    return value ? tutarMetni(*value) : QString();
}

} // namespace

TFKasaKapama::TFKasaKapama(MainState &state, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFKasaKapama>())
    , m_state(state)
    , m_kapama(state)
    , m_dovizModel(m_kapama)
{
    m_ui->setupUi(this);
    // The order is a contract: a box's position in this list is its index in the record's sayim,
    // both when goruntule() fills the boxes and when alanAl() stores an entry.
    m_sayimKutulari = {m_ui->txtB200, m_ui->txtB100, m_ui->txtB050, m_ui->txtB020, m_ui->txtB010,
        m_ui->txtB005, m_ui->txtB001, m_ui->txtK050, m_ui->txtK025, m_ui->txtK010, m_ui->txtK005};
    using Tutar = KasaKapama::Tutar;
    m_tutarKutulari = {{m_ui->txtCREDIT, Tutar::CREDIT}, {m_ui->txtADVANCE, Tutar::ADVANCE},
        {m_ui->txtA001, Tutar::A001}, {m_ui->txtA002, Tutar::A002}, {m_ui->txtA003, Tutar::A003}};
    m_ui->deTarih->setDisplayFormat(
        QLocale(QLocale::Turkish, QLocale::Turkey).dateFormat(QLocale::ShortFormat));
    m_ui->tvDovizler->setModel(&m_dovizModel);
    m_ui->tvDovizler->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui->tvDovizler->verticalHeader()->hide();

    for (QLineEdit *kutu : std::as_const(m_sayimKutulari))
        connect(kutu, &QLineEdit::editingFinished, this, [this, kutu] { alanAl(kutu); });
    for (const auto &kutuAlan : std::as_const(m_tutarKutulari)) {
        QLineEdit *kutu = kutuAlan.first;
        connect(kutu, &QLineEdit::editingFinished, this, [this, kutu] { alanAl(kutu); });
    }
    connect(m_ui->deTarih, &QDateEdit::dateChanged, this, [this] {
        if (!m_yukleniyor)
            kullanicilariYukle();
    });
    connect(m_ui->cbKullanici, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_yukleniyor)
            kullaniciSecildi();
    });
    connect(m_ui->btnHesapla, &QPushButton::clicked, this, [this] {
        try {
            hesapla();
        } catch (const NeskError &e) {
            m_state.prompt.error(e.text());
        }
    });
    connect(m_ui->btnKapat, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnDovizEkle, &QPushButton::clicked, this, &TFKasaKapama::dovizEkle);
    // From here on the logic redraws the window itself through this callback; ac() and the entry
    // methods are not followed by a redraw of their own.
    m_kapama.degisti = [this] { goruntule(); };
}

TFKasaKapama::~TFKasaKapama() = default;

void TFKasaKapama::hazirla()
{
    // Setting the date would start a load of the users through dateChanged; the flag holds that
    // back, and the single load follows below.
    m_yukleniyor = true;
    m_ui->deTarih->setDate(QDate::currentDate());
    m_yukleniyor = false;
    m_ui->gbTarihKullanici->setEnabled(m_kapama.tarihKullaniciSecilebilir());
    kullanicilariYukle();
}

void TFKasaKapama::goster()
{
    hazirla();
    exec();
}

void TFKasaKapama::kullanicilariYukle()
{
    // Fetched before the flag goes up, so an error thrown here cannot leave the window ignoring
    // its own controls.
    const QList<KasaKapama::KullaniciSecenegi> liste = m_kapama.kullanicilar(m_ui->deTarih->date());
    m_yukleniyor = true;
    // The user chosen before a date change is kept if the new day's list has them; with nothing
    // chosen yet it is the logged-in user.
    const int onceki = m_ui->cbKullanici->currentData().isValid()
        ? m_ui->cbKullanici->currentData().toInt()
        : m_state.FUserId;
    m_ui->cbKullanici->clear();
    for (const KasaKapama::KullaniciSecenegi &k : liste)
        m_ui->cbKullanici->addItem(k.Kullanici, k.Id);
    // If the earlier user is not in the new list, the logged-in one is tried. If that one is
    // missing too, findData() gives -1, nothing is selected and kullaniciSecildi() opens no
    // closing.
    const int secili = m_ui->cbKullanici->findData(onceki);
    m_ui->cbKullanici->setCurrentIndex(
        secili >= 0 ? secili : m_ui->cbKullanici->findData(m_state.FUserId));
    m_yukleniyor = false;
    kullaniciSecildi();
}

void TFKasaKapama::kullaniciSecildi()
{
    const QVariant id = m_ui->cbKullanici->currentData();
    if (!id.isValid())
        return;
    m_kapama.ac(m_ui->deTarih->date(), id.toInt());
}

void TFKasaKapama::goruntule()
{
    const KasaKapamaKaydi &k = m_kapama.kayit();
    m_yukleniyor = true;
    for (int i = 0; i < m_sayimKutulari.size(); ++i)
        m_sayimKutulari[i]->setText(QString::number(k.sayim[size_t(i)]));
    m_ui->txtCREDIT->setText(tutarMetni(k.CREDIT));
    m_ui->txtADVANCE->setText(tutarMetni(k.ADVANCE));
    m_ui->txtA001->setText(tutarMetni(k.A001));
    m_ui->txtA002->setText(tutarMetni(k.A002));
    m_ui->txtA003->setText(tutarMetni(k.A003));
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
    // Reported as taken, since what arrives while the window is being filled is not an entry.
    if (m_yukleniyor)
        return true;
    bool alindi = true;
    // -1 means the box is not a count; the loop over the amount boxes then finds it. A box is in
    // one of the two lists, so just one of the two branches stores it.
    const int sayim = int(m_sayimKutulari.indexOf(kutu));
    if (sayim >= 0) {
        alindi = m_kapama.sayimGir(sayim, kutu->text());
        if (!alindi)
            kutu->setText(QString::number(m_kapama.kayit().sayim[size_t(sayim)]));
    }
    for (const auto &[tutarKutusu, alan] : std::as_const(m_tutarKutulari)) {
        if (tutarKutusu != kutu)
            continue;
        alindi = m_kapama.tutarGir(alan, kutu->text());
        if (!alindi) {
            const KasaKapamaKaydi &k = m_kapama.kayit();
            const double eski = alan == KasaKapama::Tutar::CREDIT ? k.CREDIT
                : alan == KasaKapama::Tutar::ADVANCE              ? k.ADVANCE
                : alan == KasaKapama::Tutar::A001                 ? k.A001
                : alan == KasaKapama::Tutar::A002                 ? k.A002
                                                                  : k.A003;
            kutu->setText(tutarMetni(eski));
        }
    }
    if (!alindi)
        kutu->setFocus();
    return alindi;
}

bool TFKasaKapama::hesapla()
{
    // Each box is taken again, so that text which never lost the focus is counted too. The first
    // refusal stops the calculation, with the focus left on that box.
    for (QLineEdit *kutu : std::as_const(m_sayimKutulari))
        if (!alanAl(kutu))
            return false;
    for (const auto &kutuAlan : std::as_const(m_tutarKutulari))
        if (!alanAl(kutuAlan.first))
            return false;
    return m_kapama.Hesapla();
}

void TFKasaKapama::dovizEkle()
{
    // Empty when no currency is left to add.
    const QString kod = m_ui->cbDovizEkle->currentText();
    if (!kod.isEmpty())
        m_kapama.dovizEkle(kod);
}
