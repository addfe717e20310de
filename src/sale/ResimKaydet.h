#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Prompt;
class QIODevice;
class QImage;

// Writes a guest's photo as the JPEG file "<photo folder>/<UID>.jpg" (quality 100). The file is
// written beside the old one and renamed over it only when complete, so a failed write leaves
// the guest's old photo in place. The UID (braces allowed) must be a GUID, since it becomes
// part of a path. Every failure is shown as a message and changes nothing else; false then.
bool ResimKaydet(
    Prompt &prompt, const QImage &resim, const QString &id, const QString &photoFolder);

// The picture as the JPEG bytes a photo file and a photo row hold; empty for an empty picture.
QByteArray ResimJpeg(const QImage &resim);

// Writes JPEG bytes as the guest's photo file, as ResimKaydet does. `yazici` writes the bytes
// into the file being built and returns how many it wrote (tests give one that fails midway).
using ResimYazici = std::function<qint64(QIODevice &, const QByteArray &)>;
bool ResimDosyasiYaz(Prompt &prompt, const QByteArray &jpeg, const QString &id,
    const QString &photoFolder, const ResimYazici &yazici = {});

// The photo file of a guest UID (braces allowed) in the folder; empty when the UID is no GUID.
QString ResimDosyasi(const QString &id, const QString &photoFolder);
