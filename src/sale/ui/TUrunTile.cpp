/*
 * Draws a product as a clickable, focusable frame and reports a press or a confirming key through
 * clicked() with the product's id. The colours follow the keyboard focus alone: the focus events
 * call renk(), and a mouse press reaches it by taking the focus. The tile does not count anything
 * itself; the number shown is whatever setSayac() was last given, and it starts at 0.
 */
#include "sale/ui/TUrunTile.h"

#include "booth/TUrunKaydi.h"
#include "sale/ui/SatisResimleri.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
constexpr int tileHeight = 85;
}

TUrunTile::TUrunTile(const TUrunKaydi &urun, QWidget *parent)
    : QFrame(parent)
    , m_tag(urun.ID)
    , m_resim(new QLabel(this))
    , m_sayac(new QLabel(u"0"_s, this))
    , m_ad(new QLabel(urun.URUNADI, this))
{
    setObjectName(u"tile%1"_s.arg(urun.ID));
    setFixedHeight(tileHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);

    m_resim->setObjectName(u"resim"_s);
    m_resim->setPixmap(SatisResimleri::urun(urun.IMAGEINDEX, 36));
    m_sayac->setObjectName(u"sayac"_s);
    m_sayac->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont counterFont(u"Segoe UI"_s);
    counterFont.setPixelSize(40);
    m_sayac->setFont(counterFont);
    m_ad->setObjectName(u"ad"_s);
    m_ad->setWordWrap(true);
    QFont nameFont(u"Segoe UI"_s);
    nameFont.setPixelSize(16);
    m_ad->setFont(nameFont);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
    layout->addWidget(m_resim, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_sayac, 0, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(m_ad, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    // The picture row takes the spare height, which holds the name at the bottom edge.
    layout->setRowStretch(0, 1);
    renk(false);
}

void TUrunTile::setSayac(int count)
{
    m_sayac->setText(QString::number(count));
}

QString TUrunTile::sayacText() const
{
    // The label's text is the only place the count is kept.
    return m_sayac->text();
}

QString TUrunTile::urunAdi() const
{
    return m_ad->text();
}

void TUrunTile::renk(bool focused)
{
    // Only the Window role is overwritten below, so the highlight colours can still be read from
    // the tile's own palette on the next call. The Window colour shows because the constructor
    // turned on autoFillBackground.
    const QPalette system = palette();
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
        focused ? system.color(QPalette::Active, QPalette::Highlight) : QColor(Qt::white));
    setPalette(pal);
    const QColor text
        = focused ? system.color(QPalette::Active, QPalette::HighlightedText) : QColor(Qt::gray);
    // Without focus the counter is a lighter grey than the name; with focus both take the
    // highlighted text colour.
    const QColor counter = focused ? text : QColor(0xc0, 0xc0, 0xc0);
    // Palettes, not style sheets: the focus moves at every click and a style sheet repolishes.
    for (const auto &[label, color] :
        {std::pair {m_ad, text}, std::pair {m_resim, text}, std::pair {m_sayac, counter}}) {
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, color);
        label->setPalette(labelPalette);
    }
}

void TUrunTile::mousePressEvent(QMouseEvent *event)
{
    // The focus moves before the signal, so a slot finds this tile highlighted and the previous
    // one reset. The base handler still runs after the signal, so a slot must not delete the tile
    // directly.
    setFocus(Qt::MouseFocusReason);
    emit clicked(m_tag);
    QFrame::mousePressEvent(event);
}

void TUrunTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter) {
        emit clicked(m_tag);
        // Handled keys stop here; others go to the base class, which lets them travel on to the
        // parent.
        return;
    }
    QFrame::keyPressEvent(event);
}

void TUrunTile::focusInEvent(QFocusEvent *event)
{
    renk(true);
    QFrame::focusInEvent(event);
}

void TUrunTile::focusOutEvent(QFocusEvent *event)
{
    // Any loss of focus counts, including the whole window becoming inactive.
    renk(false);
    QFrame::focusOutEvent(event);
}
