#pragma once

#include "booth/KartOkuyucu.h"

#include <QLibrary>
#include <memory>

class Prompt;

// The reader behind its vendor library "USB14MLib" in the program's folder (USB14MLib.dll on
// Windows, libUSB14MLib.so elsewhere), called through the library's C entry points.
class OkuyucuKutuphanesi : public KartOkuyucu
{
public:
    OkuyucuKutuphanesi(Prompt &prompt, const QString &port);
    ~OkuyucuKutuphanesi() override;

    // Loads the library from the folder and opens the port. A library that is missing, cannot
    // be loaded (wrong architecture) or lacks an entry point is reported to the person and
    // left unloaded; the booth then works without a reader. False then.
    bool yukle(const QString &klasor);
    bool yuklendi() const { return OkuyucuLibHandle != nullptr; }
    // Why the last load failed, for a developer.
    const QString &yuklemeHatasi() const { return m_yuklemeHatasi; }

    // Asks the reader for the card on it. A reader that is not connected is reported with the
    // port; a reader without a card, pulled during the read or handing over garbage gives an
    // empty number.
    QString ReadCard() override;

    static const QString YuklenemediMesaji;

private:
    QFunctionPointer giris(const char *ad) const;

    Prompt &m_prompt;
    QString m_port;
    std::unique_ptr<QLibrary> OkuyucuLibHandle;
    QString m_yuklemeHatasi;
};
