#pragma once

#include "finder/FilterCriteria.h"
#include "finder/FinderList.h"

#include <QDate>
#include <functional>

class MainState;

// The logic of the card and ticket finder: the card list tKart2 over VW_TOURCARDLIST and the
// ticket list tBilet2 over VW_TOURTICKETLIST, their searches and grid filters, the sale-channel
// gate and the focused-row accessors the finder's actions use.
class KartBul
{
public:
    enum class Liste { Kart, Bilet };

    explicit KartBul(MainState &state);

    FinderList tKart2;
    FinderList tBilet2;
    FinderList &liste(Liste which) { return which == Liste::Kart ? tKart2 : tBilet2; }

    // The SQL condition of the last grid filter and the list it was made for.
    QString FGridFilter;
    Liste SetGridView = Liste::Kart;
    // The day relative dates count from; today unless a test sets a clock.
    std::function<QDate()> bugun = [] { return QDate::currentDate(); };

    // Opening the window: both lists reopen.
    void FormShow();
    // Whether this workstation sees only its own user's sales (its booth panel is hidden).
    bool yalnizKendiSatislari() const;

    // Searches; an empty text shows the newest rows again.
    void KartAra(const QString &kartNo);
    void BiletAra(const QString &pnr);
    void GridFilterTCKNo(const QString &tcNo);

    // The grid's filter changed: the criteria become FGridFilter and the list is filtered.
    // A filter that cannot be expressed, or an error of the database, is shown to the person;
    // false then.
    bool filtreDegisti(Liste which, const FilterList &criteria, bool active = true);
    void Filitrele();

    // The one-item filters of "Bağlı Kartlar"/"Bağlı Biletler" and of "Kart/Bilet İşlemlerim".
    static FilterCondition PNRKosulu(const QString &pnr);
    FilterCondition islemlerimKosulu() const;

    // The sale-channel gate of the focused ticket: a ticket sold on channel 4 needs a level
    // above 4. Shows the refusal and returns false.
    bool KanalYetkiKontrol();

    // Focused rows. The integer readers fail on an empty value; UID, RESID and PNR lose "{"
    // and "}".
    qint64 GetKartID() const;
    qint64 GetKartResID() const;
    QString GetKartTCNo() const;
    QString GetKartUID() const;
    QString GetKartPNR() const;
    qint64 GetBiletID() const;
    qint64 GetBiletResID() const;
    qint64 GetBiletOperationID() const;
    QString GetBiletUID() const;
    QString GetBiletPNR() const;
    // 0 when the card's GUESTID is not a number.
    qint64 GetGuestID() const;

private:
    QString aramaKosulu(const QString &column, const QString &typed) const;
    static qint64 tamSayi(const FinderList &list, const QString &field);
    static QString parantezsiz(const FinderList &list, const QString &field);

    MainState &m_state;
};
