#include "data/ui/IlerlemePenceresi.h"

#include <QCoreApplication>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

IlerlemePenceresi::IlerlemePenceresi(
    QWidget *parent, const QString &objectName, const QString &title, int showAfterMs)
    : m_parent(parent)
    , m_objectName(objectName)
    , m_title(title)
    , m_showAfterMs(showAfterMs)
{
}

IlerlemePenceresi::~IlerlemePenceresi() = default;

QProgressDialog &IlerlemePenceresi::pencere(int total)
{
    if (!m_pencere) {
        m_pencere = std::make_unique<QProgressDialog>(QString(), u"İptal"_s, 0, total, m_parent);
        m_pencere->setObjectName(m_objectName);
        m_pencere->setWindowTitle(m_title);
        m_pencere->setWindowModality(Qt::WindowModal);
        m_pencere->setMinimumDuration(m_showAfterMs);
        m_pencere->setAutoClose(false);
        m_pencere->setAutoReset(false);
        // Starts the delay anew: the dialog's own clock began with the default of four
        // seconds, and a bar of unknown length never reports a step that would restart it.
        m_pencere->setValue(0);
    }
    return *m_pencere;
}

bool IlerlemePenceresi::bildir(const QString &text, int done, int total)
{
    QProgressDialog &p = pencere(total);
    p.setMaximum(total);
    p.setLabelText(text);
    // Paints the window and takes the press of "İptal" once it shows.
    p.setValue(done);
    return !p.wasCanceled();
}

bool IlerlemePenceresi::bekle(const QString &text)
{
    QProgressDialog &p = pencere(0);
    p.setLabelText(text);
    // The window shows itself after its delay. Until then the person's clicks wait, so that
    // the window under it is not pressed again while the task runs; after that it is modal.
    QCoreApplication::processEvents(
        p.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !p.wasCanceled();
}

bool IlerlemePenceresi::durduruldu() const
{
    return m_pencere && m_pencere->wasCanceled();
}

void IlerlemePenceresi::kapat()
{
    m_pencere.reset();
}
