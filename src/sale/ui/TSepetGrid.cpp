/*
 * Shows the rows of an item model as a scrolling column of records and turns the cashier's clicks
 * and edits into signals that carry the row number. Model changes lead to rebuild(), which creates
 * missing records, refills the needed ones and hides the rest. The grid does not write to the
 * model: a listener applies the change, and the model's own signals bring the new values back.
 * m_records may be longer than the basket, so m_rows tells how many of its records are in use.
 */
#include "sale/ui/TSepetGrid.h"

#include "sale/TSepetModel.h"
#include "sale/ui/SatisResimleri.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel *label(QWidget *parent, const QString &name, int pixelSize, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    l->setFont(font);
    return l;
}

QToolButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setFixedSize(40, 34);
    QFont font = b->font();
    font.setPixelSize(20);
    font.setBold(true);
    b->setFont(font);
    // Without focus a click leaves the cursor in the quantity box, so pressing a button does not
    // by itself finish an edit there.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TSepetGrid::TSepetGrid(QWidget *parent)
    : QScrollArea(parent)
    , m_body(new QWidget)
{
    setObjectName(u"cGrdSatis"_s);
    m_layout = new QVBoxLayout(m_body);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays the last item because rebuild() inserts records before it. It takes up the
    // spare height, which keeps a short basket at the top.
    m_layout->addStretch(1);
    setWidget(m_body);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One scroll step moves by exactly one record.
    verticalScrollBar()->setSingleStep(rowHeight);
}

void TSepetGrid::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Records are as wide as the view: the grid never scrolls sideways.
    m_body->setFixedWidth(viewport()->width());
}

void TSepetGrid::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    m_body->setFixedWidth(viewport()->width());
}

void TSepetGrid::setModel(QAbstractItemModel *model)
{
    m_model = model;
    // Only these two signals are followed, so a change in the number of rows must arrive as a
    // reset or be followed by a call to rebuild().
    connect(model, &QAbstractItemModel::modelReset, this, &TSepetGrid::rebuild);
    connect(model, &QAbstractItemModel::dataChanged, this, &TSepetGrid::rebuild);
    rebuild();
}

QWidget *TSepetGrid::record(int row) const
{
    // Spare hidden records are not handed out: with five records made and two rows in use,
    // record(3) gives null.
    return row >= 0 && row < m_rows ? m_records[row] : nullptr;
}

void TSepetGrid::rebuild()
{
    // A guest click changes one row and the next sale starts empty: records are kept, refilled
    // and hidden when not needed, so that only a basket longer than any before costs widgets.
    const int scroll = verticalScrollBar()->value();
    m_rows = m_model ? m_model->rowCount() : 0;
    while (m_records.size() < m_rows) {
        QWidget *record = makeRecord(int(m_records.size()));
        // With three records the stretch sits at index 3, so inserting there puts the fourth
        // record after the others and before the stretch.
        m_layout->insertWidget(int(m_records.size()), record);
        m_records << record;
    }
    for (int row = 0; row < m_records.size(); ++row) {
        if (row < m_rows)
            fill(m_records[row], row);
        m_records[row]->setVisible(row < m_rows);
    }
    // The selection moves up when the basket shrinks: with row 4 current and two rows left it
    // becomes 1, and with none left -1. From -1 it does not return by itself; the next click or
    // edit on a record sets it.
    if (m_current >= m_rows)
        m_current = m_rows - 1;
    setCurrent(m_current);
    verticalScrollBar()->setValue(scroll);
}

void TSepetGrid::setCurrent(int row)
{
    m_current = row;
    for (int i = 0; i < m_rows; ++i) {
        const QVariant current = i == row;
        // Setting a style sheet is costly, so only records whose state changes get one. A new
        // record has no "current" property, which equals neither true nor false, so it gets its
        // style the first time.
        if (m_records[i]->property("current") == current)
            continue;
        m_records[i]->setProperty("current", current);
        m_records[i]->setStyleSheet(i == row
                ? u"#kayit { background: #e8f0fa; border-bottom: 1px solid #b8c8dc; }"_s
                : u"#kayit { background: white; border-bottom: 1px solid #d0d0d0; }"_s);
    }
}

