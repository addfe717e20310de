/*
 * Shows one date's sales on both sides and copies them to the ERP, by button, on a change of date
 * or by timer. The date field steers the window: the buttons and the daily run set it, and its
 * change signal refreshes the lists. Work goes through tekBasina(), which lets one action run at a
 * time and drops the others. A second flag, m_kendiliginden, marks runs nobody asked for, whose
 * errors go only to the status line. aktarimModunuBaslat() starts the unattended mode; without it
 * the timer stays idle.
 */
#include "erp/ui/TfOrvToNetsis.h"

#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ui/IlerlemePenceresi.h"
#include "erp/AktarimListeleri.h"
#include "erp/NetsisAktarimi.h"
#include "erp/ui/VeriIzgarasi.h"
#include "ui_TfOrvToNetsis.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Must stay under an hour, so that at least one tick falls between 08:00 and 08:59: after 07:50
// comes 08:35. There may be two, such as 08:05 and 08:50.
constexpr int tmrAktarAraligi = 2700000; // 45 minutes

} // namespace

TfOrvToNetsis::TfOrvToNetsis(Connection &park, Connection &erp, Prompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfOrvToNetsis>())
    , m_aktarim(std::make_unique<NetsisAktarimi>(park, erp))
    , m_listeler(std::make_unique<AktarimListeleri>(park, erp))
    , m_prompt(prompt)
    , m_tmrAktar(new QTimer(this))
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    m_ui->grdNeskOrv->setRecordSet(m_listeler->tNeskOrv);
    m_ui->grdNeskNetsis->setRecordSet(m_listeler->tNeskNetsis);
    m_ui->grdWebOrv->setRecordSet(m_listeler->tWebORV);
    m_ui->grdWebNetsis->setRecordSet(m_listeler->tWebNetsis);
    // Set before dateChanged is connected, so opening the window neither loads the lists nor
    // starts a copy.
    m_ui->deTarih->setDate(m_aktarim->bugun());
    m_tmrAktar->setObjectName(u"tmrAktar"_s);

    connect(m_ui->btnGeri, &QPushButton::clicked, this,
        [this] { m_ui->deTarih->setDate(m_ui->deTarih->date().addDays(-1)); });
    connect(m_ui->btnIleri, &QPushButton::clicked, this,
        [this] { m_ui->deTarih->setDate(m_ui->deTarih->date().addDays(1)); });
    connect(m_ui->btnBugun, &QPushButton::clicked, this,
        [this] { m_ui->deTarih->setDate(m_aktarim->bugun()); });
    connect(m_ui->deTarih, &QDateEdit::dateChanged, this, &TfOrvToNetsis::tarihDegisti);
    // Refreshes the same date again, which the date field could not do: it signals only a changed
    // value.
    connect(m_ui->btnKayitlar, &QPushButton::clicked, this,
        [this] { tekBasina([this] { yenile(); }); });
    connect(m_ui->btnAktar, &QPushButton::clicked, this, &TfOrvToNetsis::netsiseAktar);
    connect(m_tmrAktar, &QTimer::timeout, this, &TfOrvToNetsis::tmrAktarTimer);
}

TfOrvToNetsis::~TfOrvToNetsis()
{
    // The grids watch the lists, which go with the members, before the child widgets do.
    qDeleteAll(findChildren<VeriIzgarasi *>());
}

namespace {

// Sets a flag for as long as it lives.
class Bayrak
{
public:
    explicit Bayrak(bool &bayrak)
        : m_bayrak(bayrak)
        , m_once(bayrak)
    {
        m_bayrak = true;
    }
    // Puts back the earlier value instead of false, so that guards can nest: eksikleriAl() called
    // from the timer must not end the unattended state of the run around it.
    ~Bayrak() { m_bayrak = m_once; }
    Bayrak(const Bayrak &) = delete;
    Bayrak &operator=(const Bayrak &) = delete;

private:
    bool &m_bayrak;
    bool m_once;
};

} // namespace

template<typename Action>
void TfOrvToNetsis::tekBasina(Action action)
{
    // A second request is dropped, not queued. It can come from inside a running action, for
    // instance when setting the date there fires tarihDegisti().
    if (m_calisiyor)
        return;
    // The guard also clears the flag when the action throws; otherwise every later action would be
    // refused.
    Bayrak calisiyor(m_calisiyor);
    action();
}

void TfOrvToNetsis::hata(const QString &text)
{
    durum(text, true);
    // Nobody may be at the screen for a run of the timer: a message box would hold the next
    // runs back until someone closes it.
    if (!m_kendiliginden)
        m_prompt.error(text);
}

void TfOrvToNetsis::aktarimModunuBaslat()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    const QDate dun = m_aktarim->bugun().addDays(-1);
    // Setting the date it already has would fire no signal, so the lists are loaded directly in
    // that case.
    if (m_ui->deTarih->date() == dun)
        tekBasina([this] { yenile(); });
    else
        m_ui->deTarih->setDate(dun);
    m_tmrAktar->setInterval(tmrAktarAraligi);
    m_tmrAktar->start();
    // Queued for the event loop, so this method returns before the catch-up begins.
    QTimer::singleShot(0, this, &TfOrvToNetsis::eksikleriAl);
}

