/*
 * Shows a list of expense slips in a grid and takes the entry of a new one, with the deduction and
 * the payment worked out while the amount or rate is edited. The slips and their storage belong to
 * GiderPusulasi; this widget copies values between it and the form and shows its errors. kur must
 * run before the other calls, since it creates that object. After that yeniKayit opens the form,
 * and kaydet stores the slip and redraws the list.
 */
#include "finder/ui/GiderPusulasiPaneli.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "finder/Tahsilat.h"
#include "ui_GiderPusulasiPaneli.h"

#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

GiderPusulasiPaneli::GiderPusulasiPaneli(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::GiderPusulasiPaneli>())
    , m_model(new QStandardItemModel(this))
{
    m_ui->setupUi(this);
    m_ui->grdGiderPusulasi->setModel(m_model);
    m_ui->grdGiderPusulasi->horizontalHeader()->setStretchLastSection(true);
    m_ui->cbGPDoviz->addItems({u"TRY"_s, u"EUR"_s, u"USD"_s, u"GBP"_s});
    m_ui->ceGPOran->setMaximum(100);
    connect(m_ui->btnGPYeni, &QPushButton::clicked, this, &GiderPusulasiPaneli::yeniKayit);
    connect(m_ui->btnGPKaydet, &QPushButton::clicked, this, &GiderPusulasiPaneli::kaydet);
    connect(m_ui->btnGPKapat, &QPushButton::clicked, this, &GiderPusulasiPaneli::kapat);
    // The deduction and payment boxes depend on both inputs, so a change of either one
    // recalculates them.
    for (QDoubleSpinBox *box : {m_ui->ceGPTutar, m_ui->ceGPOran})
        connect(box, &QDoubleSpinBox::valueChanged, this, &GiderPusulasiPaneli::kesintiyiGoster);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
GiderPusulasiPaneli::~GiderPusulasiPaneli() = default;

void GiderPusulasiPaneli::kur(MainState &state)
{
    m_state = &state;
    m_gider = std::make_unique<GiderPusulasi>(state);
}

void GiderPusulasiPaneli::FormShow()
{
    m_ui->gbGiderPusulasi->setTitle(u"Gider Pusulası Kayıtları ("_s + m_state->FUserName + u')');
}

void GiderPusulasiPaneli::sayfaGosterildi()
{
    try {
        m_gider->ac();
    } catch (const NeskError &e) {
        m_state->prompt.error(e.text());
    }
    // Runs after a failed ac as well, so the grid shows what liste holds and not rows left from an
    // earlier drawing.
    listeyiGoster();
}

void GiderPusulasiPaneli::listeyiGoster()
{
    const QLocale tr;
    // clear drops the header labels together with the rows, so they have to be set again on each
    // drawing.
    m_model->clear();
    m_model->setHorizontalHeaderLabels(
        {u"PNR"_s, u"Tarih"_s, u"Adı"_s, u"Soyadı"_s, u"Vat. No"_s, u"Tutar"_s, u"Döviz"_s,
            u"Oran"_s, u"Kesinti Tutarı"_s, u"Ödeme Tutarı"_s, u"Açıklama"_s, u"Eklenme Tarihi"_s,
            u"EkleyenID"_s, u"Nesk ID"_s});
    const auto sayi = [&tr](double v) {
        auto *item = new QStandardItem(tr.toString(v, 'f', 2));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    for (const GiderPusulasiKaydi &s : m_gider->liste()) {
        // The deduction and payment are not read from the slip but calculated from its amount and
        // rate, with the same function the form uses, so the list and the form agree.
        const Kesinti k = KesintiHesapla(s.AMOUNT, s.VATPERCENT);
        m_model->appendRow(
            {new QStandardItem(s.PNR), new QStandardItem(tr.toString(s.DATE, u"dd.MM.yyyy"_s)),
                new QStandardItem(s.NAME), new QStandardItem(s.SURNAME), new QStandardItem(s.VATNO),
                sayi(s.AMOUNT), new QStandardItem(s.CURRENCY), sayi(s.VATPERCENT),
                sayi(Lira(k.CUTAMOUNT)), sayi(Lira(k.PAIDAMOUNT)), new QStandardItem(s.EXPLANATION),
                new QStandardItem(tr.toString(s.CREATION_DATE, u"dd.MM.yyyy HH:mm"_s)),
                new QStandardItem(QString::number(s.CREATORID)),
                new QStandardItem(QString::number(s.BOOTHID))});
    }
    m_ui->grdGiderPusulasi->resizeColumnsToContents();
}

void GiderPusulasiPaneli::yeniKayit()
{
    const GiderPusulasiKaydi s = m_gider->yeniKayit();
    m_ui->gbGiderGiris->setEnabled(true);
    for (QLineEdit *e : {m_ui->txtGPPNR, m_ui->txtGPAdi, m_ui->txtGPSoyadi, m_ui->txtGPVatNo,
             m_ui->txtGPAdres, m_ui->txtGPAciklama})
        e->clear();
    m_ui->deGPTarih->setDate(s.DATE);
    m_ui->ceGPTutar->setValue(s.AMOUNT);
    m_ui->cbGPDoviz->setCurrentText(s.CURRENCY);
    m_ui->ceGPOran->setValue(s.VATPERCENT);
    // The spin boxes emit valueChanged only when a value really changes. If the form already held
    // the new slip's amount and rate, no signal would come, so the results are refreshed
    // explicitly.
    kesintiyiGoster();
    m_ui->txtGPPNR->setFocus();
    m_ui->btnGPYeni->setEnabled(false);
    m_ui->btnGPKaydet->setEnabled(true);
}

void GiderPusulasiPaneli::kesintiyiGoster()
{
    const Kesinti k = KesintiHesapla(m_ui->ceGPTutar->value(), m_ui->ceGPOran->value());
    m_ui->ceGPKesinti->setValue(Lira(k.CUTAMOUNT));
    m_ui->ceGPOdeme->setValue(Lira(k.PAIDAMOUNT));
}

void GiderPusulasiPaneli::kaydet()
{
    // Starts from a fresh record and overwrites what the form holds; fields without a box, such as
    // CREATORID and BOOTHID, keep what yeniKayit gave them.
    GiderPusulasiKaydi s = m_gider->yeniKayit();
    s.PNR = m_ui->txtGPPNR->text().trimmed();
    s.NAME = m_ui->txtGPAdi->text().trimmed();
    s.SURNAME = m_ui->txtGPSoyadi->text().trimmed();
    s.VATNO = m_ui->txtGPVatNo->text().trimmed();
    s.ADDRESS = m_ui->txtGPAdres->text().trimmed();
    s.EXPLANATION = m_ui->txtGPAciklama->text().trimmed();
    s.DATE = m_ui->deGPTarih->date();
    s.AMOUNT = m_ui->ceGPTutar->value();
    s.CURRENCY = m_ui->cbGPDoviz->currentText();
    s.VATPERCENT = m_ui->ceGPOran->value();
    // Stays false both when Kaydet refuses the slip and when it throws, so the two cases share the
    // path below.
    bool kaydedildi = false;
    try {
        kaydedildi = m_gider->Kaydet(s);
    } catch (const NeskError &e) {
        m_state->prompt.error(e.text());
    }
    // Whether or not it was stored, a new slip can be started; a refused one stays in the form.
    m_ui->btnGPYeni->setEnabled(true);
    // Only a stored slip locks the form. Otherwise the entry and its save button stay enabled, so
    // the person can correct the fields and try again.
    if (kaydedildi) {
        m_ui->gbGiderGiris->setEnabled(false);
        m_ui->btnGPKaydet->setEnabled(false);
        listeyiGoster();
    }
}
