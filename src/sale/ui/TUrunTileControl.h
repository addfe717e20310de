#pragma once

#include <QFrame>
#include <QList>

class QScrollArea;
class QVBoxLayout;
class TUrunTile;
struct TUrunKaydi;

// The tile control tcTasksState: the title "ÜRÜNLER", one vertical group tileUrunler with a
// tile per product, and scroll buttons. Tiles cannot be moved.
class TUrunTileControl : public QFrame
{
    Q_OBJECT

public:
    explicit TUrunTileControl(QWidget *parent = nullptr);

    // Builds the tiles again when the products changed, and sets every counter.
    void goster(const QList<TUrunKaydi> &urunler);
    const QList<TUrunTile *> &tiles() const { return m_tiles; }
    TUrunTile *tile(int urunId) const;

signals:
    void urunSecildi(int urunId);

private:
    QScrollArea *m_scroll;
    QWidget *m_group;
    QVBoxLayout *m_groupLayout;
    QList<TUrunTile *> m_tiles;
    QList<int> m_ids;
};
