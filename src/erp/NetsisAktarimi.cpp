/*
 * Decides which days are due and copies each through GunKopyasi, booth table first. eksikleriAl()
 * takes its days from yakalanacakGunler() and runs them through aktar(), as callers do for a
 * single day. Both the refusal of the current day and the look-back depend on the one clock in
 * m_saat.
 */
#include "erp/NetsisAktarimi.h"

#include "data/Connection.h"
#include "data/DbError.h"

using namespace Qt::StringLiterals;

namespace {

QString tabloOzeti(const QString &tablo, const GunKopyasi::Sonuc &sonuc)
{
    if (sonuc.zatenVardi)
        return u"%1 zaten aktarılmış"_s.arg(tablo);
    QString text = u"%1 %2 satır aktarıldı"_s.arg(tablo).arg(sonuc.eklenen);
    if (sonuc.silinen > 0)
        text += u" (%1 eski satır silindi)"_s.arg(sonuc.silinen);
    return text;
}

} // namespace

QString NetsisAktarimi::GunSonucu::ozet() const
{
    const QString tarih = gun.toString(u"yyyy-MM-dd"_s);
    if (!yapildi)
        return u"%1: aktarılmadı"_s.arg(tarih);
    return u"%1: %2; %3"_s.arg(tarih, tabloOzeti(AktarimTablosu::nesk().hedef, nesk),
        tabloOzeti(AktarimTablosu::web().hedef, web));
}

NetsisAktarimi::NetsisAktarimi(Connection &park, Connection &erp)
    : m_park(park)
    , m_erp(erp)
    , m_saat([] { return QDateTime::currentDateTime(); })
{
}

NetsisAktarimi::Tik NetsisAktarimi::tikKarari(const QTime &saat)
{
    // 07:59 waits, 08:00 to 08:59 is the daily run, and 09:00 onwards catches up.
    if (saat.hour() < gunlukSaat)
        return Tik::Bekle;
    return saat.hour() == gunlukSaat ? Tik::GunlukAktar : Tik::EksikleriAl;
}

GunKopyasi::Sonuc NetsisAktarimi::kopyala(
    const AktarimTablosu &tablo, const QDate &gun, bool yeniden)
{
    try {
        return GunKopyasi(m_park, m_erp, tablo).kopyala(gun, yeniden);
    } catch (const DbError &e) {
        // The message can promise an unchanged table because the copy was rolled back before the
        // error got here.
        throw NeskError(u"%1 tablosuna %2 günü aktarılamadı, tablo değiştirilmedi:\n%3"_s.arg(
            tablo.hedef, gun.toString(u"dd.MM.yyyy"_s), e.text()));
    }
}

NetsisAktarimi::GunSonucu NetsisAktarimi::aktar(const QDate &gun, bool neskYeniden, bool webYeniden)
{
    GunSonucu sonuc;
    sonuc.gun = gun;
    if (gun == bugun())
        return sonuc;
    // Two separate transactions: if the web copy fails, the booth rows stay, and the next run
    // finds them present and adds only the web rows.
    sonuc.nesk = kopyala(AktarimTablosu::nesk(), gun, neskYeniden);
    sonuc.web = kopyala(AktarimTablosu::web(), gun, webYeniden);
    sonuc.yapildi = true;
    return sonuc;
}

QList<QDate> NetsisAktarimi::yakalanacakGunler() const
{
    const QDateTime now = simdi();
    // On the 10th the last day is the 8th at 07:30 and the 9th from 08:00 on. With a look-back of
    // 7 the first is the 3rd; with 0 the start lies after the end and the list is empty.
    const QDate sonGun = now.date().addDays(now.time().hour() >= gunlukSaat ? -1 : -2);
    QList<QDate> gunler;
    for (QDate gun = now.date().addDays(-m_geriyeBakis); gun <= sonGun; gun = gun.addDays(1))
        gunler << gun;
    return gunler;
}

QList<NetsisAktarimi::GunSonucu> NetsisAktarimi::eksikleriAl(const Ilerleme &ilerleme)
{
    const QList<QDate> gunler = yakalanacakGunler();
    QList<GunSonucu> sonuclar;
    for (const QDate &gun : gunler) {
        // Asked before the copy, so stopping never cuts a day in half.
        if (ilerleme && !ilerleme(int(sonuclar.size()), int(gunler.size()), gun))
            break;
        sonuclar << aktar(gun, false, false);
    }
    return sonuclar;
}
