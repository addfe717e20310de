#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class BiletKartKayitlari;
class KartBul;
class MainState;

// "Kart Yenileme" and "Kart Uzat" on the card panel: a returning holder's earlier card,
// found in the finder's card list by national id, fills the current card record. Extension
// also carries over the earlier card's number and photo and continues its validity; renewal
// then hands over to the finder, which replaces the card (`yeniKartOkutIstendi`).
class KartUzatma
{
public:
    enum class Islem { Yenileme = 1, Uzatma = 2 };
    // What the window does afterwards.
    enum class Sonuc {
        Degismedi, // not a renewable card, or no earlier card: nothing changed
        TCKimlikNoIste, // the national id is missing: its box gets the focus
        Yapildi, // the record took the earlier card's details
    };

    struct OncekiKart
    {
        QString NAME;
        QString SURNAME;
        QDate BIRTHDATE;
        QString EMAIL;
        QString PHONE;
        QString CARDNO;
        QDate VALIDEND;
        QString UID;
    };

    KartUzatma(MainState &state, BiletKartKayitlari &kayitlar, KartBul &kartBul);

    // The day validities count from; today unless a test sets a clock.
    std::function<QDate()> bugun = [] { return QDate::currentDate(); };
    // Renewal's last step: the finder is shown and replaces the card focused there.
    std::function<void()> yeniKartOkutIstendi;

    Sonuc calistir(int kartRow, Islem islem);

    // The validity an extension gives: the earlier validity continued by the product's days,
    // or counted from today when it has run out. None when the product has no day count.
    static std::optional<QDate> yeniGecerlilik(
        const QDate &oncekiBitis, std::optional<int> gunSayisi, const QDate &bugun);

    static bool yenilenebilir(const QString &anahtar);
    static QString tcKimlikNoMesaji();

private:
    OncekiKart oncekiKartiOku(qint64 misafirId) const;
    void resimYukle(const QString &uid, QByteArray &resim) const;

    MainState &m_state;
    BiletKartKayitlari &m_kayitlar;
    KartBul &m_kartBul;
};
