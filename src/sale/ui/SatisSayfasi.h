#pragma once

#include <QWidget>

#include <functional>

namespace Ui {
class SatisSayfasi;
}
class MainState;
class QAction;
class QButtonGroup;
class QComboBox;
class SatisEkrani;
class TSepetModel;

// The sale page "shtSatis": product group and tiles, visit date, origin, agency, campaign and
// ticket type, the guest buttons and the basket. It hands what the cashier does to the sale
// (SatisEkrani) and shows the sale's state when told to.
class SatisSayfasi : public QWidget
{
    Q_OBJECT

public:
    SatisSayfasi(
        MainState &state, SatisEkrani &satis, TSepetModel *sepetModel, QWidget *parent = nullptr);
    ~SatisSayfasi() override;

    // "BİLETLEME" and "Rehber": the window takes their short-cuts.
    QList<QAction *> kisayollar() const;
    // The booth's settings are read: the agency and campaign panel shows when they say so.
    void ayarlariGoster();
    // The cashier is logged in: the visit date starts today, the counts show to a designer.
    void baslat(bool adetGorunur);
    // The agency, campaign and ticket-type lists, read again by the sale.
    void referanslariGoster();
    void goster();
    // While a completion runs nothing on the page may be used.
    void kilitle(bool serbest);

signals:
    // A handler of the sale ran (or failed and said so): the window shows the sale again.
    void islemBitti();
    // The total or "Biletle >": the page of that tag.
    void sayfaIstendi(int tag);
    // "Temizle" left an empty basket.
    void sepetBosaldi();
    void aciklamaIstendi(int row);
    void sebepIstendi(int row);

protected:
    // Leaving the campaign code box runs the code check.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void baglan();
    void islem(const std::function<void()> &handler);
    // A code check; one at a time, whatever takes the focus while it runs.
    void kodKontrolu(const std::function<void()> &handler);

    Ui::SatisSayfasi *ui;
    MainState &m_state;
    SatisEkrani &m_satis;
    QButtonGroup *m_urunGrubu;
    QButtonGroup *m_tsMisafir;
    QAction *m_ABiletleme;
    QAction *m_ARehber;
    bool m_gosteriliyor = false;
    bool m_kodKontrolEdiliyor = false;
};
