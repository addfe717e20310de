/*
 * Turns an image into a JPEG on disk behind a row of guards, where a failed one returns false
 * before the next step starts. The id is checked before a path is built from it, and the folder
 * before anything is created in it. The final name is touched only after the staged file has been
 * written and has a size. The staged file stays in its folder afterwards.
 */
#include "tickets/ResimKaydet.h"

#include "data/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString ResimGeciciKlasoru()
{
    return u"Gecici"_s;
}

bool ResimKaydet(Prompt &prompt, const QImage &resim, const QString &id, const QString &photoFolder)
{
    QString uid = id;
    uid.remove(u'{').remove(u'}');
    static const QRegularExpression guid(
        u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
    if (!guid.match(uid).hasMatch()) {
        prompt.message(
            u"Resim kaydedilemedi: misafir kimliği geçerli bir GUID değil ("_s + id + u")."_s);
        return false;
    }
    if (resim.isNull()) {
        prompt.message(u"Resim kaydedilemedi: resim boş."_s);
        return false;
    }
    const QDir klasor(photoFolder);
    // QDir takes an empty path for the current directory, which exists, so the empty name needs
    // its own test.
    if (photoFolder.isEmpty() || !klasor.exists()) {
        prompt.message(
            u"Resim kaydedilemedi: resim klasörüne ulaşılamıyor ("_s + photoFolder + u")."_s);
        return false;
    }
    // mkpath also succeeds when the subfolder is already there.
    if (!klasor.mkpath(ResimGeciciKlasoru())) {
        prompt.message(u"Resim kaydedilemedi: geçici klasör oluşturulamadı ("_s
            + klasor.filePath(ResimGeciciKlasoru()) + u")."_s);
        return false;
    }
    const QString dosyaAdi = uid + u".jpg"_s;
    const QString gecici = klasor.filePath(ResimGeciciKlasoru() + u'/' + dosyaAdi);
    // JPEG holds no transparency, so the image is brought to plain RGB first.
    if (!resim.convertToFormat(QImage::Format_RGB32).save(gecici, "JPG", 100)) {
        prompt.message(u"Resim kaydedilemedi: "_s + gecici + u" yazılamadı."_s);
        return false;
    }
    if (QFileInfo(gecici).size() <= 0)
        return false;
    const QString hedef = klasor.filePath(dosyaAdi);
    // QFile::copy does not overwrite, so an older photo has to be removed before the copy.
    if (QFile::exists(hedef) && !QFile::remove(hedef)) {
        prompt.message(u"Resim kaydedilemedi: "_s + hedef + u" silinemedi."_s);
        return false;
    }
    if (!QFile::copy(gecici, hedef)) {
        prompt.message(u"Resim kaydedilemedi: "_s + hedef + u" yazılamadı."_s);
        return false;
    }
    return true;
}
