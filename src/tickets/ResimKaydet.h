#pragma once

#include <QString>

class Prompt;
class QImage;

// Writes a guest's photo as the JPEG file "<photo folder>/<UID>.jpg": first into the staging
// subfolder, then, when that file is not empty, copied over the final one. The UID (braces
// allowed) must be a GUID, since it becomes part of a path. Every failure is shown as a message
// and changes nothing else; false then.
bool ResimKaydet(
    Prompt &prompt, const QImage &resim, const QString &id, const QString &photoFolder);

// The staging subfolder's name inside the photo folder.
QString ResimGeciciKlasoru();
