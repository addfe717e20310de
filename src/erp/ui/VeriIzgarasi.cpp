#include "erp/ui/VeriIzgarasi.h"

#include "data/ddset/RecordSetModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VeriIzgarasi::VeriIzgarasi(QWidget *parent)
    : QWidget(parent)
    , m_filtre(new QLineEdit(this))
    , m_tablo(new QTableView(this))
    , m_bos(new QLabel(u"<Listelenecek Kayit Yok>"_s))
    , m_suzgec(new QSortFilterProxyModel(this))
{
    m_filtre->setObjectName(u"edFiltre"_s);
    m_filtre->setPlaceholderText(u"Filtrelemek için burayi kullaniniz"_s);
    m_filtre->setClearButtonEnabled(true);
    m_tablo->setObjectName(u"grid"_s);
    m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tablo->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tablo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tablo->setAlternatingRowColors(true);
    m_tablo->verticalHeader()->setDefaultSectionSize(22);
    m_tablo->setModel(m_suzgec);
    m_suzgec->setFilterKeyColumn(-1);
    m_suzgec->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_bos->setObjectName(u"lblBos"_s);
    m_bos->setAlignment(Qt::AlignCenter);
    m_bos->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On the grid's viewport, centred whatever the grid's size.
    (new QVBoxLayout(m_tablo->viewport()))->addWidget(m_bos);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_filtre);
    layout->addWidget(m_tablo);
    connect(m_filtre, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_suzgec->setFilterFixedString(text);
        bosMuGoster();
    });
    connect(m_suzgec, &QAbstractItemModel::modelReset, this, &VeriIzgarasi::bosMuGoster);
    connect(m_suzgec, &QAbstractItemModel::rowsInserted, this, &VeriIzgarasi::bosMuGoster);
    connect(m_suzgec, &QAbstractItemModel::rowsRemoved, this, &VeriIzgarasi::bosMuGoster);
    bosMuGoster();
}

VeriIzgarasi::~VeriIzgarasi() = default;

void VeriIzgarasi::setRecordSet(RecordSet &set)
{
    delete m_model;
    m_model = new RecordSetModel(set, false, nullptr, this);
    m_suzgec->setSourceModel(m_model);
    bosMuGoster();
}

int VeriIzgarasi::gorunenSatir() const
{
    return m_suzgec->rowCount();
}

void VeriIzgarasi::bosMuGoster()
{
    m_bos->setVisible(m_suzgec->rowCount() == 0);
}
