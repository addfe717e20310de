#pragma once

#include "sale/DovizKurlari.h"
#include "sale/FiyatSorgusu.h"
#include "sale/KampanyaKoduKontrol.h"
#include "sale/Odeme.h"
#include "sale/Ozellestir.h"
#include "sale/Sepet.h"
#include "sale/UrunKatalogu.h"

#include <QObject>

class MainState;

// The sale screen's logic: catalogue, basket, prices, currency and payment over the shared
// state, the enabled states the window shows (its update handlers) and the moves between the
// sale, ticketing and payment pages. Emits degisti() after every change the window must show.
class SatisEkrani : public QObject
{
    Q_OBJECT

public:
    explicit SatisEkrani(MainState &state, QObject *parent = nullptr);

    MainState &state() { return m_state; }
    UrunKatalogu katalog;
    DovizKurlari kurlar;
    FiyatSorgusu fiyat;
    Odeme odeme;
    Sepet sepet;
    KampanyaKoduKontrol kod;
    Ozellestir ozellestir;

    // The sale's steps of showing the main window: visit dates, TUrun, TSepet, the reference
    // lists, the origin choice and the currency tables.
    void FormShow();

    // rgUrunGrup changed: reload the products.
    void setUrunGrubu(int grup);
    // A tile clicked.
    void urunSec(int urunId);
    // cbAcente validated; nullopt empties it.
    void setAcente(std::optional<int> id, const QString &adi);
    void setBiletTipi(std::optional<int> id, const QString &adi, const QString &secenekler);
    void setKampanya(std::optional<int> id, const QString &adi);
    void setKampanyaKodu(const QString &kod);
    // A change of the origin also runs a code check that waited for it.
    void setMisafir(int misafir);
    void setKomisyonsuz(bool checked);
    // dtPicker, or dtTarih which copies into it. An earlier day than today is refused.
    void setZiyaretTarihi(const QDate &tarih);
    void setAdet(int sbAdet, int biletAdet, bool pnr1);

    // Update handlers.
    bool ABiletlemeEnabled() const;
    bool sepetBos() const;
    bool ARehberEnabled() const;

    // Navigation: the page of the control's tag (0 sale, 1 tickets, 2 payment). False when
    // the move was refused.
    bool btnSatisClick(int tag);
    // True when every card holder is complete; the ticketing records fill this in.
    std::function<bool()> CheckCardHolders;

signals:
    void degisti();

private:
    MainState &m_state;
};
