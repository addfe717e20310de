#pragma once

#include <QDate>
#include <QStringList>
#include <QTextStream>
#include <optional>

// The ERP transfer from the command line, for cron and systemd: no window, no login and no
// booth, only the two connections of Database.ini.
//
//   OrvToNetsis --aktar [--tarih YYYY-MM-DD | --gun N] [--yeniden-nesk] [--yeniden-web]
//
// Without a day every day of the look-back up to yesterday that has no rows yet is copied;
// --tarih or --gun N (N days ago) names one day. The re-transfer switches delete and copy
// again the named day (yesterday without one). Exit codes: 0 done, 1 failure, 2 usage.
class AktarimKomutu
{
public:
    enum Cikis { Tamam = 0, Hata = 1, Kullanim = 2 };

    // True when the arguments (the program name first) ask for this mode.
    static bool istendi(const QStringList &arguments);

    // Reads the arguments; a usage error is written to err and kept for calistir().
    AktarimKomutu(const QStringList &arguments, const QDate &bugun);

    bool gecerli() const { return m_hata.isEmpty(); }
    const QString &kullanimHatasi() const { return m_hata; }
    std::optional<QDate> gun() const { return m_gun; }

    // Reads the settings and connections from the Database.ini of appFolder (where the
    // program keeps it) and copies.
    int calistir(const QString &appFolder, QTextStream &out, QTextStream &err) const;

    static QString kullanim();

private:
    QDate m_bugun;
    std::optional<QDate> m_gun;
    bool m_neskYeniden = false;
    bool m_webYeniden = false;
    QString m_hata;
};
