#pragma once

#include <QWidget>

#include <functional>

class BiletKartKayitlari;
class Prompt;
class QLabel;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class TBiletModel;
class TKartModel;

// The content of the ticketing page "shtYazdir": the record tabs "Biletler" and "Kartlar"
// (pcBiletKart), each a grid of one panel per ticket or card record. Panels show and edit the
// records through their table models; the card panels carry the quantity pictures, the copy of
// the first card (double-click on "Ad, Soyad"), the card number box and the renewal labels.
class BiletlemeSayfasi : public QWidget
{
    Q_OBJECT

public:
    BiletlemeSayfasi(BiletKartKayitlari &kayitlar, Prompt &prompt, QWidget *parent = nullptr);

    TBiletModel *biletModel() const { return m_biletModel; }
    TKartModel *kartModel() const { return m_kartModel; }

    // Builds the panels and the tabs from the records again.
    void yenile();
    // The same once control is back in the event loop: safe from a handler of a panel, whose
    // widgets a rebuild deletes. Several calls give one rebuild.
    void yenileSonra();
    // Focuses a box ("txtVATNO", "deDOGUMTARIHI", …) of a card's panel once a rebuild that is
    // pending has run, so that the focus lands on the panel the person sees.
    void kartKutusunaOdaklan(int kartRow, const QString &kutu);

signals:
    // The records or the basket changed (the totals to show may differ).
    void degisti();
    // Double-click on "Kart Yenileme" (tag 1) or "Kart Uzat" (tag 2) of a card panel.
    void kartYenileme(int kartRow, int tag);
    // The ellipsis button of a card's number box.
    void kartNoOku(int kartRow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *biletPaneli(int row);
    QWidget *kartPaneli(int row);
    void doldur(QScrollArea *alan, int adet, bool kart);
    void calistir(const std::function<void()> &action);

    BiletKartKayitlari &m_kayitlar;
    Prompt &m_prompt;
    TBiletModel *m_biletModel;
    TKartModel *m_kartModel;
    QTabWidget *m_sekmeler;
    QWidget *m_tsBiletler;
    QWidget *m_tsKartlar;
    QScrollArea *m_biletler;
    QScrollArea *m_kartlar;
    bool m_yenilemeBekliyor = false;
};
