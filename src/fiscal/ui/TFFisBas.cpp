/*
 * Lists the receipt rows of one sale in a grid and reissues the receipt on request. The reprint
 * logic owns the record set, which reaches the grid through a record set model and a proxy that
 * renames one heading. ac() opens the rows, goster() then sets columns, buttons and amounts, and a
 * row chosen in the grid becomes the record set's current record. The dialog is accepted only when
 * the reprint returns true.
 */
#include "fiscal/ui/TFFisBas.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ddset/FieldDisplayText.h"
#include "data/ddset/RecordSetModel.h"
#include "ui_TFFisBas.h"

#include <QHeaderView>
#include <QIdentityProxyModel>

using namespace Qt::StringLiterals;

namespace {

// The grid shows the product's PLU and the receipt amount, the latter under "Fiyat".
class FisBasBasliklari : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant baslik = QIdentityProxyModel::headerData(section, orientation, role);
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole
            && baslik.toString() == u"TOTAL"_s)
            return u"Fiyat"_s;
        return baslik;
    }
};

} // namespace

TFFisBas::TFFisBas(MainState &state, FisIslemleri &fis, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFFisBas>())
    , m_prompt(state.prompt)
    , m_yenidenFisBas(state, fis)
{
    m_ui->setupUi(this);
    m_model = std::make_unique<RecordSetModel>(m_yenidenFisBas.q(), false);
    m_gorunum = std::make_unique<FisBasBasliklari>();
    m_gorunum->setSourceModel(m_model.get());
    m_ui->grdFis->setModel(m_gorunum.get());
    m_ui->grdFis->horizontalHeader()->setStretchLastSection(true);
    connect(m_ui->grdFis->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &TFFisBas::satirSecildi);
    connect(m_ui->btnTamam, &QPushButton::clicked, this, &TFFisBas::tamam);
    connect(m_ui->btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    goster();
}

TFFisBas::~TFFisBas() = default;

void TFFisBas::ac(const QString &uid)
{
    m_yenidenFisBas.ac(uid);
    goster();
}

void TFFisBas::goster()
{
    RecordSet &q = m_yenidenFisBas.q();
    for (int column = 0; column < m_gorunum->columnCount(); ++column) {
        // Asked of the source model, not of the proxy: the proxy answers "Fiyat" for TOTAL, and
        // the amount column would then fail the test below and be hidden.
        const QString ad = m_model->headerData(column, Qt::Horizontal).toString();
        m_ui->grdFis->setColumnHidden(column, ad != u"PLU"_s && ad != u"TOTAL"_s);
    }
    if (q.isActive() && !q.isEmpty())
        m_ui->grdFis->selectRow(q.recNo());
    m_ui->btnTamam->setEnabled(m_yenidenFisBas.tamamEnabled());
    m_ui->lblOnay->setVisible(m_yenidenFisBas.uyariVisible());
    tutarlariGoster();
}

void TFFisBas::tutarlariGoster()
{
    const QString format = u"#,##0.00"_s;
    m_ui->txtKKarti->setText(FormatFloat(format, m_yenidenFisBas.CCARD()));
    m_ui->txtNakit->setText(FormatFloat(format, m_yenidenFisBas.CASH()));
}

void TFFisBas::satirSecildi()
{
    RecordSet &q = m_yenidenFisBas.q();
    const int row = m_ui->grdFis->currentIndex().row();
    // The last test ends the round trip from goster(), which selects the record set's own row and
    // so lands here again with nothing to move.
    if (q.isActive() && row >= 0 && row < q.recordCount() && row != q.recNo())
        q.moveTo(row);
    tutarlariGoster();
}

void TFFisBas::tamam()
{
    try {
        // A false result or a NeskError leaves the dialog open, so the user can try again or leave
        // with the other button.
        if (m_yenidenFisBas.FisiYenidenBas())
            accept();
    } catch (const NeskError &e) {
        m_prompt.error(e.text());
    }
    tutarlariGoster();
}
