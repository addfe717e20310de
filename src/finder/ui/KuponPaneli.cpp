/*
 * Shows one coupon payout record for editing and hands the entries back to KuponOdemesi to be
 * stored. kur() has to run first, since it creates the KuponOdemesi and the table model that the
 * other calls dereference. ac() then loads a record and fills the boxes through goster(), and
 * kaydet() writes the boxes into a copy of it. The close button and a successful save both end in
 * bitti().
 */
#include "finder/ui/KuponPaneli.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ddset/RecordSetModel.h"
#include "ui_KuponPaneli.h"

#include <QLocale>

using namespace Qt::StringLiterals;

KuponPaneli::KuponPaneli(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::KuponPaneli>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnKuponKaydet, &QPushButton::clicked, this, &KuponPaneli::kaydet);
    connect(m_ui->btnKuponKapat, &QPushButton::clicked, this, &KuponPaneli::bitti);
}

// Members are destroyed before QWidget deletes its children, so the model is deleted by hand;
// before kur() it is null and the delete does nothing.
KuponPaneli::~KuponPaneli()
{
    // The model watches the list's record set, which goes with m_kupon.
    delete m_biletler;
}

void KuponPaneli::kur(MainState &state)
{
    m_state = &state;
    m_kupon = std::make_unique<KuponOdemesi>(state);
    m_biletler = new RecordSetModel(m_kupon->tBiletler.set, false, nullptr, this);
    m_ui->grdKuponBiletler->setModel(m_biletler);
}

bool KuponPaneli::ac(qint64 resId, qint64 operationId, const QString &promoCode)
{
    if (!m_kupon->ac(resId, operationId, promoCode))
        return false;
    // Model column c is taken to be field c of the record set; fields not named in visibleColumns,
    // whatever their case, are hidden.
    const QStringList gorunen = m_kupon->tBiletler.definition().visibleColumns;
    for (int c = 0; c < m_biletler->columnCount(); ++c)
        m_ui->grdKuponBiletler->setColumnHidden(
            c, !gorunen.contains(m_kupon->tBiletler.set.field(c).name, Qt::CaseInsensitive));
    goster();
    m_ui->gbKupon->setEnabled(true);
    m_ui->btnKuponKaydet->setEnabled(true);
    return true;
}

void KuponPaneli::goster()
{
    const KuponKaydi &k = *m_kupon->kayit();
    const QLocale tr;
    m_ui->txtKPNR->setText(k.PNR);
    m_ui->txtKSatisTarihi->setText(tr.toString(k.CREATION_DATE, u"dd.MM.yyyy HH:mm"_s));
    m_ui->txtKKuponKodu->setText(k.PROMOCODE);
    m_ui->ceKomisyon->setValue(k.COMPAY_AMOUNT);
    m_ui->txtKAdiSoyadi->setText(k.COMPAY_NAME);
    m_ui->txtKTCNo->setText(k.COMPAY_IDNO);
    m_ui->txtKAcente->setText(k.COMPAY_COMPANYNAME);
    m_ui->txtKPlaka->setText(k.COMPAY_PLATE);
    m_ui->txtKTel->setText(k.COMPAY_TEL);
    m_ui->txtKUyruk->setText(k.COMPAY_NAT);
    // User id 0 leaves the line blank; user 12 on booth 3 gives "İlk ödeme: kullanıcı 12, Nesk 3,
    // " and the date.
    m_ui->lblKIlkOdeme->setText(k.COMPAY_USERID == 0
            ? QString()
            : u"İlk ödeme: kullanıcı "_s + QString::number(k.COMPAY_USERID) + u", Nesk "_s
                + QString::number(k.COMPAY_BOOTHID) + u", "_s
                + tr.toString(k.COMPAY_DATE, u"dd.MM.yyyy HH:mm"_s));
}

void KuponPaneli::kaydet()
{
    // Editing a copy leaves the loaded record as it was if the save is refused, and carries along
    // the fields that have no box.
    KuponKaydi k = *m_kupon->kayit();
    k.COMPAY_AMOUNT = m_ui->ceKomisyon->value();
    k.COMPAY_NAME = m_ui->txtKAdiSoyadi->text().trimmed();
    k.COMPAY_IDNO = m_ui->txtKTCNo->text().trimmed();
    k.COMPAY_COMPANYNAME = m_ui->txtKAcente->text().trimmed();
    k.COMPAY_PLATE = m_ui->txtKPlaka->text().trimmed();
    k.COMPAY_TEL = m_ui->txtKTel->text().trimmed();
    k.COMPAY_NAT = m_ui->txtKUyruk->text().trimmed();
    try {
        // k still holds the user id from before the call, so a different id in kayit() means the
        // record was replaced meanwhile. After other refusals the typed entries stay in the boxes.
        if (!m_kupon->Kaydet(k)) {
            // A claim lost to another booth shows the payout that booth recorded.
            if (m_kupon->kayit()->COMPAY_USERID != k.COMPAY_USERID)
                goster();
            return;
        }
    } catch (const NeskError &e) {
        m_state->prompt.error(e.text());
        return;
    }
    // The boxes stay locked after a save until ac() opens the next record.
    m_ui->gbKupon->setEnabled(false);
    m_ui->btnKuponKaydet->setEnabled(false);
    emit bitti();
}
