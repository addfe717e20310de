/*
 * Recognises a request for help and builds the Turkish usage text for the run mode. Each text ends
 * with the same paragraph on where the settings files are looked for, so that part is kept once
 * and appended.
 */
#include "app/KomutYardimi.h"

using namespace Qt::StringLiterals;

bool KomutYardimi::istendi(const QStringList &arguments)
{
    // The first argument is the program name and is skipped; an empty list gives an empty rest and
    // so false. Arguments are compared whole and with regard to case, so "-H" is not a match.
    const QStringList rest = arguments.mid(1);
    return rest.contains(u"--help"_s) || rest.contains(u"-h"_s);
}

QString KomutYardimi::metin(const RunMode &mode)
{
    // The u before the first literal and the _s after the last cover all the joined pieces, so a
    // line added between them needs neither.
    const QString dosyalar
        = u"Ayarlar:\n"
          "  Config.ini     $NESK_CONFIG_DIR, yoksa ~/.config/OrvNesk/\n"
          "  Database.ini   $NESK_APP_DIR, yoksa programın klasörü; rapor şablonları (FR3,\n"
          "                 NeskFr3) ve kart okuyucu kütüphanesi (USB14MLib) de orada\n"_s;
    // The transfer mode is tested before the kiosk mode and wins if both flags are set; with
    // neither set, the booth text at the end is returned.
    if (mode.ErpTransferMode) {
        return u"Kullanım: OrvToNetsis\n"
               "       OrvToNetsis --aktar [--tarih YYYY-MM-DD | --gun N] [--yeniden-nesk]\n"
               "                           [--yeniden-web]\n\n"
               "Her günün gişe ve web satışlarını Netsis ara tablolarına aktarır. Argümansız\n"
               "\"ORV To Netsis\" penceresi girişten sonra açılır; --aktar pencere ve giriş\n"
               "olmadan yalnız Database.ini ile çalışır (cron, systemd).\n\n"
               "  --aktar            geriye bakış günlerinden eksik olanları dünde kadar aktarır\n"
               "  --tarih YYYY-MM-DD yalnız bu günü aktarır\n"
               "  --gun N            yalnız N gün önceyi aktarır (1: dün)\n"
               "  --yeniden-nesk     günün gişe satırlarını silip yeniden aktarır\n"
               "  --yeniden-web      günün web satırlarını silip yeniden aktarır\n\n"
               "Çıkış kodu: 0 tamam, 1 bir aktarım başarısız, 2 hatalı argüman.\n\n"_s
               + dosyalar;
    }
    if (mode.KioskMode) {
        return u"Kullanım: NeskKiosk\n\n"
               "Misafirin PNR veya kart numarasıyla kendi biletini yazdırdığı kiosk. Girişten\n"
               "sonra kiosk penceresi açılır; pencere kapanınca program biter.\n\n"_s
               + dosyalar;
    }
    return u"Kullanım: Nesk\n\n"
           "Gişe programı: girişten sonra satış ekranı açılır. Aynı program NeskKiosk adıyla\n"
           "kiosk, OrvToNetsis adıyla ERP aktarımı olarak çalışır.\n\n"_s
           + dosyalar;
}
