#pragma once

#include <QString>
#include <QStringList>

class FinderList;
class Prompt;

// The self-service kiosk: a guest finds the tickets of his web booking by its PNR or by the
// payment card it was paid with, over the finder's ticket list, and prints them once.
class Kiosk
{
public:
    // The finder's ticket list (tBilet2); the kiosk sets its search condition.
    Kiosk(FinderList &biletler, Prompt &prompt);

    static constexpr int EnKisaGirdi = 5;
    static constexpr int PnrAzamiUzunluk = 10;
    static const QString BaslangicBasligi;

    // What the window shows besides the list.
    QString sonuc; // the result label
    QString grupBasligi = BaslangicBasligi; // the caption of the results group
    bool yazdirEtkin = false;

    // "Bul"/"Ara Bul". The window empties and focuses the input afterwards.
    void ara(const QString &girdi);
    // "Temizle": no list, nothing to print.
    void temizle();
    // "Yazdır": the guest row ids of the listed tickets that are still "Aktif". Once per
    // search: "Yazdır" is disabled until the next search finds tickets, so a second press
    // prints nothing.
    QList<qint64> yazdir();
    // The guest row ids of the listed tickets that are still "Aktif".
    QList<qint64> aktifBiletler() const;

    // A ticket's state as the guest reads it in the list: a disabled one is "İptal".
    static QString durumMetni(const QString &biletDurumu);
    // How many of the listed tickets "Yazdır" prints.
    static QString yazdirilacakMetni(int yazdirilacak, int listelenen);

private:
    void ac(const QString &kosul, const QVariant &deger);

    FinderList &m_biletler;
    Prompt &m_prompt;
};
