/*
 * Turns the command line into a checked set of choices, then runs the copy with them. The
 * constructor only parses and keeps the first usage error; calistir() refuses to start while there
 * is one. It then reads the settings, gives the connections their strings and copies day by day,
 * writing one line for each day that finishes.
 */
#include "erp/AktarimKomutu.h"

#include "app/ConfigStore.h"
#include "data/Connection.h"
#include "data/NeskError.h"
#include "erp/AktarimAyarlari.h"
#include "erp/NetsisAktarimi.h"

using namespace Qt::StringLiterals;

bool AktarimKomutu::istendi(const QStringList &arguments)
{
    return arguments.mid(1).contains(u"--aktar"_s);
}

QString AktarimKomutu::kullanim()
{
    return u"Kullanım: OrvToNetsis --aktar [--tarih YYYY-MM-DD | --gun N] [--yeniden-nesk] "
           "[--yeniden-web]"_s;
}

AktarimKomutu::AktarimKomutu(const QStringList &arguments, const QDate &bugun)
    : m_bugun(bugun)
{
    bool gunVerildi = false;
    const auto hata = [this](const QString &text) {
        // Only the first error is kept, since later ones are often its consequence.
        if (m_hata.isEmpty())
            m_hata = text;
    };
    const auto gunAl = [&](const QDate &gun, const QString &arg) {
        // A second day is refused even when both come from the same switch.
        if (gunVerildi)
            hata(u"--tarih ve --gun birlikte verilemez."_s);
        gunVerildi = true;
        if (!gun.isValid())
            hata(u"%1 bir tarih değil."_s.arg(arg));
        else if (gun >= m_bugun)
            hata(u"%1: bugün ve sonraki günler aktarılmaz."_s.arg(gun.toString(u"yyyy-MM-dd"_s)));
        else
            m_gun = gun;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == u"--aktar")
            continue;
        if (arg == u"--yeniden-nesk") {
            m_neskYeniden = true;
        } else if (arg == u"--yeniden-web") {
            m_webYeniden = true;
        } else if (arg == u"--tarih" || arg == u"--gun") {
            if (i + 1 >= arguments.size()) {
                hata(u"%1 bir değer ister."_s.arg(arg));
                break;
            }
            // Moves i past the value, so that the loop does not read it as an unknown argument.
            const QString value = arguments.at(++i);
            if (arg == u"--tarih") {
                gunAl(QDate::fromString(value, u"yyyy-MM-dd"_s), value);
            } else {
                bool ok = false;
                const int n = value.toInt(&ok);
                // With today the 10th, --gun 3 gives the 7th; 0 would be today, which is not
                // copied.
                if (!ok || n < 1)
                    hata(u"--gun 1 veya daha büyük bir tam sayı ister: %1"_s.arg(value));
                else
                    gunAl(m_bugun.addDays(-n), value);
            }
        } else {
            hata(u"Bilinmeyen argüman: %1"_s.arg(arg));
        }
    }
}

int AktarimKomutu::calistir(const QString &appFolder, QTextStream &out, QTextStream &err) const
{
    if (!gecerli()) {
        err << m_hata << '\n' << kullanim() << Qt::endl;
        return Kullanim;
    }
    Connection park(u"DB"_s);
    Connection erp(u"dbEnt"_s);
    ConfigStore ayarlar(ConfigStore::defaultConfigIniPath(), appFolder + u"Database.ini"_s, park);
    try {
        const AktarimAyarlari ayar = AktarimAyarlari::oku(ayarlar);
        AktarimAyarlari::baglantilariKur(ayarlar, park, erp);
        NetsisAktarimi aktarim(park, erp);
        // The clock stands at noon of the day given to the constructor, so a run that passes
        // midnight still treats the same day as today.
        aktarim.setSaat([this] { return m_bugun.startOfDay().addSecs(12 * 3600); });
        QList<QDate> gunler;
        // The re-transfer switches reach this one day only; the other days of a look-back are
        // copied only when they have no rows.
        QDate yeniden = m_bugun.addDays(-1);
        if (m_gun) {
            gunler << *m_gun;
            yeniden = *m_gun;
        } else {
            // Oldest day first: with 7 and today the 10th, the 3rd to the 9th. A look-back of 0
            // still takes yesterday.
            for (int n = std::max(ayar.geriyeBakis, 1); n >= 1; --n)
                gunler << m_bugun.addDays(-n);
        }
        for (const QDate &gun : gunler) {
            const bool bu = gun == yeniden;
            const NetsisAktarimi::GunSonucu sonuc
                = aktarim.aktar(gun, bu && m_neskYeniden, bu && m_webYeniden);
            // Flushed after each day, so the log shows the finished days when a later one raises
            // and ends the loop.
            out << sonuc.ozet() << Qt::endl;
        }
    } catch (const NeskError &e) {
        err << e.text() << Qt::endl;
        return Hata;
    }
    return Tamam;
}
