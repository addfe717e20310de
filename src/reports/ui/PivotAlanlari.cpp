/*
 * Shows a pivot layout as five lists and reads it back from them, so the list widgets themselves
 * hold the arrangement of fields. Excluded filter values have no widget of their own and are kept
 * beside the lists, by field name. Dragging raises model signals that are gathered into one
 * delayed report, while a choice in the filter menu is reported at once. Filling the lists from a
 * given layout reports nothing.
 */
#include "reports/ui/PivotAlanlari.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

using namespace Qt::StringLiterals;

PivotAlanlari::PivotAlanlari(const QStringList &alanlar, QWidget *parent)
    : QWidget(parent)
    , m_tumu(alanlar)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_alanlar = alan(u"lstAlanListesi"_s);
    m_filtre = alan(u"lstFiltreAlani"_s);
    m_sutun = alan(u"lstSutunAlani"_s);
    m_satir = alan(u"lstSatirAlani"_s);
    m_veri = alan(u"lstVeriAlani"_s);
    const QList<QPair<QString, QListWidget *>> areas {{u"Alan Listesi"_s, m_alanlar},
        {u"Filtre Alanı"_s, m_filtre}, {u"Sütun Alanı"_s, m_sutun}, {u"Satır Alanı"_s, m_satir},
        {u"Veri Alanı"_s, m_veri}};
    // Each area takes two grid rows, label then list: area 0 uses rows 0 and 1, area 4 rows 8 and
    // 9.
    for (int i = 0; i < areas.size(); ++i) {
        layout->addWidget(new QLabel(areas.at(i).first, this), i * 2, 0);
        layout->addWidget(areas.at(i).second, i * 2 + 1, 0);
    }
    // Row 1 is the field list, which gets the spare height.
    layout->setRowStretch(1, 3);
    m_filtre->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_filtre, &QWidget::customContextMenuRequested, this, &PivotAlanlari::filtreMenusu);
    // The item's centre is in viewport coordinates, as is the point of a context menu request, so
    // both routes share one handler.
    connect(m_filtre, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { filtreMenusu(m_filtre->visualItemRect(item).center()); });
}

QListWidget *PivotAlanlari::alan(const QString &name)
{
    auto *list = new QListWidget(this);
    list->setObjectName(name);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A move between areas inserts into one list and then removes from the other; the layout
    // is read once both happened.
    connect(
        list->model(), &QAbstractItemModel::rowsInserted, this, &PivotAlanlari::birazSonraBildir);
    connect(
        list->model(), &QAbstractItemModel::rowsRemoved, this, &PivotAlanlari::birazSonraBildir);
    connect(list->model(), &QAbstractItemModel::rowsMoved, this, &PivotAlanlari::birazSonraBildir);
    return list;
}

void PivotAlanlari::birazSonraBildir()
{
    // Signals raised by goster() are ignored, and those arriving while a report is waiting share
    // it.
    if (m_gosteriliyor || m_bildirilecek)
        return;
    m_bildirilecek = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a change made by a receiver can schedule its own
        // report.
        m_bildirilecek = false;
        emit degisti(yerlesim());
    });
}

void PivotAlanlari::goster(const PivotYerlesimi &y)
{
    // Clearing and filling emit the same row signals as a drag; the flag keeps them from being
    // reported as the user's change.
    m_gosteriliyor = true;
    m_disarida = y.disarida;
    for (QListWidget *list : {m_alanlar, m_filtre, m_sutun, m_satir, m_veri})
        list->clear();
    m_filtre->addItems(y.filtreler);
    m_sutun->addItems(y.sutunlar);
    m_satir->addItems(y.satirlar);
    m_veri->addItems(y.veriler);
    // What the layout does not use goes back to the field list in the original order: with A, B
    // and C known and B used, it shows A and C.
    const QStringList used = y.gruplayanlar() + y.veriler;
    for (const QString &field : m_tumu) {
        if (!used.contains(field))
            m_alanlar->addItem(field);
    }
    m_gosteriliyor = false;
}

PivotYerlesimi PivotAlanlari::yerlesim() const
{
    const auto fields = [](const QListWidget *list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    };
    PivotYerlesimi y;
    y.filtreler = fields(m_filtre);
    y.sutunlar = fields(m_sutun);
    y.satirlar = fields(m_satir);
    y.veriler = fields(m_veri);
    // Exclusions are reported just for fields now in the filter area. One dragged elsewhere keeps
    // its entry in m_disarida until goster() replaces the whole table.
    for (const QString &field : y.filtreler) {
        if (m_disarida.contains(field))
            y.disarida.insert(field, m_disarida.value(field));
    }
    return y;
}

void PivotAlanlari::filtreMenusu(const QPoint &at)
{
    const QListWidgetItem *item = m_filtre->itemAt(at);
    if (!item || !degerler)
        return;
    const QString field = item->text();
    QMenu menu(this);
    for (const QString &value : degerler(field)) {
        QAction *action = menu.addAction(value);
        action->setCheckable(true);
        // A tick means shown, so the set holds the unticked values; a field without an entry has
        // every value ticked.
        action->setChecked(!m_disarida.value(field).contains(value));
    }
    const QAction *chosen = menu.exec(m_filtre->viewport()->mapToGlobal(at));
    if (!chosen)
        return;
    QSet<QString> &left = m_disarida[field];
    // Choosing a checkable action has already toggled it, so this is the new state: a value just
    // unticked joins the excluded set.
    if (chosen->isChecked())
        left.remove(chosen->text());
    else
        left.insert(chosen->text());
    // No list row changed here, so no model signal would report it.
    emit degisti(yerlesim());
}
