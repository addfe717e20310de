#pragma once

#include "admin/KampanyaKoduAktarimi.h"
#include "admin/KaraListeKaydi.h"
#include "admin/SmsGonderimi.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TFIslemler;
}
class MainState;

// The operations window: a small borderless dialog whose pages are shown one at a time — the
// blacklist flag of the finder's focused guest, single-use campaign codes from a text file
// and the card-delivery SMS. The rules are in KaraListeKaydi, KampanyaKoduAktarimi and
// SmsGonderimi; this window forwards the person's clicks and shows their results.
class TFIslemler : public QDialog
{
    Q_OBJECT

public:
    enum class Sekme { KaraListe, Iade, Kampanya, Sms };

    TFIslemler(MainState &state, QWidget *parent = nullptr);
    ~TFIslemler() override;

    // Hides every page and shows only this one.
    void TabSec(Sekme sekme);
    Sekme sekme() const { return m_sekme; }

    // Prepare the window for one job without showing it; the ...Ac variants then show it
    // modally. The blacklist page needs the guest's master row ("Kayıt Bulunamadı" and false
    // without one); the campaign and SMS pages need their authority level and throw
    // NeskError with the refusal otherwise.
    bool KaraListe(qint64 guestId);
    void Kampanya();
    void Sms();
    int karaListeAc(qint64 guestId);
    int kampanyaAc();
    int smsAc();

    // The logic behind the pages, for the finder and the tests.
    KaraListeKaydi &karaListeKaydi() { return m_karaListe; }
    KampanyaKoduAktarimi &kampanyaKodlari() { return m_kodlar; }

private:
    void setFrameLikeBorder();
    void basligiYaz(const QString &baslik);
    void kaydet();
    void txtDosyadanEkle();
    void smsGonder();
    // Runs a handler; an error that ends it is shown with its text.
    void islem(const std::function<void()> &handler);

    std::unique_ptr<Ui::TFIslemler> m_ui;
    MainState &m_state;
    KaraListeKaydi m_karaListe;
    KampanyaKoduAktarimi m_kodlar;
    SmsGonderimi m_sms;
    Sekme m_sekme = Sekme::KaraListe;
};
