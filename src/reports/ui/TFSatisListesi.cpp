/*
 * Runs the sales list dialog, in which the date boxes and the grid's filter row both act on
 * m_liste and the grid shows its records. The dates reach the list through filitrele, while a
 * change in the filter row goes its own way through izgaraSuzgeci. A NeskError from the list's
 * work ends in an error box instead of leaving the slot.
 */
#include "reports/ui/TFSatisListesi.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ui/IlerlemePenceresi.h"
#include "finder/ui/FilterGrid.h"
#include "finder/ui/FilterHeader.h"
#include "ui_TFSatisListesi.h"

using namespace Qt::StringLiterals;

TFSatisListesi::TFSatisListesi(MainState &state, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TFSatisListesi)
    , m_state(state)
    , m_liste(state)
{
    ui->setupUi(this);
    ui->dtIlkTarih->setDate(m_liste.ilkTarih);
    ui->dtSonTarih->setDate(m_liste.sonTarih);
    ui->grdSatislar->setColumnWidthBounds(70, 260);
    ui->grdSatislar->setList(m_liste);
    connect(ui->grdSatislar, &FilterGrid::filtreDegisti, this, &TFSatisListesi::suzgecDegisti);
    connect(ui->btnFilitrele, &QPushButton::clicked, this, &TFSatisListesi::filitrele);
    connect(ui->btnExcel, &QPushButton::clicked, this, &TFSatisListesi::excelAktar);
    connect(ui->btnFiltreTemizle, &QToolButton::clicked, filterHeader(), &FilterHeader::clear);
    ui->pnlFiltre->hide();
}

TFSatisListesi::~TFSatisListesi()
{
    // The grid watches the list's record set, which goes with m_liste before the window's
    // children do.
    delete ui->grdSatislar;
    // Frees only the struct of widget pointers; the remaining widgets are children of the dialog
    // and go with the QDialog base.
    delete ui;
}

FilterHeader *TFSatisListesi::filterHeader() const
{
    return ui->grdSatislar->filterHeader();
}

void TFSatisListesi::goster()
{
    // Runs before exec, so the window opens on a list already filtered by the dates in its boxes.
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
    const FilterList criteria = filterHeader()->criteria();
    QStringList shown;
    // List nodes add no text to the label, but they still count for showing the panel and are
    // passed on with the criteria.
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
    // A long list takes a while to write: the count shows, and "İptal" leaves no file.
    IlerlemePenceresi pencere(this, u"excelIlerlemesi"_s, windowTitle());
    // Holds pencere by reference, so it must not outlive this method; the result of bildir goes
    // back to the export.
    const auto satirBildir = [&pencere](int yazilan, int toplam) {
        return pencere.bildir(u"Excel'e aktarılıyor..."_s, yazilan, toplam);
    };
    try {
        m_liste.ExcelAktar(satirBildir);
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}
