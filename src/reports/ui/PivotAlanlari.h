#pragma once

#include "reports/PivotYerlesimi.h"

#include <QWidget>

#include <functional>

class QListWidget;

// The field areas of the pivot: the field list and the filter, column, row and data areas,
// between which fields are dragged. A change of the areas is reported as a whole layout; the
// filter values are picked from a field's menu in the filter area.
class PivotAlanlari : public QWidget
{
    Q_OBJECT

public:
    explicit PivotAlanlari(const QStringList &alanlar, QWidget *parent = nullptr);

    // Shows the layout (also to undo a change the analysis refused).
    void goster(const PivotYerlesimi &yerlesim);
    PivotYerlesimi yerlesim() const;

    QListWidget *alanListesi() const { return m_alanlar; }
    QListWidget *filtreAlani() const { return m_filtre; }
    QListWidget *sutunAlani() const { return m_sutun; }
    QListWidget *satirAlani() const { return m_satir; }
    QListWidget *veriAlani() const { return m_veri; }

    // The values of a filter field and whether each is shown (the window answers).
    std::function<QStringList(const QString &field)> degerler;

signals:
    void degisti(const PivotYerlesimi &yerlesim);

private:
    QListWidget *alan(const QString &name);
    void birazSonraBildir();
    void filtreMenusu(const QPoint &at);

    QStringList m_tumu;
    QListWidget *m_alanlar;
    QListWidget *m_filtre;
    QListWidget *m_sutun;
    QListWidget *m_satir;
    QListWidget *m_veri;
    QHash<QString, QSet<QString>> m_disarida;
    bool m_bildirilecek = false;
    bool m_gosteriliyor = false;
};
