/*
 * Loads the card reader's library at run time and reads card numbers through its C functions.
 * yukle must succeed before ReadCard can give a number; both find the functions by name through
 * giris. The library handle is the shared state: it is set only for a library that has every
 * required entry point.
 */
#include "booth/OkuyucuKutuphanesi.h"

#include "data/Prompt.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcOkuyucu, "nesk.cardreader")

namespace {

// The vendor's library uses the Windows standard calling convention there.
#if defined(Q_OS_WIN) && defined(Q_PROCESSOR_X86_32)
#define USB14M_CALL __stdcall
#else
#define USB14M_CALL
#endif

using CommOpen = int(USB14M_CALL *)(const char *port);
using IsConnected = int(USB14M_CALL *)();
using SelectCardWithOutCheck = const char *(USB14M_CALL *)();

constexpr const char *CommOpenAdi = "USB14M_CommOpen";
constexpr const char *IsConnectedAdi = "USB14M_IsConnected";
constexpr const char *SelectCardAdi = "USB14M_SelectCardWithOutCheck";
constexpr const char *ReadCardDataAdi = "USB14M_ReadCardData";

} // namespace

const QString OkuyucuKutuphanesi::YuklenemediMesaji
    = u"Okuyucu için \"USB14MLib.dll\" yüklenemedi!"_s;

OkuyucuKutuphanesi::OkuyucuKutuphanesi(Prompt &prompt, const QString &port)
    : m_prompt(prompt)
    , m_port(port)
{
}

OkuyucuKutuphanesi::~OkuyucuKutuphanesi() = default;

QFunctionPointer OkuyucuKutuphanesi::giris(const char *ad) const
{
    // Null without a loaded library; ReadCard relies on this to return an empty number without a
    // message.
    return OkuyucuLibHandle ? OkuyucuLibHandle->resolve(ad) : nullptr;
}

bool OkuyucuKutuphanesi::yukle(const QString &klasor)
{
    // A repeated call starts over, so yuklendi is false while it runs and after it fails.
    OkuyucuLibHandle.reset();
    m_yuklemeHatasi.clear();
    // Only from the program's own folder: a library found elsewhere on the search path is not
    // the reader's.
    auto library = std::make_unique<QLibrary>(klasor + u"USB14MLib"_s);
    if (!library->load()) {
        m_yuklemeHatasi = library->errorString();
    } else {
        for (const char *ad : {CommOpenAdi, IsConnectedAdi, SelectCardAdi, ReadCardDataAdi}) {
            if (!library->resolve(ad)) {
                m_yuklemeHatasi = u"%1: giriş noktası yok: %2"_s.arg(
                    library->fileName(), QString::fromLatin1(ad));
                break;
            }
        }
    }
    if (!m_yuklemeHatasi.isEmpty()) {
        qCWarning(lcOkuyucu).noquote()
            << "Kart okuyucu kütüphanesi yüklenemedi:" << m_yuklemeHatasi;
        // Destroying a QLibrary does not unload it, so one refused for a lacking entry point is
        // released here.
        library->unload();
        m_prompt.message(YuklenemediMesaji);
        return false;
    }
    // From here on giris finds all four names, so the CommOpen pointer below is not null. An empty
    // port skips the opening but still counts as loaded.
    OkuyucuLibHandle = std::move(library);
    if (!m_port.isEmpty()) {
        const QByteArray port = m_port.toLocal8Bit();
        reinterpret_cast<CommOpen>(giris(CommOpenAdi))(port.constData());
    }
    return true;
}

QString OkuyucuKutuphanesi::ReadCard()
{
    const auto baglimi = reinterpret_cast<IsConnected>(giris(IsConnectedAdi));
    const auto kartSec = reinterpret_cast<SelectCardWithOutCheck>(giris(SelectCardAdi));
    if (!baglimi || !kartSec)
        return {};
    if (baglimi() == 0) {
        m_prompt.message(u"Kart okyucuya bağlanılamadı! Port:"_s + m_port);
        return {};
    }
    // The library's text is copied into a QString at once and not freed here.
    return kartNumarasi(kartSec());
}