// Widgets are looked up by type and by the object names given in makeRecord(). A name changed in
// one place only makes findChild() return null, which is used here without a test.
void TSepetGrid::fill(QWidget *record, int row)
{
    const auto value = [this, row](int column, int role = Qt::DisplayRole) {
        return m_model->index(row, column).data(role);
    };
    const auto picture = [record](const QString &name, int code, const QPixmap &pixmap,
                             const QString &tip) {
        auto *image = record->findChild<QLabel *>(name);
        // The label remembers the code it shows in "kod" and takes a new pixmap only when the code
        // differs. A new label has no "kod", so even code 0 sets its picture. The tool tip is
        // refreshed regardless.
        if (image->property("kod") != code) {
            image->setProperty("kod", code);
            image->setPixmap(pixmap);
        }
        image->setToolTip(tip);
    };
    // EditRole gives the numeric code that selects the picture, the display role the text for its
    // tool tip.
    const int kisiTipi = value(TSepetModel::KISITIPI, Qt::EditRole).toInt();
    picture(u"imgKisiTipi"_s, kisiTipi, SatisResimleri::kisiTipi(kisiTipi),
        value(TSepetModel::KISITIPI).toString());
    const int misafirTipi = value(TSepetModel::MISAFIRTIPI, Qt::EditRole).toInt();
    picture(u"imgMisafirTipi"_s, misafirTipi, SatisResimleri::misafirTipi(misafirTipi),
        value(TSepetModel::MISAFIRTIPI).toString());
    record->findChild<QPushButton *>(u"ACIKLAMA"_s)
        ->setText(value(TSepetModel::ACIKLAMA).toString());
    for (const auto &[name, column] : {std::pair{u"KAMPANYAADI"_s, TSepetModel::KAMPANYAADI},
             {u"BILETTIPI"_s, TSepetModel::BILETTIPI}, {u"DOVIZ"_s, TSepetModel::DOVIZ},
             {u"TUTARNET"_s, TSepetModel::TUTARNET}, {u"TUTARKUSUR"_s, TSepetModel::TUTARKUSUR}})
        record->findChild<QLabel *>(name)->setText(value(column).toString());
    auto *miktar = record->findChild<QLineEdit *>(u"MIKTAR"_s);
    const QString adet = value(TSepetModel::MIKTAR).toString();
    // setText() moves the cursor to the end, so a box that already shows the model's quantity is
    // left alone. After a refused edit the texts differ and the old value comes back.
    if (miktar->text() != adet)
        miktar->setText(adet);
}