void TfOrvToNetsis::durum(const QString &text, bool hataMi)
{
    m_ui->lblDurum->setStyleSheet(hataMi ? u"color: #b00020;"_s : QString());
    // The time comes from the transfer's clock, the same one that decides which day is today.
    m_ui->lblDurum->setText(m_aktarim->simdi().toString(u"dd.MM.yyyy HH:mm"_s) + u"  "_s + text);
}

void TfOrvToNetsis::yenile()
{
    try {
        m_listeler->yenile(m_ui->deTarih->date());
    } catch (const NeskError &e) {
        hata(e.text());
    }
}

void TfOrvToNetsis::tarihDegisti()
{
    // netsiseAktar() has released the guard when it returns, so the refresh below runs after it.
    // Inside another action both calls do nothing.
    if (m_ui->cbOtomatikAktar->isChecked())
        netsiseAktar();
    tekBasina([this] { yenile(); });
}

void TfOrvToNetsis::netsiseAktar()
{
    tekBasina([this] {
        // Shows the day as it is before the copy; for today this refresh is all that happens.
        yenile();
        const QDate gun = m_ui->deTarih->date();
        if (gun == m_aktarim->bugun())
            return;
        try {
            const NetsisAktarimi::GunSonucu sonuc = m_aktarim->aktar(
                gun, m_ui->cbNeskYenidenAktar->isChecked(), m_ui->cbWebYenidenAktar->isChecked());
            durum(sonuc.ozet(), false);
        } catch (const NeskError &e) {
            hata(e.text());
        }
        // Reached after a failure as well, so the lists show what the tables really hold.
        yenile();
    });
}

void TfOrvToNetsis::eksikleriAl()
{
    // Set outside tekBasina(), so it covers the whole catch-up, including errors reported by the
    // refresh at its end.
    Bayrak kendiliginden(m_kendiliginden);
    tekBasina([this] {
        try {
            // Several missed days take a while: from the second day on the count shows, and
            // "İptal" stops before the next day (the days copied stay, each in its own
            // transaction).
            IlerlemePenceresi ilerleme(this, u"eksikGunlerIlerlemesi"_s, windowTitle(), 0);
            const auto gunBildir = [&](int yapilan, int toplam, const QDate &siradaki) {
                return ilerleme.bildir(u"Eksik günler aktarılıyor: %1 (%2/%3)"_s
                                           .arg(siradaki.toString(u"dd.MM.yyyy"_s))
                                           .arg(yapilan + 1)
                                           .arg(toplam),
                    yapilan, toplam);
            };
            const QList<NetsisAktarimi::GunSonucu> sonuclar = m_aktarim->eksikleriAl(gunBildir);
            const bool durduruldu = ilerleme.durduruldu();
            ilerleme.kapat();
            QStringList aktarilan;
            // Days that were already present add no rows and are left out. If nothing was copied
            // or stopped, the status line keeps its earlier text.
            for (const NetsisAktarimi::GunSonucu &sonuc : sonuclar)
                if (sonuc.nesk.eklenen + sonuc.web.eklenen > 0)
                    aktarilan << sonuc.ozet();
            if (durduruldu)
                aktarilan << u"Eksik günlerin aktarımı durduruldu; kalan günler sonraki "
                             "aktarımda alınır."_s;
            if (!aktarilan.isEmpty())
                durum(aktarilan.join(u"\n"_s), false);
        } catch (const NeskError &e) {
            hata(e.text());
            return;
        }
        yenile();
    });
}

void TfOrvToNetsis::tmrAktarTimer()
{
    const NetsisAktarimi::Tik tik = NetsisAktarimi::tikKarari(m_aktarim->simdi().time());
    // The timer keeps running in both cases, so the next tick simply tries again.
    if (tik == NetsisAktarimi::Tik::Bekle || m_calisiyor)
        return;
    Bayrak kendiliginden(m_kendiliginden);
    // Stopped for the length of the run, so the next interval counts from its end and no tick
    // arrives in the middle of it.
    m_tmrAktar->stop();
    // Started again however the run ends: an unattended transfer must not stop for good.
    struct YenidenBaslat
    {
        QTimer *timer;
        ~YenidenBaslat() { timer->start(); }
    } yenidenBaslat {m_tmrAktar};
    if (tik == NetsisAktarimi::Tik::GunlukAktar) {
        // The date goes first, because netsiseAktar() copies the day the window shows.
        m_ui->deTarih->setDate(m_aktarim->bugun().addDays(-1));
        netsiseAktar();
    }
    // Follows the daily run too: it picks up older missed days and tries yesterday again if that
    // copy failed, while days already present are left alone.
    eksikleriAl();
}
