#pragma once

#include "booth/BiletKartListeleri.h"

#include <QList>
#include <functional>

class MainState;
class Odeme;
struct TSepetKaydi;

// The ticketing page: the ticket and card records of the sale (TBilet, TKart) built from the
// basket, the card panel's operations, the holder check before payment, photos on records and
// the export of the sale's tickets. The window shows the records through TBiletModel and
// TKartModel and the state below.
class BiletKartKayitlari : public BiletKartListeleri
{
public:
    BiletKartKayitlari(MainState &state, Odeme &odeme);

    // What the page shows: the record tabs, which of them, the active one (0 "Biletler",
    // 1 "Kartlar") and the "Kart Yenileme" label.
    bool sayfaGorunur = false;
    bool biletlerGorunur = false;
    bool kartlarGorunur = false;
    int aktifSekme = 0;
    bool kartYenilemeGorunur = false;

    // Told after every change of the records or of the page's state.
    std::function<void()> degisti;

    // Entering the ticketing page: rebuilds the records when the basket changed since the last
    // build and is not empty.
    void sayfayaGirildi();
    // Builds both tables from the basket; what was typed into the records before is dropped.
    void BiletKartOlustur();
    // A new sale (or a cleared basket): no records, no tabs.
    void yeniSatis();
    // One unit more or less of the card's basket row; one card record more or less.
    void KartMiktarDegistir(int kartRow, int delta);
    // Double-clicks on the minus and the plus picture of a card panel (they ask first).
    void kartEksiTikla(int kartRow);
    void kartArtiTikla(int kartRow);
    // Double-click on "Ad, Soyad" of the card panel: the first card's holder into every card.
    void ilkKartiKopyala();
    // The national id of a card. A blacklisted number is refused with a message and takes the
    // card and one unit of its basket row away; false then.
    bool setVatNo(int kartRow, const QString &vatNo);
    // A stored sale's records are closed for changes (SatisKilidi).
    bool kilitli() const;
    // False, with the reason told, when the sale is stored.
    bool degistirilebilir();
    // A text typed into the field `alan` of a record may be taken: the sale is not stored and
    // the text has no character that the people list cannot carry (told with the field's name).
    bool metinKabul(const QString &alan, const QString &deger);
    // Every card holder complete (when the setting asks for it).
    bool CheckCardHolders() const;
    // A photo for a ticket or card record from an image file. A file that is not an image is
    // refused with a message; false then and when the choice is cancelled.
    bool resimSec(bool kart, int row);
    // "Dışarıya Aktar": the stored tickets of the sale into a CSV file in the Turkish code page.
    void disariyaAktar();

    // The CSV lines of the export (header first).
    QStringList disariyaAktarilacakSatirlar() const;

private:
    TKartKaydi kartKaydi(const TSepetKaydi &satir) const;
    TBiletKaydi biletKaydi(const TSepetKaydi &satir) const;
    void kartYenilemeKurali(const TKartKaydi &kart);
    void sekmeleriAyarla();
    void bildir();

    MainState &m_state;
    Odeme &m_odeme;
};