// Builds the widgets of one position and ties their signals to that row number for good. This
// holds because records are neither moved nor removed: record 2 always shows row 2, whatever the
// basket contains.
QWidget *TSepetGrid::makeRecord(int row)
{
    auto *record = new QFrame(m_body);
    record->setObjectName(u"kayit"_s);
    record->setProperty("row", row);
    record->setFixedHeight(rowHeight);
    record->setAttribute(Qt::WA_StyledBackground);

    auto *kisi = new QLabel(record);
    kisi->setObjectName(u"imgKisiTipi"_s);
    auto *misafir = new QLabel(record);
    misafir->setObjectName(u"imgMisafirTipi"_s);

    auto *aciklama = new QPushButton(record);
    aciklama->setObjectName(u"ACIKLAMA"_s);
    aciklama->setFlat(true);
    aciklama->setFocusPolicy(Qt::NoFocus);
    aciklama->setStyleSheet(u"text-align: left; font-size: 16px; font-weight: bold; "
                            "color: #1f4e79; border: none;"_s);
    auto *kampanya = label(record, u"KAMPANYAADI"_s, 13);
    auto *biletTipi = label(record, u"BILETTIPI"_s, 13);
    auto *doviz = label(record, u"DOVIZ"_s, 13);
    doviz->setStyleSheet(u"color: gray;"_s);
    auto *net = label(record, u"TUTARNET"_s, 30, true);
    net->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *kusur = label(record, u"TUTARKUSUR"_s, 16);
    kusur->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *miktar = new QLineEdit(record);
    miktar->setObjectName(u"MIKTAR"_s);
    miktar->setAccessibleName(u"Miktar"_s);
    miktar->setFixedSize(64, 34);
    miktar->setAlignment(Qt::AlignCenter);
    QFont miktarFont = miktar->font();
    miktarFont.setPixelSize(18);
    miktarFont.setBold(true);
    miktar->setFont(miktarFont);

    auto *eksiButton = button(record, u"btnEksi"_s, u"−"_s, u"Bir azalt"_s);
    auto *artiButton = button(record, u"btnArti"_s, u"+"_s, u"Bir artır"_s);
    auto *silButton = button(record, u"btnSil"_s, u"✕"_s, u"Sil"_s);
    silButton->setStyleSheet(u"color: #b03a2e;"_s);
    auto *sebepButton = button(record, u"btnSebep"_s, u"?"_s, u"Sebep"_s);

    auto *layout = new QGridLayout(record);
    layout->setContentsMargins(8, 6, 10, 6);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(2);
    auto *pictures = new QVBoxLayout;
    pictures->addWidget(kisi);
    pictures->addWidget(misafir);
    // The pictures take column 0 over all four grid rows. To their right come the description,
    // then campaign and ticket type with the amount beside both, and the buttons at the bottom.
    layout->addLayout(pictures, 0, 0, 4, 1);
    layout->addWidget(aciklama, 0, 1, 1, 3);
    layout->addWidget(kampanya, 1, 1);
    layout->addWidget(biletTipi, 2, 1);
    auto *amount = new QHBoxLayout;
    amount->setSpacing(1);
    amount->addStretch(1);
    amount->addWidget(doviz, 0, Qt::AlignVCenter);
    amount->addSpacing(6);
    amount->addWidget(net);
    amount->addWidget(kusur, 0, Qt::AlignTop);
    layout->addLayout(amount, 1, 2, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addStretch(1);
    buttons->addWidget(eksiButton);
    buttons->addWidget(miktar);
    buttons->addWidget(artiButton);
    buttons->addSpacing(12);
    buttons->addWidget(silButton);
    buttons->addWidget(sebepButton);
    layout->addLayout(buttons, 3, 1, 1, 3);
    layout->setColumnStretch(1, 1);

    // The handlers may rebuild the grid, which deletes this record: leave the click first.
    const auto later = [this](auto signal, int r) {
        return [this, signal, r] {
            QTimer::singleShot(0, this, [this, signal, r] {
                setCurrent(r);
                emit(this->*signal)(r);
            });
        };
    };
    connect(eksiButton, &QToolButton::clicked, this, later(&TSepetGrid::eksi, row));
    connect(artiButton, &QToolButton::clicked, this, later(&TSepetGrid::arti, row));
    connect(silButton, &QToolButton::clicked, this, later(&TSepetGrid::sil, row));
    connect(sebepButton, &QToolButton::clicked, this, later(&TSepetGrid::sebep, row));
    connect(aciklama, &QPushButton::clicked, this, later(&TSepetGrid::aciklama, row));
    connect(miktar, &QLineEdit::editingFinished, this, [this, miktar, row] {
        // editingFinished comes on Enter and again when the focus leaves, so text equal to the
        // model's is ignored. If the model shows 2 and 3 is entered, "3" goes out; once the model
        // holds 3, leaving the box sends nothing.
        const QString text = miktar->text();
        if (text == m_model->index(row, TSepetModel::MIKTAR).data().toString())
            return;
        // The text is captured by value because a rebuild before the timer fires may refill the
        // box.
        QTimer::singleShot(0, this, [this, row, text] {
            setCurrent(row);
            // The local line edit hides the signal of the same name, hence this->.
            emit this->miktar(row, text);
        });
    });
    return record;
}
