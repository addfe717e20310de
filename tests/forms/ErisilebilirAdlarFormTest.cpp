#include "SaleWindowFixture.h"
#include "admin/ui/TFIslemler.h"
#include "app/ui/TFDbBaglantiOlustur.h"
#include "app/ui/TFGiris.h"
#include "closing/ui/TFKasaKapama.h"
#include "finder/ui/TFKartBul.h"
#include "fiscal/ui/TFFatura.h"
#include "fiscal/ui/TFFisBas.h"
#include "fiscal/ui/TFKasaBilgi.h"
#include "partners/ui/TFYakalaCo.h"
#include "reports/ui/TFAnaliz.h"
#include "reports/ui/TFSatisListesi.h"
#include "sale/SatisEkrani.h"
#include "sale/ui/TFBiletBilgi.h"
#include "sale/ui/TFOzellestir.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// A screen reader and an automated walk-through find an input by its caption: its own
// accessible name, or the label whose buddy it is.
class ErisilebilirAdlarFormTest : public SaleWindowFixture
{
protected:
    void SetUp() override { openWindow(); }

    static bool girdi(const QWidget *w)
    {
        // The parts of a composed input (a spin box's or a combo box's editor, a calendar's
        // own controls) are named with it.
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
                || qobject_cast<const QCalendarWidget *>(p))
                return false;
        return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QCheckBox *>(w)
            || qobject_cast<const QRadioButton *>(w);
    }
    static QString caption(const QWidget *w, const QList<QLabel *> &labels)
    {
        if (!w->accessibleName().trimmed().isEmpty())
            return w->accessibleName();
        for (const QLabel *label : labels)
            if (label->buddy() == w && !label->text().trimmed().isEmpty())
                return label->text();
        // A check box or a radio button says its own text.
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            return button->text();
        return {};
    }
    // The inputs of a window without a caption, as "window/objectName (class)". The dialogs a
    // window owns are walked with it unless only its own widgets are asked for.
    static QStringList nameless(QWidget &window, bool yalnizKendisi = false)
    {
        const QList<QLabel *> labels = window.findChildren<QLabel *>();
        QStringList list;
        int inputs = 0;
        for (const QWidget *w : window.findChildren<QWidget *>()) {
            if (!girdi(w) || (yalnizKendisi && w->window() != &window))
                continue;
            ++inputs;
            if (caption(w, labels).trimmed().isEmpty())
                list << window.objectName() + u'/' + w->objectName() + u" ("_s
                        + QString::fromLatin1(w->metaObject()->className()) + u')';
        }
        EXPECT_GT(inputs, 0) << window.objectName().toStdString();
        return list;
    }
};

TEST_F(ErisilebilirAdlarFormTest, EveryInputOfTheSalePaymentFinderAndClosingWindowsHasAName)
{
    // A ticket and a card in the basket, so that the ticketing page has a panel of each.
    SatisEkrani &satis = form->satis();
    for (const auto &[grup, urun] : {std::pair {1, 4901}, std::pair {2, 4925}}) {
        satis.setUrunGrubu(grup);
        satis.urunSec(urun);
        satis.sepet.btnKisiSec(0);
    }
    click(u"btnBiletle"_s);
    QApplication::processEvents();
    ASSERT_EQ(booth.state().TSepet.size(), 2) << booth.prompt.messages.join(u'\n').toStdString();
    ASSERT_NE(form->findChild<QWidget *>(u"pnlBilet"_s), nullptr);
    ASSERT_NE(form->findChild<QWidget *>(u"deDOGUMTARIHI"_s), nullptr);

    TFKartBul *finder = form->FKartBul();
    // Its lists open, so that their filter rows have their boxes.
    finder->goster(TFKartBul::KartBulSayfasi);
    QApplication::processEvents();
    // The main window holds the sale, ticketing and payment pages; the line dialogs belong to
    // the sale, the counting dialog to the closing.
    QStringList missing = nameless(*form, true);
    for (QWidget *window : std::initializer_list<QWidget *> {
             form->FOzellestir(), form->FBiletBilgi(), finder, form->FKasaKapama()})
        missing << nameless(*window);
    finder->hide();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " inputs without a name:\n"
                                   << missing.join(u'\n').toStdString();
}

// The back office's windows and the booth's set-up dialogs, which a supervisor and the park's
// IT reach through a screen reader as well.
TEST_F(ErisilebilirAdlarFormTest, EveryInputOfTheBackOfficeWindowsHasAName)
{
    TFDbBaglantiOlustur baglanti(booth.state().config);
    QStringList missing = nameless(baglanti);
    for (QWidget *window : std::initializer_list<QWidget *> {form->FGiris(), form->FKasaBilgi(),
             form->FFatura(), form->FFisBas(), form->FSatisListesi(), form->FAnaliz(),
             form->FIslemler(), form->FYakalaCo()}) {
        ASSERT_NE(window, nullptr);
        missing << nameless(*window);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " inputs without a name:\n"
                                   << missing.join(u'\n').toStdString();
}

} // namespace
