/*
 * Stores a guest photo as a JPEG file named after the guest's GUID. ResimKaydet encodes an image
 * and passes the bytes to ResimDosyasiYaz, which also accepts ready bytes, checks name, content
 * and folder, and writes through QSaveFile. An existing photo therefore stays in place until the
 * commit succeeds. Failures show their reason through the prompt and return false.
 */
#include "sale/ResimKaydet.h"

#include "data/Prompt.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString guidOf(const QString &id)
{
    QString uid = id;
    // Braces are accepted and removed. An id that holds a path separator fails the pattern and
    // gives an empty result, so it cannot lead out of the photo folder.
    uid.remove(u'{').remove(u'}');
    static const QRegularExpression guid(
        u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
    return guid.match(uid).hasMatch() ? uid : QString();
}

} // namespace

QString ResimDosyasi(const QString &id, const QString &photoFolder)
{
    const QString uid = guidOf(id);
    return uid.isEmpty() ? QString() : QDir(photoFolder).filePath(uid + u".jpg"_s);
}

QByteArray ResimJpeg(const QImage &resim)
{
    if (resim.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB32 has no alpha channel, which JPEG could not store. A failed encoding returns no bytes
    // instead of a partial image.
    if (!resim.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 100))
        return {};
    return bytes;
}

bool ResimKaydet(Prompt &prompt, const QImage &resim, const QString &id, const QString &photoFolder)
{
    if (resim.isNull()) {
        prompt.message(u"Resim kaydedilemedi: resim boş."_s);
        return false;
    }
    return ResimDosyasiYaz(prompt, ResimJpeg(resim), id, photoFolder);
}

bool ResimDosyasiYaz(Prompt &prompt, const QByteArray &jpeg, const QString &id,
    const QString &photoFolder, const ResimYazici &yazici)
{
    const QString hedef = ResimDosyasi(id, photoFolder);
    if (hedef.isEmpty()) {
        prompt.message(
            u"Resim kaydedilemedi: misafir kimliği geçerli bir GUID değil ("_s + id + u")."_s);
        return false;
    }
    if (jpeg.isEmpty()) {
        prompt.message(u"Resim kaydedilemedi: resim boş."_s);
        return false;
    }
    // An empty folder needs its own test, since QDir takes an empty path as the current directory,
    // which would exist.
    if (photoFolder.isEmpty() || !QDir(photoFolder).exists()) {
        prompt.message(
            u"Resim kaydedilemedi: resim klasörüne ulaşılamıyor ("_s + photoFolder + u")."_s);
        return false;
    }
    QSaveFile file(hedef);
    if (!file.open(QIODevice::WriteOnly)) {
        prompt.message(
            u"Resim kaydedilemedi: "_s + hedef + u" yazılamadı ("_s + file.errorString() + u")."_s);
        return false;
    }
    // A yazici replaces the plain write and must return the number of bytes written; a short count
    // or -1 is a failure.
    const qint64 written = yazici ? yazici(file, jpeg) : file.write(jpeg);
    if (written != jpeg.size()) {
        file.cancelWriting();
        prompt.message(
            u"Resim kaydedilemedi: "_s + hedef + u" yazılamadı ("_s + file.errorString() + u")."_s);
        return false;
    }
    // Only the commit moves the new content onto the target name, and buffered data may fail as
    // late as here.
    if (!file.commit()) {
        prompt.message(
            u"Resim kaydedilemedi: "_s + hedef + u" yazılamadı ("_s + file.errorString() + u")."_s);
        return false;
    }
    return true;
}
