/*
 * Ties the invoice form to FaturaBilgileri, whose alanlar() table drives the fields. For each
 * entry the constructor stores a line edit and an error mark at the same index of two lists, and
 * sira turns a field into that index. Edits go to m_bilgiler as they are typed, except while
 * m_yukleniyor marks a fill by hazirla. Saving refreshes the marks and closes the dialog only when
 * m_bilgiler accepts the details.
 */
#include "fiscal/ui/TFFatura.h"

#include "ui_TFFatura.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// Gives -1 for a field missing from the table. QList::value answers that with a null pointer, but
// operator[] must not be given it.
qsizetype sira(FaturaBilgileri::Alan alan)
{
    const auto &alanlar = FaturaBilgileri::alanlar();
    for (qsizetype i = 0; i < alanlar.size(); ++i) {
        if (alanlar[i].alan == alan)
            return i;
    }
    return -1;
}

} // namespace

TFFatura::TFFatura(MainState &state, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFFatura>())
    , m_bilgiler(state)
{
    m_ui->setupUi(this);
    const QIcon hataSimgesi = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (const FaturaBilgileri::AlanTanimi &tanim : FaturaBilgileri::alanlar()) {
        // The box is found by object name, "txt" plus the table's ad, so renaming one side breaks
        // the pair. The assertion below reports that in debug builds only.
        auto *kutu = findChild<QLineEdit *>(u"txt"_s + tanim.ad);
        Q_ASSERT(kutu);
        kutu->setMaxLength(tanim.uzunluk);
        QAction *isaret = kutu->addAction(hataSimgesi, QLineEdit::TrailingPosition);
        isaret->setToolTip(FaturaBilgileri::dogrulamaMesaji());
        // The mark is added once and afterwards just shown or hidden.
        isaret->setVisible(false);
        // Both lists must be filled in table order, since sira serves as the index into each.
        m_kutular << kutu;
        m_hataIsaretleri << isaret;
        const FaturaBilgileri::Alan alan = tanim.alan;
        connect(kutu, &QLineEdit::textChanged, this, [this, alan](const QString &metin) {
            if (!m_yukleniyor)
                m_bilgiler.setDeger(alan, metin);
        });
        connect(kutu, &QLineEdit::editingFinished, this, [this, alan] { dogrula(alan); });
    }
    // toggled also fires for the button being switched off; testing secili lets only the newly
    // chosen one write its type.
    connect(m_ui->rbKurum, &QRadioButton::toggled, this, [this](bool secili) {
        if (secili && !m_yukleniyor)
            m_bilgiler.setKisiTipi(0);
    });
    connect(m_ui->rbSahis, &QRadioButton::toggled, this, [this](bool secili) {
        if (secili && !m_yukleniyor)
            m_bilgiler.setKisiTipi(1);
    });
    connect(m_ui->rbEFatura, &QRadioButton::toggled, this, [this](bool secili) {
        if (secili && !m_yukleniyor)
            m_bilgiler.setFaturaTipi(2);
    });
    connect(m_ui->rbEArsiv, &QRadioButton::toggled, this, [this](bool secili) {
        if (secili && !m_yukleniyor)
            m_bilgiler.setFaturaTipi(3);
    });
    connect(&m_bilgiler, &FaturaBilgileri::kisiTipiDegisti, this, &TFFatura::renkleriGuncelle);
    connect(m_ui->btnKaydet, &QPushButton::clicked, this, &TFFatura::kaydet);
    connect(m_ui->btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it needs the filled lists, and its signals need the handlers connected
    // above.
    hazirla();
}

TFFatura::~TFFatura() = default;

void TFFatura::hazirla()
{
    // setText and setChecked emit the same signals as the user's input; without the flag the fill
    // would write half-loaded values back into m_bilgiler.
    m_yukleniyor = true;
    m_bilgiler.baslat();
    for (const FaturaBilgileri::AlanTanimi &tanim : FaturaBilgileri::alanlar())
        alanKutusu(tanim.alan)->setText(m_bilgiler.deger(tanim.alan));
    (m_bilgiler.kisiTipi() == 1 ? m_ui->rbSahis : m_ui->rbKurum)->setChecked(true);
    (m_bilgiler.faturaTipi() == 2 ? m_ui->rbEFatura : m_ui->rbEArsiv)->setChecked(true);
    m_yukleniyor = false;
    // Marks from an earlier showing are cleared, so the form opens without errors until a field is
    // left or saving is tried.
    for (QAction *isaret : std::as_const(m_hataIsaretleri))
        isaret->setVisible(false);
    // Called directly because the type handlers were muted during the fill and cannot be relied on
    // to trigger the colouring.
    renkleriGuncelle();
}

bool TFFatura::goster()
{
    hazirla();
    return exec() == QDialog::Accepted;
}

QLineEdit *TFFatura::alanKutusu(FaturaBilgileri::Alan alan) const
{
    return m_kutular.value(sira(alan));
}

bool TFFatura::hataIsaretli(FaturaBilgileri::Alan alan) const
{
    // isVisible on a QAction is the action's own setting, so this answers correctly even when the
    // dialog is not on the screen.
    const QAction *isaret = m_hataIsaretleri.value(sira(alan));
    return isaret && isaret->isVisible();
}

// Repaints the fields for the current person type. It can take a mark away but sets none, so
// switching the type does not flag fields the user has not reached yet.
void TFFatura::renkleriGuncelle()
{
    const QList<FaturaBilgileri::Alan> yesil = FaturaBilgileri::yesilAlanlar(m_bilgiler.kisiTipi());
    for (const FaturaBilgileri::AlanTanimi &tanim : FaturaBilgileri::alanlar()) {
        QLineEdit *kutu = alanKutusu(tanim.alan);
        QPalette palet = kutu->palette();
        palet.setColor(
            QPalette::Base, yesil.contains(tanim.alan) ? paraYesili() : QColor(Qt::white));
        kutu->setPalette(palet);
        // The required set changed with the type: a mark stays only where it still applies.
        if (hataIsaretli(tanim.alan) && !m_bilgiler.dogrula(tanim.alan))
            m_hataIsaretleri[sira(tanim.alan)]->setVisible(false);
    }
}

bool TFFatura::dogrula(FaturaBilgileri::Alan alan)
{
    // The inner dogrula returns a value when something is wrong, while this method returns true
    // when the field is in order.
    const bool hata = m_bilgiler.dogrula(alan).has_value();
    m_hataIsaretleri[sira(alan)]->setVisible(hata);
    return !hata;
}

void TFFatura::kaydet()
{
    // Runs through the whole table without stopping at the first error, so the missing fields are
    // marked together. The results are ignored here, and a refusal by m_bilgiler keeps the dialog
    // open.
    for (const FaturaBilgileri::AlanTanimi &tanim : FaturaBilgileri::alanlar())
        dogrula(tanim.alan);
    if (m_bilgiler.kaydet())
        accept();
}
