/*
 * Shows the read connection's status text in a label and redraws it through the connection's
 * stateChanged callback.
 */
#include "data/ui/OkumaDurumuEtiketi.h"

#include "data/ReadConnection.h"

using namespace Qt::StringLiterals;

OkumaDurumuEtiketi::OkumaDurumuEtiketi(ReadConnection &read, QWidget *parent)
    : QLabel(parent)
    , m_read(read)
{
    setObjectName(u"sbOkuma"_s);
    m_read.stateChanged = [this] { goster(); };
    // The callback reports later changes only, so the present state is drawn here.
    goster();
}

OkumaDurumuEtiketi::~OkumaDurumuEtiketi()
{
    // The callback captured this label; the connection must still exist here.
    m_read.stateChanged = nullptr;
}

void OkumaDurumuEtiketi::goster()
{
    const QString text = m_read.statusText();
    setText(text);
    setVisible(!text.isEmpty());
    const bool yedekYerine = m_read.state() == ReadConnection::State::Unreachable
        || m_read.state() == ReadConnection::State::Lagging;
    // A new style sheet repolishes the label even when it is the same text.
    const QString renk = yedekYerine ? u"color: #b00020; font-weight: bold;"_s : QString();
    if (styleSheet() != renk)
        setStyleSheet(renk);
}
