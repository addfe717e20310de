/*
 * Shows one card holder's data and photo and lets the user edit them. yukle fills the form from
 * KartDetay, and kaydet hands back a copy of that record with the edited fields. A new photo comes
 * from the camera or a file, is given to KartDetay and then drawn from there by resimGoster. kur
 * creates the KartDetay object and must come before the other calls. A separate tool, hidden
 * behind a double-click on the name label, runs over the photo folder and reports its progress.
 */
#include "finder/ui/KartDetayPaneli.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ui/IlerlemePenceresi.h"
#include "finder/ResimSikistirma.h"
#include "finder/ui/camera/Kamera.h"
#include "ui_KartDetayPaneli.h"

#include <QEvent>
#include <QLocale>

using namespace Qt::StringLiterals;

KartDetayPaneli::KartDetayPaneli(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::KartDetayPaneli>())
{
    m_ui->setupUi(this);
    m_ui->lblAdiSoyadi->installEventFilter(this);
    connect(m_ui->btnKaydet, &QPushButton::clicked, this, &KartDetayPaneli::kaydet);
    connect(m_ui->btnVazgec, &QPushButton::clicked, this, &KartDetayPaneli::vazgec);
    connect(m_ui->btnDetayKapat, &QPushButton::clicked, this, &KartDetayPaneli::kapat);
    connect(m_ui->btnFotografCek, &QPushButton::clicked, this, &KartDetayPaneli::fotografCek);
    connect(m_ui->btnResimSec, &QPushButton::clicked, this, &KartDetayPaneli::resimSec);
    connect(m_ui->btnResimCikart, &QPushButton::clicked, this, &KartDetayPaneli::resimCikart);
}

// Defined here because deleting the Ui object needs its complete class, which the header only
// declares.
KartDetayPaneli::~KartDetayPaneli() = default;

void KartDetayPaneli::kur(MainState &state)
{
    m_state = &state;
    m_detay = std::make_unique<KartDetay>(state);
}

QPushButton *KartDetayPaneli::btnAdultChild() const
{
    return m_ui->btnAdultChild;
}

bool KartDetayPaneli::eventFilter(QObject *watched, QEvent *event)
{
    // The maintenance tool shows itself on a double-click of "Adı / Soyadı".
    if (watched == m_ui->lblAdiSoyadi && event->type() == QEvent::MouseButtonDblClick)
        m_ui->gbResimCikart->setVisible(true);
    return QWidget::eventFilter(watched, event);
}

bool KartDetayPaneli::yukle(qint64 guestId)
{
    try {
        m_detay->yukle(guestId);
    } catch (const NeskError &e) {
        m_state->prompt.error(e.text());
        // Returns before the form is touched, so after a failed load the boxes and buttons stay as
        // they were.
        return false;
    }
    const MisafirKaydi &m = m_detay->misafir();
    m_ui->dbAdi->setText(m.NAME);
    m_ui->dbSoyadi->setText(m.SURNAME);
    m_ui->dbEmail->setText(m.EMAIL);
    m_ui->dbCepTel->setText(m.PHONE);
    m_ui->dbKisiTipi->setText(m.TYPE);
    m_ui->dbVatNo->setText(m.IDNO);
    // A date box ignores an invalid date and would go on showing the previous guest's, so a
    // missing birth date is replaced by 1 January 2000.
    m_ui->dbDogumTarihi->setDate(m.BIRTHDATE.isValid() ? m.BIRTHDATE : QDate(2000, 1, 1));
    m_ui->dbSKTarihi->setText(QLocale().toString(m.VALIDEND, u"dd.MM.yyyy"_s));
    m_ui->dbKartNo->setText(m.CARDNO);
    resimGoster();
    m_ui->btnKaydet->setEnabled(true);
    // Needs the permission as well as a loaded guest, so it is decided again on each load.
    m_ui->btnAdultChild->setEnabled(
        m_state->gates.allows(AuthorityGates::Gate::FinderAdultChild, m_state->FAdminLevel));
    return true;
}

void KartDetayPaneli::resimGoster()
{
    const QImage &resim = m_detay->resim();
    // A label shows either a picture or a text, so the old photo has to go when the notice is set.
    if (resim.isNull()) {
        m_ui->dbResim->setPixmap({});
        m_ui->dbResim->setText(u"Resim Yok"_s);
        return;
    }
    // Scaled to the minimum size and not the current one, so a large photo cannot make the label,
    // and with it the page, grow.
    m_ui->dbResim->setPixmap(QPixmap::fromImage(resim).scaled(
        m_ui->dbResim->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void KartDetayPaneli::kaydet()
{
    // Starts from the loaded record, so the fields that are only displayed, such as the card
    // number and the validity, go back unchanged.
    MisafirKaydi m = m_detay->misafir();
    m.NAME = m_ui->dbAdi->text();
    m.SURNAME = m_ui->dbSoyadi->text();
    m.EMAIL = m_ui->dbEmail->text();
    m.PHONE = m_ui->dbCepTel->text();
    m.IDNO = m_ui->dbVatNo->text();
    m.BIRTHDATE = m_ui->dbDogumTarihi->date();
    try {
        // When the record is refused or an error is shown, the save button stays enabled and
        // kaydedildi is not emitted, so the edit can go on.
        if (!m_detay->Kaydet(m))
            return;
    } catch (const NeskError &e) {
        m_state->prompt.error(e.text());
        return;
    }
    m_ui->btnKaydet->setEnabled(false);
    emit kaydedildi();
}

void KartDetayPaneli::vazgec()
{
    // The boxes keep their text; the next yukle overwrites them and enables saving again.
    m_ui->btnKaydet->setEnabled(false);
    m_ui->btnAdultChild->setEnabled(false);
    emit bitti();
}

void KartDetayPaneli::fotografCek()
{
    if (!m_detay->yuklendi())
        return;
    // Without a usable camera the same button leads to choosing a file.
    if (!Kamera::kullanilabilir()) {
        resimSec();
        return;
    }
    // An empty result leaves the present photo in place.
    if (const std::optional<QImage> resim = Kamera::cek(this)) {
        m_detay->resimAl(*resim);
        resimGoster();
    }
}

void KartDetayPaneli::resimSec()
{
    if (!m_detay->yuklendi())
        return;
    const std::optional<QString> path = m_state->prompt.chooseFile(
        u"Resim Dosyası Seç"_s, u"Resimler (*.jpg *.jpeg *.png *.bmp)"_s);
    if (path && m_detay->resimDosyasiSec(*path))
        resimGoster();
}

void KartDetayPaneli::resimCikart()
{
    ResimSikistirma arac(m_state->connections.DB, m_state->prompt, m_state->PhotoFolder);
    IlerlemePenceresi ilerleme(this, u"resimIlerlemesi"_s, window()->windowTitle(), 0);
    ResimSikistirma::Sonuc sonuc;
    try {
        // The value returned by bildir goes back to calistir after each progress report.
        sonuc = arac.calistir([&ilerleme](int yapilan, int toplam) {
            return ilerleme.bildir(u"Resimler sıkıştırılıyor..."_s, yapilan, toplam);
        });
    } catch (const NeskError &e) {
        m_state->prompt.error(e.text());
        return;
    }
    // Closed before the summary appears, so the progress window does not stand beside the final
    // message.
    ilerleme.kapat();
    m_state->prompt.message(ResimSikistirma::ozet(sonuc));
}
