#pragma once

#include "erp/GunKopyasi.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class Connection;

// The ERP transfer of the park's daily sales: booth sales, then web sales, of one day into
// the ERP's staging tables, never the current day. Shared by the transfer window and the
// command line. The daily run belongs to the hour that begins at 08:00; a program that was
// not running then catches up the missed days of a bounded look-back.
class NetsisAktarimi
{
public:
    struct GunSonucu
    {
        QDate gun;
        // False when the day was today: nothing was done.
        bool yapildi = false;
        GunKopyasi::Sonuc nesk;
        GunKopyasi::Sonuc web;

        // One line for the window's status and the command line's log.
        QString ozet() const;
    };

    // What a timer tick at a given hour does.
    enum class Tik {
        Bekle, // before 08:00
        GunlukAktar, // 08:00 to 08:59: yesterday, with the re-transfer boxes
        EksikleriAl, // later: only the days of the look-back that have no rows yet
    };

    static constexpr int gunlukSaat = 8;
    static constexpr int varsayilanGeriyeBakis = 7;

    NetsisAktarimi(Connection &park, Connection &erp);

    // The clock; tests put a fixed time here.
    void setSaat(std::function<QDateTime()> saat) { m_saat = std::move(saat); }
    QDateTime simdi() const { return m_saat(); }
    QDate bugun() const { return m_saat().date(); }

    // Days before today that the catch-up looks at.
    int geriyeBakis() const { return m_geriyeBakis; }
    void setGeriyeBakis(int gunler) { m_geriyeBakis = std::max(gunler, 0); }

    static Tik tikKarari(const QTime &saat);

    // Booth then web sales of the day. Raises NeskError naming the table and the day when a
    // copy fails; that table's rows of the day are then as they were before.
    GunSonucu aktar(const QDate &gun, bool neskYeniden, bool webYeniden);

    // The days of the look-back that the daily run has reached (yesterday only from 08:00
    // on), oldest first.
    QList<QDate> yakalanacakGunler() const;
    // Told before each day of a catch-up: the days done so far, all of them, the day next.
    // False stops the catch-up there; the days done stay, each copied in its own transaction.
    using Ilerleme = std::function<bool(int yapilan, int toplam, const QDate &siradaki)>;

    // Copies each of those days that has no rows yet; days present are left alone. Returns
    // the days done, fewer than the look-back's when the progress stopped it.
    QList<GunSonucu> eksikleriAl(const Ilerleme &ilerleme = {});

private:
    GunKopyasi::Sonuc kopyala(const AktarimTablosu &tablo, const QDate &gun, bool yeniden);

    Connection &m_park;
    Connection &m_erp;
    std::function<QDateTime()> m_saat;
    int m_geriyeBakis = varsayilanGeriyeBakis;
};
