#pragma once

#include <QWidget>

#include <functional>

namespace Ui {
class OdemeSayfasi;
}
class BiletKartBaskisi;
class BiletKartKayitlari;
class MainState;
class QAction;
class QDoubleSpinBox;
class SatisBelgesi;
class SatisEkrani;
class SatisTamamlama;

// The payment page "shtOdeme": the totals, the payment fields with the currency and the
// instalments, the change, the completion's progress, the sale's documents ("Fiş Kes",
// "Fatura Kes", "Biletleri Oluştur") and printing. It hands what the cashier does to the sale
// and shows the sale's state when told to.
class OdemeSayfasi : public QWidget
{
    Q_OBJECT

public:
    OdemeSayfasi(MainState &state, SatisEkrani &satis, SatisTamamlama &tamamlama,
        BiletKartKayitlari &kayitlar, BiletKartBaskisi &baski, QWidget *parent = nullptr);
    ~OdemeSayfasi() override;

    // The receipt and invoice actions; until they exist the documents stay hidden.
    void setBelge(SatisBelgesi *belge);
    // "Tasarla" in the print menu, for designers.
    void tasarimGoster(bool gorunur);
    // The currencies the sale knows, read again.
    void referanslariGoster();
    void goster();
    // The completion's progress alone, while it runs.
    void ilerlemeEtiketleri();
    // While a completion runs nothing on the page may be used; a stored sale keeps its
    // payments as they were stored.
    void kilitle(bool serbest, bool satisKilitli);

signals:
    void islemBitti();
    void sayfaIstendi(int tag);
    void yeniSatisIstendi();
    void biletOlusturIstendi();
    void menuIstendi(const QPoint &globalPos);

private:
    void baglan();
    void yazdirMenusu();
    void belgeEylemleriniGoster();
    void odemeAlaniDegisti(QDoubleSpinBox *field);
    // Marks the instalment chooser while a card amount waits for its choice.
    void taksitIsaretle(bool eksik);
    void islem(const std::function<void()> &handler);

    Ui::OdemeSayfasi *ui;
    MainState &m_state;
    SatisEkrani &m_satis;
    SatisTamamlama &m_tamamlama;
    BiletKartKayitlari &m_kayitlar;
    BiletKartBaskisi &m_baski;
    SatisBelgesi *m_belge = nullptr;
    QAction *m_AFisKes;
    QAction *m_AFaturaKes;
    QAction *m_miTasarla = nullptr;
    bool m_gosteriliyor = false;
};
