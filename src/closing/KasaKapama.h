#pragma once

#include "closing/KasaDovizSatiri.h"
#include "closing/KasaGirdisi.h"
#include "closing/KasaKapamaKaydi.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class Connection;
class MainState;

// The cashier's closing of a day: the row of the chosen user and date, started when the day
// has none, the counts and amounts the cashier enters, "Hesapla" and the drawer per currency.
// Only a level above 9 may choose another day or another cashier.
class KasaKapama
{
public:
    struct KullaniciSecenegi
    {
        int Id = 0;
        QString Kullanici;
    };
    enum class Tutar { ADVANCE, CREDIT, A001, A002, A003 };

    explicit KasaKapama(MainState &state);

    // The cashiers who sold on that day (outside the admin booth 1024), and always the one
    // logged in, so that a cashier without sales can close too.
    QList<KullaniciSecenegi> kullanicilar(const QDate &tarih) const;
    bool tarihKullaniciSecilebilir() const;

    // Opens the closing of that user and day: the stored row or a new one that is stored by
    // the first "Hesapla". Below level 10 only the logged-in user's today is opened.
    void ac(const QDate &tarih, int userId);
    // Today's closing of the logged-in user.
    void acBugun();

    const KasaKapamaKaydi &kayit() const { return m_kayit; }
    QDate tarih() const { return m_tarih; }
    int kullaniciId() const { return m_userId; }
    // The lira drawer first, then every other currency that had cash or counts that day.
    const QList<KasaDovizSatiri> &dovizler() const { return m_dovizler; }

    // Entries of the cashier; a refused text is named in a message and changes nothing.
    bool sayimGir(int index, const QString &text);
    bool tutarGir(Tutar alan, const QString &text);
    // The count's edit form: the eleven counts and the three interim deliveries taken
    // together, all or none. The index of the refused entry, or -1 when all were taken.
    int sayimFormunuGir(const QStringList &metinler);
    bool dovizGir(int row, bool teslimat, const QString &text);
    // Adds a currency the cashier counted although nothing was sold in it.
    bool dovizEkle(const QString &kod);
    // Currencies of the rate table that are not in the grid yet.
    QStringList eklenebilirDovizler() const;

    // Stores the row (a new one first), fetches what the day's sales brought and sets the
    // expected amounts per currency, all in one transaction, then reads everything back.
    // False when another booth saved the same closing meanwhile: the person is told and the
    // stored closing is loaded. False too, with the entries kept, when their sums would not fit
    // the drawer's columns: the person is told which box.
    bool Hesapla();

    // Entries made since the closing was last read or saved.
    bool kaydedilmemisVar() const { return m_kaydedilmemis; }
    // Before the closing is left for another day, another cashier or closed: unsaved entries
    // are stored by "Hesapla" when the person wants them kept. False when they were to be kept
    // but could not be stored, so that the person stays on them.
    bool birakilabilir();

    static QString cakismaMesaji();
    static QString kaydedilmemisSorusu();
    std::function<void()> degisti;

private:
    void yukle();
    bool toplamlarSigiyor(Connection &db);
    void kaydet(Connection &db);
    void dovizleriKaydet(Connection &db);
    void zTutarlariniHesapla(Connection &db);
    void beklenenDovizleriHesapla(Connection &db);
    void liraSatiriniKur();
    void bildir();

    MainState &m_state;
    KasaGirdisi m_girdi;
    QDate m_tarih;
    int m_userId = 0;
    KasaKapamaKaydi m_kayit;
    QList<KasaDovizSatiri> m_dovizler;
    bool m_kaydedilmemis = false;
};
