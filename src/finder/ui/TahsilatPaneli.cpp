/*
 * Finds a sale by its PNR, shows how it was paid and lets the card and cash amounts and the
 * instalments be corrected. bul() loads the sale through Tahsilat and goster() fills the boxes;
 * kaydet() passes the entries back. Amounts are integers in kuruş in the record and lira in the
 * boxes, with Lira() and Kurus() converting between them. kur() must come before FormShow(), a
 * search or a save, which dereference what it sets.
 */
#include "finder/ui/TahsilatPaneli.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "ui_TahsilatPaneli.h"

using namespace Qt::StringLiterals;

TahsilatPaneli::TahsilatPaneli(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TahsilatPaneli>())
{
    m_ui->setupUi(this);
    m_ui->cbTaksitSayisi->addItems(Tahsilat::taksitSecenekleri());
    // Filling an empty combo box selects its first entry; -1 takes that back, so no instalment
    // count is preset.
    m_ui->cbTaksitSayisi->setCurrentIndex(-1);
    // The difference is kept for the check, not shown.
    m_ui->lblFark->hide();
    m_ui->ceFark->hide();
    // A spin box clamps to its range, and with the default minimum of 0 a negative difference
    // would be stored as 0.
    m_ui->ceFark->setMinimum(-99999999);
    connect(m_ui->btnTahsilatBul, &QPushButton::clicked, this, &TahsilatPaneli::bul);
    connect(m_ui->beTahsilatPNR, &QLineEdit::returnPressed, this, &TahsilatPaneli::bul);
    connect(m_ui->btnTahsGuncelle, &QPushButton::clicked, this, &TahsilatPaneli::kaydet);
    for (QDoubleSpinBox *box : {m_ui->txtKKarti, m_ui->txtNakit})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TahsilatPaneli::farkiGoster);
}

TahsilatPaneli::~TahsilatPaneli() = default;

void TahsilatPaneli::kur(MainState &state)
{
    m_state = &state;
    m_tahsilat = std::make_unique<Tahsilat>(state);
}

void TahsilatPaneli::FormShow()
{
    m_ui->gbTahsilatDetay->setEnabled(
        m_state->gates.allows(AuthorityGates::Gate::FinderAdultChild, m_state->FAdminLevel));
}

void TahsilatPaneli::islem(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const NeskError &e) {
        m_state->prompt.error(e.text());
    }
}

void TahsilatPaneli::bul()
{
    if (m_ui->beTahsilatPNR->text().trimmed().isEmpty())
        return;
    islem([this] {
        m_tahsilat->TahsilatBul(m_ui->beTahsilatPNR->text());
        goster();
    });
}

void TahsilatPaneli::goster()
{
    const std::optional<TahsilatKaydi> &k = m_tahsilat->kayit();
    m_ui->btnTahsGuncelle->setEnabled(k.has_value());
    // Without a sale the boxes are filled from a default record, which clears what the last one
    // left, and saving is disabled.
    const TahsilatKaydi bos;
    const TahsilatKaydi &r = k ? *k : bos;
    m_ui->lblSatisPNR->setText(
        k ? u"Satış: "_s + r.PNR + u" / "_s + QString::number(r.ID) : QString());
    m_ui->txtKKarti->setValue(Lira(r.PAYMENTCARD));
    m_ui->txtNakit->setValue(Lira(r.PAYMENTCASH));
    m_ui->ceAcikHesap->setValue(Lira(r.PAYMENTOPEN));
    m_ui->ceToplam->setValue(Lira(r.toplam));
    // findText() gives -1 for a count that is not on the list, so that case also shows no
    // selection.
    m_ui->cbTaksitSayisi->setCurrentIndex(
        r.INSTALLMENT ? m_ui->cbTaksitSayisi->findText(QString::number(*r.INSTALLMENT)) : -1);
    // valueChanged is not emitted when a new sale has the same amounts as the last, yet its
    // difference may be another, so it is worked out here as well.
    farkiGoster();
}

void TahsilatPaneli::farkiGoster()
{
    const qint64 kart = Kurus(m_ui->txtKKarti->value());
    const qint64 nakit = Kurus(m_ui->txtNakit->value());
    // Adding in kuruş keeps the sum exact: 100.50 and 49.50 become 10050 + 4950 = 15000, shown as
    // 150.
    m_ui->dbTahsToplam->setValue(Lira(kart + nakit));
    m_ui->ceFark->setValue(Lira(m_tahsilat ? m_tahsilat->fark(kart, nakit) : 0));
}

void TahsilatPaneli::kaydet()
{
    islem([this] {
        if (!m_tahsilat->Kaydet(Kurus(m_ui->txtKKarti->value()), Kurus(m_ui->txtNakit->value()),
                m_ui->cbTaksitSayisi->currentText())) {
            // A refused save may have found the sale changed on another booth: what it must
            // add up to is shown anew, the amounts typed stay.
            if (const std::optional<TahsilatKaydi> &k = m_tahsilat->kayit()) {
                m_ui->ceAcikHesap->setValue(Lira(k->PAYMENTOPEN));
                m_ui->ceToplam->setValue(Lira(k->toplam));
                farkiGoster();
            }
            return;
        }
        // Reached only after a successful save; an error thrown by Kaydet() skips this and leaves
        // the entries in place.
        goster();
        m_ui->beTahsilatPNR->clear();
        m_ui->beTahsilatPNR->setFocus();
    });
}
