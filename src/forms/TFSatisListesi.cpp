/*
 * Lists sales between two dates, narrows them by the grid's filter row and exports them. The date
 * button passes both dates to the list logic and reruns its query; a change in the filter row
 * passes the criteria instead. Either way the list's record set changes and the model shows it,
 * and column widths are fitted again after each model reset. Errors of the logic are shown as
 * messages and leave the window open.
 */
#include "forms/TFSatisListesi.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ddset/FieldDisplayText.h"
#include "data/ddset/RecordSetModel.h"
#include "forms/FilterHeader.h"
#include "ui_TFSatisListesi.h"

using namespace Qt::StringLiterals;

TFSatisListesi::TFSatisListesi(MainState &state, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TFSatisListesi)
    , m_state(state)
    , m_liste(state)
    , m_header(nullptr)
{
    ui->setupUi(this);
    // The logic holds the first date range; the boxes take it over here and give it back in
    // filitrele().
    ui->dtIlkTarih->setDate(m_liste.ilkTarih);
    ui->dtSonTarih->setDate(m_liste.sonTarih);
    m_header = new FilterHeader(ui->grdSatislar);
    ui->grdSatislar->setHorizontalHeader(m_header);
    m_model = std::make_unique<RecordSetModel>(m_liste.set, false);
    m_header->fieldOf
        = [this](int section) { return m_model->headerData(section, Qt::Horizontal).toString(); };
    m_header->kindOf = [this](const QString &field) { return m_liste.columnKind(field); };
    // Offers a column's distinct values for the filter list, each paired with its display text, so
    // the user picks from formatted text while the filter keeps the raw value.
    m_header->valuesOf = [this](const QString &field) {
        QList<QPair<QVariant, QString>> values;
        const int index = m_liste.set.fieldIndex(field);
        for (const QVariant &v : m_liste.farkliDegerler(field))
            values.append({v, FieldDisplayText(m_liste.set.field(index), v)});
        return values;
    };
    ui->grdSatislar->setModel(m_model.get());
    connect(
        m_model.get(), &QAbstractItemModel::modelReset, this, &TFSatisListesi::sutunlariDuzenle);
    connect(m_header, &FilterHeader::filterChanged, this, &TFSatisListesi::suzgecDegisti);
    connect(ui->btnFilitrele, &QPushButton::clicked, this, &TFSatisListesi::filitrele);
    connect(ui->btnExcel, &QPushButton::clicked, this, &TFSatisListesi::excelAktar);
    connect(ui->btnFiltreTemizle, &QToolButton::clicked, m_header, &FilterHeader::clear);
    ui->pnlFiltre->hide();
}

TFSatisListesi::~TFSatisListesi()
{
    // The header reads m_model through its callbacks, so it is silenced and the view detached
    // while the model still exists; the members go only after this body.
    m_header->blockSignals(true);
    ui->grdSatislar->setModel(nullptr);
    delete ui;
}

void TFSatisListesi::goster()
{
    // Queries first, so the window opens with the rows of the range in its date boxes.
    filitrele();
    exec();
}

void TFSatisListesi::filitrele()
{
    m_liste.ilkTarih = ui->dtIlkTarih->date();
    m_liste.sonTarih = ui->dtSonTarih->date();
    try {
        WaitCursor wait(m_state.prompt);
        m_liste.Filitrele();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}

void TFSatisListesi::suzgecDegisti()
{
    const FilterList criteria = m_header->criteria();
    QStringList shown;
    // Value-list filters are left out of the text, but the panel and its clear button still appear
    // for them, because visibility depends on the criteria and not on the text.
    for (const FilterNode &node : criteria.items) {
        if (!node.isList())
            shown << node.condition.displayText;
    }
    ui->lblFiltre->setText(shown.join(u"  ve  "_s));
    ui->pnlFiltre->setVisible(!criteria.items.empty());
    try {
        WaitCursor wait(m_state.prompt);
        m_liste.izgaraSuzgeci(criteria);
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}

void TFSatisListesi::excelAktar()
{
    try {
        m_liste.ExcelAktar();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}

void TFSatisListesi::sutunlariDuzenle()
{
    ui->grdSatislar->resizeColumnsToContents();
    // Fitted widths are held between 70 and 260, so one long text cannot push the other columns
    // out of sight.
    for (int column = 0; column < m_model->columnCount(); ++column)
        ui->grdSatislar->setColumnWidth(
            column, qBound(70, ui->grdSatislar->columnWidth(column), 260));
}
