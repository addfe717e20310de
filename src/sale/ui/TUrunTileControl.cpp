/*
 * Shows the products as a scrollable column of tiles and passes a click on a tile on as
 * urunSecildi. goster() compares the product ids, in order, with those shown last and rebuilds the
 * tiles only when they differ; the counters are written in either case. m_tiles and m_ids follow
 * the order of the list last given, which is what lets the counters be set by index.
 */
#include "sale/ui/TUrunTileControl.h"

#include "booth/TUrunKaydi.h"
#include "sale/ui/TUrunTile.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TUrunTileControl::TUrunTileControl(QWidget *parent)
    : QFrame(parent)
    , m_scroll(new QScrollArea(this))
    , m_group(new QWidget)
{
    setObjectName(u"tcTasksState"_s);
    setFrameShape(QFrame::StyledPanel);
    auto *title = new QLabel(u"ÜRÜNLER"_s, this);
    title->setObjectName(u"lblUrunlerBaslik"_s);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(12);
    title->setFont(font);

    auto *yukari = new QToolButton(this);
    yukari->setObjectName(u"btnTileYukari"_s);
    yukari->setArrowType(Qt::UpArrow);
    auto *asagi = new QToolButton(this);
    asagi->setObjectName(u"btnTileAsagi"_s);
    asagi->setArrowType(Qt::DownArrow);
    auto *header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(yukari);
    header->addWidget(asagi);

    m_group->setObjectName(u"tileUrunler"_s);
    m_groupLayout = new QVBoxLayout(m_group);
    m_groupLayout->setContentsMargins(2, 2, 2, 2);
    m_groupLayout->setSpacing(6);
    m_groupLayout->addStretch(1);
    // The layout has to be on the group before setWidget(), which also takes ownership of the
    // group.
    m_scroll->setWidget(m_group);
    m_scroll->setWidgetResizable(true);
    // The scroll buttons move the list; a bar would only narrow the tiles.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);

    // The hidden bar still keeps the position, and setValue() clamps to its range: at 30, a step
    // up asks for -61 and lands on 0.
    const auto scroll = [this](int direction) {
        QScrollBar *bar = m_scroll->verticalScrollBar();
        bar->setValue(bar->value() + direction * 91);
    };
    connect(yukari, &QToolButton::clicked, this, [scroll] { scroll(-1); });
    connect(asagi, &QToolButton::clicked, this, [scroll] { scroll(1); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(header);
    layout->addWidget(m_scroll, 1);
}

void TUrunTileControl::goster(const QList<TUrunKaydi> &urunler)
{
    QList<int> ids;
    for (const TUrunKaydi &urun : urunler)
        ids << urun.ID;
    if (ids != m_ids) {
        qDeleteAll(m_tiles);
        m_tiles.clear();
        for (const TUrunKaydi &urun : urunler) {
            auto *tile = new TUrunTile(urun, m_group);
            connect(tile, &TUrunTile::clicked, this, &TUrunTileControl::urunSecildi);
            // The stretch stays last and keeps the tiles at the top: with two tiles the count is
            // 3, so the next one goes to index 2.
            m_groupLayout->insertWidget(m_groupLayout->count() - 1, tile);
            m_tiles << tile;
        }
        m_ids = ids;
    }
    for (int i = 0; i < urunler.size(); ++i)
        m_tiles[i]->setSayac(urunler[i].sayac);
}

// Null when no shown tile has the id.
TUrunTile *TUrunTileControl::tile(int urunId) const
{
    for (TUrunTile *tile : m_tiles) {
        if (tile->tag() == urunId)
            return tile;
    }
    return nullptr;
}
