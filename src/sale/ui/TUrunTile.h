#pragma once

#include <QFrame>

class QLabel;
struct TUrunKaydi;

// One product tile: picture top left, the basket counter top right, the name below. The tile
// with the focus takes the highlight colours.
class TUrunTile : public QFrame
{
    Q_OBJECT

public:
    explicit TUrunTile(const TUrunKaydi &urun, QWidget *parent = nullptr);

    // The product id (the tile's tag).
    int tag() const { return m_tag; }
    void setSayac(int count);
    QString sayacText() const;
    QString urunAdi() const;

signals:
    void clicked(int urunId);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void renk(bool focused);

    int m_tag;
    QLabel *m_resim;
    QLabel *m_sayac;
    QLabel *m_ad;
};
