/*
 * Asks for the reason and the approving official of one basket row and stores both in the Sepet.
 * goster() remembers the row, fills the fields from it and blocks in exec(); btnDevamEtClick()
 * then hands the entries to setSebep(), whose result decides whether the dialog closes.
 */
#include "sale/ui/TFBiletBilgi.h"

#include "app/MainState.h"
#include "sale/Sepet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFBiletBilgi::TFBiletBilgi(Sepet &sepet, QWidget *parent)
    : QDialog(parent)
    , m_sepet(sepet)
    , m_sebep(new QComboBox(this))
    , m_yetkili(new QLineEdit(this))
{
    setObjectName(u"FBiletBilgi"_s);
    setWindowTitle(u"FBiletBilgi"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(true);
    m_sebep->setObjectName(u"cbSebep"_s);
    m_sebep->setEditable(false);
    m_sebep->setMinimumWidth(280);
    m_yetkili->setObjectName(u"txtYetkili"_s);
    auto *devam = new QPushButton(u"Devam Et"_s, this);
    devam->setObjectName(u"btnDevamEt"_s);
    devam->setDefault(true);
    devam->setMinimumHeight(36);

    auto *layout = new QFormLayout(this);
    layout->addRow(u"Sebep :"_s, m_sebep);
    layout->addRow(u"İzin Veren Yetkili :"_s, m_yetkili);
    layout->addRow(devam);
    connect(devam, &QPushButton::clicked, this, &TFBiletBilgi::btnDevamEtClick);
}

QStringList TFBiletBilgi::secenekler(const QString &liste)
{
    // Empty parts count as entries too: "A,,B" gives three, the middle one blank.
    return liste.split(u',');
}

void TFBiletBilgi::goster(int row)
{
    const QList<TSepetKaydi> &sepet = m_sepet.satirlar();
    if (row < 0 || row >= sepet.size())
        return;
    m_row = row;
    const TSepetKaydi &satir = sepet[row];
    m_sebep->clear();
    m_sebep->addItems(secenekler(satir.BILETTIPISECENEKLER));
    // Filling an empty combo selects its first entry. findText() gives -1 for a stored reason that
    // is not in the list, which clears that selection, so no reason appears chosen that the row
    // does not hold.
    m_sebep->setCurrentIndex(m_sebep->findText(satir.BILETTIPISECENEK));
    m_yetkili->setText(satir.BILETTIPIYETKILI);
    adjustSize();
    if (QWidget *main = parentWidget())
        move(main->geometry().center() - rect().center());
    exec();
}

void TFBiletBilgi::btnDevamEtClick()
{
    if (m_sepet.setSebep(m_row, m_sebep->currentIndex() >= 0 ? m_sebep->currentText() : QString(),
            m_yetkili->text()))
        accept();
}

// Escape and a close request arrive here as well, so they store the entries or leave the dialog
// open just as the button does.
void TFBiletBilgi::reject()
{
    // Only "Devam Et" closes the dialog: the reason is part of the sale.
    btnDevamEtClick();
}
