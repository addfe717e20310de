/*
 * Drives a booth's main window through basket, payment and document buttons, and checks what a
 * receipt or an invoice does to the sale. A test fills and pays the basket by clicks, queues the
 * answers to the coming questions, clicks a document button and then compares the widgets, the
 * booth's state and the simulator's journal. Answers have to be queued before the click that asks,
 * because the click returns only after its questions are answered. The tests share helpers and a
 * simulator member, and some run several cases on one window, so those cases must clear the sale
 * and the recorded prompts between them.
 */
#include "../fiscal/SimulatorProcess.h"

#include "SaleWindowFixture.h"
#include "app/LoginFlow.h"
#include "app/StartUp.h"
#include "app/ui/TMainForm.h"
#include "fiscal/FaturaBilgileri.h"
#include "fiscal/FisKurallari.h"
#include "fiscal/SatisBelgesi.h"
#include "fiscal/ui/TFFatura.h"
#include "fiscal/ui/TFFisBas.h"
#include "partners/ui/TFYakalaCo.h"
#include "sale/SatisEkrani.h"
#include "sale/SatisKilidi.h"
#include "sale/ui/TUrunTile.h"
#include "sale/ui/TUrunTileControl.h"
#include "support/BoothFixture.h"
#include "support/LedgerBalance.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The main window of booth 12 on the park database of this binary, its register at a
// simulator process that knows cashier 1.
class BelgeEylemleriFormTest : public SaleWindowFixture
{
protected:
    void SetUp() override
    {
        // The simulator has to run before the window is opened on it. A fatal failure in SetUp
        // makes GoogleTest skip the test body, so no test goes on without its register.
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        openWindow(&sim);
    }

    // Searches by the common base class, so push buttons, tool buttons and the clickable lblTotal
    // can all be asked for in the same way.
    QAbstractButton *button(const QString &name) { return find<QAbstractButton>(name); }
    // Not hidden by the window; the page it is on may be in the background.
    bool shown(const QString &name) { return !find<QWidget>(name)->isHidden(); }
    void cevaplar(std::initializer_list<bool> answers)
    {
        // Replaces the queue instead of adding to it, so an answer left over from an earlier step
        // cannot reach a later question. Answers are used in the order given: {true, false}
        // accepts the first question and declines the second.
        booth.prompt.answers.clear();
        for (bool answer : answers)
            booth.prompt.answers.enqueue(answer);
    }
    QString page() { return find<QTabWidget>(u"pc"_s)->currentWidget()->objectName(); }

    // The modal invoice dialog, whenever it is up: a private person's details, then "Kaydet".
    void faturaDoldur(QTimer &driver)
    {
        // The dialog is modal, so the click that opens it does not return until it is closed; the
        // form has to be filled from a timer that fires inside the dialog's own event loop. While
        // no dialog is up, a tick does nothing, so the timer may be started well before the click.
        // Having the form as context ends the connection with the form.
        QObject::connect(&driver, &QTimer::timeout, form.get(), [this] {
            TFFatura *dialog = form->FFatura();
            if (!dialog->isVisible())
                return;
            dialog->findChild<QRadioButton *>(u"rbSahis"_s)->click();
            dialog->alanKutusu(FaturaBilgileri::Alan::ADI)->setText(u"Ayşe"_s);
            dialog->alanKutusu(FaturaBilgileri::Alan::TCKIMLIK)->setText(u"12345678901"_s);
            dialog->findChild<QPushButton *>(u"btnKaydet"_s)->click();
        });
        driver.start(20);
    }
    // Two adults of the day ticket (PLU 1, 450 each), then the payment page with the whole
    // total paid in lira cash.
    void sepetiDoldurVeOde()
    {
        // An ASSERT in this helper leaves only the helper, not the test that called it. A caller
        // that must not go on with a half-filled sale has to ask HasFatalFailure() afterwards.
        QTest::mouseClick(find<TUrunTileControl>(u"tcTasksState"_s)->tile(4901), Qt::LeftButton);
        click(u"btnYetiskin"_s);
        click(u"btnYetiskin"_s);
        click(u"btnBiletle"_s);
        click(u"btnOdemeAl"_s);
        ASSERT_EQ(page(), u"shtOdeme"_s);
        click(u"txtCurrNakitKalan"_s);
        ASSERT_EQ(find<QLineEdit>(u"txtParaUstu"_s)->text(), u"0,00 "_s);
        ASSERT_TRUE(booth.prompt.messages.isEmpty())
            << booth.prompt.messages.join(u'\n').toStdString();
    }

    // Closed receipts in the simulator's journal: their PLU and amount lines.
    QList<QList<QPair<int, double>>> fisler() const
    {
        // Entries of another kind, and receipts begun but never closed, are left out, so a refused
        // attempt does not count as printed. Receipts and their lines keep the journal's order,
        // which lets a test compare them by position.
        QList<QList<QPair<int, double>>> list;
        for (const QJsonObject &entry : sim.journal()) {
            if (entry.value(u"tur"_s).toString() != u"Fis"_s
                || entry.value(u"durum"_s).toString() != u"Kapandi"_s)
                continue;
            QList<QPair<int, double>> satirlar;
            for (const QJsonValue &satir : entry.value(u"satirlar"_s).toArray()) {
                const QJsonObject o = satir.toObject();
                satirlar << qMakePair(o.value(u"plu"_s).toInt(), o.value(u"tutar"_s).toDouble());
            }
            list << satirlar;
        }
        return list;
    }

    // GoogleTest builds a new fixture object for each test, so receipts are counted from none in
    // each test, but they add up over the cases inside one test.
    SimulatorProcess sim;
};

TEST_F(BelgeEylemleriFormTest, DocumentControlsFollowTheBasket)
{
    // The columns are the case's name, whether the basket is filled and paid, whether the booth
    // works without receipts, and the caption expected on the receipt button.
    const struct
    {
        const char *durum;
        bool dolu;
        bool fissiz;
        QString fisKesCaption;
    } cases[] = {{"empty basket", false, false, u"Fiş Kes"_s},
        {"filled basket", true, false, u"Fiş Kes"_s},
        {"filled basket, booth without receipts", true, true, u"Tamamla"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.durum);
        // Confirms in advance that the basket may be cleared, so what the previous case left in it
        // does not decide the next one.
        booth.prompt.answers << true;
        click(u"btnTemizle"_s);
        // Set before the sale is filled or started, and read back only from the controls
        // afterwards. Among the expectations below it changes just the caption of the receipt
        // button and its action; what is shown follows the basket alone.
        booth.state().NoFiscalReceipt = c.fissiz;
        if (c.dolu)
            sepetiDoldurVeOde();
        else
            form->satisBaslat();

        EXPECT_EQ(button(u"btnFisKes"_s)->text(), c.fisKesCaption);
        EXPECT_EQ(find<QAction>(u"AFisKes"_s)->text(), c.fisKesCaption);
        EXPECT_EQ(button(u"btnFaturaKes"_s)->text(), u"Fatura Kes"_s);
        EXPECT_EQ(find<QAction>(u"AFaturaKes"_s)->text(), u"Fatura Kes"_s);
        EXPECT_EQ(button(u"btnBiletOlustur"_s)->text(), u"Biletleri Oluştur"_s);
        EXPECT_EQ(button(u"btnYazdir"_s)->text(), u"Yazdır"_s);
        EXPECT_EQ(button(u"btnYeni"_s)->text(), u"Yeni Satış >|"_s);
        for (const QString &name : {u"btnFisKes"_s, u"btnFaturaKes"_s, u"btnBiletOlustur"_s,
                 u"btnYazdir"_s, u"btnYeni"_s, u"btnBilet"_s})
            EXPECT_EQ(button(name)->parentWidget()->objectName(), u"OdemeSayfasi"_s)
                << name.toStdString();

        // Nothing to document without a total; "Biletleri Oluştur" stores such a sale.
        EXPECT_EQ(shown(u"btnFisKes"_s), c.dolu);
        // The action is checked as well as the button, since the two are separate objects and one
        // could stay on offer while the other is hidden.
        EXPECT_EQ(find<QAction>(u"AFisKes"_s)->isVisible(), c.dolu);
        EXPECT_EQ(shown(u"btnFaturaKes"_s), c.dolu);
        EXPECT_EQ(shown(u"btnBiletOlustur"_s), !c.dolu);
        // Hidden and disabled are kept apart: with an empty basket the receipt button is not
        // shown, yet it still counts as enabled. Disabling is the sign of a stored sale, which the
        // later tests check.
        EXPECT_TRUE(button(u"btnFisKes"_s)->isEnabled());
        EXPECT_TRUE(button(u"btnFaturaKes"_s)->isEnabled());
        EXPECT_TRUE(button(u"btnBilet"_s)->isEnabled());
        EXPECT_TRUE(button(u"btnSatis"_s)->isEnabled());
        EXPECT_FALSE(button(u"btnYazdir"_s)->isEnabled());
        EXPECT_FALSE(button(u"btnYeni"_s)->isEnabled());
        // No agency: the open-account amount stays closed.
        EXPECT_FALSE(find<QDoubleSpinBox>(u"txtDiger"_s)->isEnabled());
        if (c.dolu) {
            // Lets pending layout and paint events run first, so the picture shows the page in its
            // final state.
            QApplication::processEvents();
            saveScreenshot(
                *form, c.fissiz ? u"payment-documents-noreceipt"_s : u"payment-documents"_s);
        }
    }
}

TEST_F(BelgeEylemleriFormTest, AnAgencyWithAnOpenAccountAmountOffersOnlyBiletleriOlustur)
{
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // The test emits it by hand, so that whatever the window does on such a choice takes place.
    auto *acente = find<QComboBox>(u"cbAcente"_s);
    acente->setCurrentIndex(acente->findText(u"GEZGIN TURIZM"_s));
    emit acente->activated(acente->currentIndex());
    sepetiDoldurVeOde();
    EXPECT_TRUE(find<QDoubleSpinBox>(u"txtDiger"_s)->isEnabled());
    // The helper has already paid the whole total in cash. After these two clicks the open-account
    // amount must equal the full total again, so none of that cash may still be counted.
    click(u"cxButton5"_s);
    click(u"txtDigerKalan"_s);
    EXPECT_EQ(find<QDoubleSpinBox>(u"txtDiger"_s)->value(), booth.state().FSepetToplam);
    // Without this the comparison above would also hold for an empty sale, as 0 equals 0.
    EXPECT_GT(booth.state().FSepetToplam, 0);
    EXPECT_FALSE(shown(u"btnFisKes"_s));
    EXPECT_FALSE(shown(u"btnFaturaKes"_s));
    EXPECT_TRUE(shown(u"btnBiletOlustur"_s));
    EXPECT_TRUE(button(u"btnBiletOlustur"_s)->isEnabled());
    QApplication::processEvents();
    saveScreenshot(*form, u"payment-open-account"_s);
}

// Without a completion step no action may act as if the sale was stored: no receipt, no
// document flags, the sale stays open. The window hands one in; this takes it away again.
TEST_F(BelgeEylemleriFormTest, WithoutTheCompletionStepBothActionsRefuse)
{
    // Makes sure the window did install a step. If it had not, the refusals below would say
    // nothing about taking it away.
    ASSERT_TRUE(form->belge()->CompleteSale);
    form->belge()->CompleteSale = nullptr;
    const struct
    {
        // The receipt action asks its question before it finds that the step is gone, while the
        // invoice action asks none and goes through its dialog instead.
        const char *eylem;
        QString button;
        QStringList questions;
    } cases[] = {{"Fiş Kes", u"btnFisKes"_s, {u"Fiş kesilecek emin misiniz ?"_s}},
        {"Fatura Kes", u"btnFaturaKes"_s, {}}};
    // Runs through both cases; only the invoice case opens the dialog, so the ticks during the
    // receipt case pass without effect.
    QTimer driver;
    faturaDoldur(driver);
    sepetiDoldurVeOde();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.eylem);
        // Both records are emptied for each case, because the checks compare whole lists: one
        // message too many fails just like a missing one.
        booth.prompt.messages.clear();
        booth.prompt.questions.clear();
        cevaplar({true});
        click(c.button);
        EXPECT_EQ(booth.prompt.questions, c.questions);
        EXPECT_EQ(booth.prompt.messages, QStringList {SatisBelgesi::tamamlamaYokMesaji()});
        const MainState &s = booth.state();
        EXPECT_FALSE(s.FRezOlusturudu);
        EXPECT_FALSE(s.FFisKesildi);
        EXPECT_FALSE(s.FFaturaKesildi);
        // The buttons must look as they did before the click, so that the cashier can still change
        // the sale or try again.
        EXPECT_TRUE(button(u"btnFisKes"_s)->isEnabled());
        EXPECT_TRUE(button(u"btnFaturaKes"_s)->isEnabled());
        EXPECT_TRUE(button(u"btnSatis"_s)->isEnabled());
        EXPECT_FALSE(button(u"btnYazdir"_s)->isEnabled());
        EXPECT_FALSE(button(u"btnYeni"_s)->isEnabled());
    }
    driver.stop();
    // Two checks, because the journal helper counts closed receipts only. A receipt that was begun
    // and then dropped would show up just as a FisBaslat operation.
    EXPECT_TRUE(fisler().isEmpty());
    EXPECT_FALSE(sim.operations().contains(u"FisBaslat"_s))
        << sim.operations().join(u' ').toStdString();

    // The saved invoice details went with the sale's clearing.
    ASSERT_TRUE(booth.state().TFatura);
    // The details entered in the dialog survive the refusal; it is clearing the basket that drops
    // them.
    EXPECT_EQ(booth.state().TFatura->ADI, u"Ayşe"_s);
    cevaplar({true});
    click(u"btnTemizle"_s);
    EXPECT_FALSE(booth.state().TFatura);
}

TEST_F(BelgeEylemleriFormTest, FisKesPrintsTheBasketAndClosesTheSale)
{
    // The window's own completion, counted on its way to the park database.
    int tamamlamalar = 0;
    // The original step is copied before it is replaced; a wrapper that called the member itself
    // would call itself without end. The wrapper holds references to this copy and to the counter,
    // which are locals, so it may run only while the test body does.
    const std::function<bool(bool)> tamamla = form->belge()->CompleteSale;
    form->belge()->CompleteSale = [&](bool fisBekler) {
        ++tamamlamalar;
        return tamamla(fisBekler);
    };
    sepetiDoldurVeOde();
    cevaplar({true});
    click(u"btnFisKes"_s);

    EXPECT_EQ(booth.prompt.questions, QStringList {u"Fiş kesilecek emin misiniz ?"_s});
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    // One click on the receipt button must complete the sale exactly once; a second call would
    // store it twice.
    EXPECT_EQ(tamamlamalar, 1);
    EXPECT_TRUE(booth.state().FRezOlusturudu);
    EXPECT_GT(booth.state().LastOperationId, 0);
    // The local name hides the helper of the same name, hence the explicit this-> here and at the
    // end of the test.
    const QList<QList<QPair<int, double>>> fisler = this->fisler();
    ASSERT_EQ(fisler.size(), 1) << sim.operations().join(u' ').toStdString();
    // The basket's one row, 2 × 450, as the park splits it into register departments.
    ASSERT_EQ(booth.state().TSepet.size(), 1);
    // The expected lines come from FisKurallari, so matching them does not yet show that the split
    // keeps the whole price. The sum is therefore checked separately against 2 × 450 = 900.
    QList<QPair<int, double>> beklenen;
    double toplam = 0;
    for (const FisSatiri &satir :
        FisKurallari::sepetSatiri(booth.state().TSepet[0], booth.state().FNeskNo)) {
        beklenen << qMakePair(satir.PLU, satir.tutar);
        toplam += satir.tutar;
    }
    // PLU, amount and order of the lines must all agree.
    EXPECT_EQ(fisler[0], beklenen);
    EXPECT_DOUBLE_EQ(toplam, 900);
    EXPECT_TRUE(booth.state().FFisKesildi);

    // A closed sale turns the page around: printing and the next sale open up, while the ways back
    // into the basket and to a second document are shut, the action included.
    EXPECT_TRUE(button(u"btnYazdir"_s)->isEnabled());
    EXPECT_TRUE(button(u"btnYeni"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnSatis"_s)->isEnabled());
    EXPECT_FALSE(button(u"lblTotal"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnBilet"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnFisKes"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnFaturaKes"_s)->isEnabled());
    EXPECT_FALSE(find<QAction>(u"AFisKes"_s)->isEnabled());
    QApplication::processEvents();
    saveScreenshot(*form, u"payment-after-receipt"_s);

    // "Yeni Satış >|" clears the sale and opens it again (the tickets are not printed: it asks).
    cevaplar({true});
    click(u"btnYeni"_s);
    EXPECT_EQ(page(), u"shtSatis"_s);
    EXPECT_TRUE(booth.state().TSepet.isEmpty());
    EXPECT_FALSE(booth.state().FFisKesildi);
    EXPECT_TRUE(button(u"btnSatis"_s)->isEnabled());
    EXPECT_TRUE(button(u"lblTotal"_s)->isEnabled());
    EXPECT_TRUE(button(u"btnBilet"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnYeni"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnYazdir"_s)->isEnabled());
    // Opening the next sale must not send anything more to the receipt journal; it still holds the
    // one from before.
    EXPECT_EQ(this->fisler().size(), 1);
}

// A new sale the cashier declines (tickets not printed yet) keeps the closed sale as it is.
TEST_F(BelgeEylemleriFormTest, ADeclinedNewSaleKeepsTheSaleClosed)
{
    sepetiDoldurVeOde();
    // The first answer lets the receipt print, the second declines the question that the new sale
    // asks.
    cevaplar({true, false});
    click(u"btnFisKes"_s);
    ASSERT_TRUE(booth.state().FFisKesildi);
    click(u"btnYeni"_s);
    // The list also holds the receipt question, so only its last entry belongs to the new sale.
    EXPECT_EQ(booth.prompt.questions.last(), u"Devam etmek istiyor musunuz ?"_s);
    EXPECT_EQ(page(), u"shtOdeme"_s);
    EXPECT_FALSE(booth.state().TSepet.isEmpty());
    EXPECT_FALSE(button(u"btnSatis"_s)->isEnabled());
    EXPECT_TRUE(button(u"btnYeni"_s)->isEnabled());
}

TEST_F(BelgeEylemleriFormTest, FaturaKesKeepsTheDetailsAndClosesTheSaleWithoutAReceipt)
{
    // No answer is queued here, since the invoice path is steered by its dialog. The timer has to
    // tick before the button is clicked, because that click blocks until the dialog closes.
    QTimer driver;
    faturaDoldur(driver);
    sepetiDoldurVeOde();
    click(u"btnFaturaKes"_s);
    driver.stop();

    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_TRUE(booth.state().FFaturaKesildi);
    ASSERT_TRUE(booth.state().TFatura);
    EXPECT_EQ(booth.state().TFatura->TCKIMLIK, u"12345678901"_s);
    // An invoice closes the sale as firmly as a receipt does, but the register must not have
    // closed a receipt for it.
    EXPECT_TRUE(fisler().isEmpty());
    EXPECT_TRUE(button(u"btnYazdir"_s)->isEnabled());
    EXPECT_TRUE(button(u"btnYeni"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnSatis"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnFisKes"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnFaturaKes"_s)->isEnabled());
    EXPECT_TRUE(booth.state().FRezOlusturudu);

    // The new sale has to drop the invoice details along with the flag, or the next guest's sale
    // would start with someone else's.
    cevaplar({true});
    click(u"btnYeni"_s);
    EXPECT_FALSE(booth.state().FFaturaKesildi);
    EXPECT_FALSE(booth.state().TFatura);
    EXPECT_TRUE(button(u"btnSatis"_s)->isEnabled());
}

// The instalment chooser is marked as soon as a card amount is there, not only when "Fiş Kes"
// refuses the payment; choosing one, or taking the card amount away, removes the mark.
TEST_F(BelgeEylemleriFormTest, ACardAmountWithoutItsInstalmentIsMarkedAtOnce)
{
    sepetiDoldurVeOde();
    auto *kart = find<QDoubleSpinBox>(u"txtKKarti"_s);
    auto *taksit = find<QComboBox>(u"cbTaksitSayisi"_s);
    QWidget *isaret = find<QWidget>(u"lblTaksitEksik"_s);
    // Types key by key instead of setting the value, because the mark has to appear while the
    // editor still holds text that has not been committed. The focus comes first, as it would for
    // a cashier, and the old amount is cleared so that the digits do not join it.
    const auto kartYaz = [&](const QString &tutar) {
        kart->setFocus();
        kart->clear();
        QTest::keyClicks(kart, tutar);
    };
    EXPECT_FALSE(shown(u"lblTaksitEksik"_s));

    click(u"cxButton5"_s);
    kartYaz(u"40"_s);
    // Checked twice on purpose: before Return the amount is only typed text, after Return it has
    // reached the booth's state as 40.
    EXPECT_TRUE(shown(u"lblTaksitEksik"_s)) << "while the amount is typed";
    QTest::keyClick(kart, Qt::Key_Return);
    EXPECT_TRUE(shown(u"lblTaksitEksik"_s)) << "once it is committed";
    EXPECT_EQ(booth.state().odeme.txtKKarti, 40);
    // The label was looked up as a plain QWidget, so its text is read through the property system
    // without naming its class.
    EXPECT_EQ(isaret->property("text").toString(), u"Lütfen Taksit Sayısını Giriniz!"_s);
    // The chooser itself carries the mark too, in its style and in the description for screen
    // readers; both have to go again once an instalment is chosen.
    EXPECT_FALSE(taksit->styleSheet().isEmpty());
    EXPECT_EQ(taksit->accessibleDescription(), u"Lütfen Taksit Sayısını Giriniz!"_s);
    EXPECT_TRUE(find<QWidget>(u"gbTaksit"_s)->isEnabled());
    QApplication::processEvents();
    saveScreenshot(*form, u"payment-instalment-missing"_s);

    // The payment check still refuses it.
    click(u"txtCurrNakitKalan"_s);
    booth.prompt.messages.clear();
    cevaplar({true});
    click(u"btnFisKes"_s);
    EXPECT_EQ(booth.prompt.messages, QStringList {u"Lütfen Taksit Sayısını Giriniz!"_s});
    EXPECT_FALSE(booth.state().FRezOlusturudu);

    // Finds the entry by its stored data 0, not by its position or caption, and announces the
    // choice by hand as a user's click would.
    taksit->setCurrentIndex(taksit->findData(0));
    emit taksit->activated(taksit->currentIndex());
    EXPECT_FALSE(shown(u"lblTaksitEksik"_s));
    EXPECT_TRUE(taksit->styleSheet().isEmpty());
    EXPECT_TRUE(taksit->accessibleDescription().isEmpty());

    // No card amount, nothing to choose.
    kartYaz(u"0"_s);
    QTest::keyClick(kart, Qt::Key_Return);
    EXPECT_FALSE(shown(u"lblTaksitEksik"_s));
    EXPECT_FALSE(find<QWidget>(u"gbTaksit"_s)->isEnabled());
}

// A receipt the register refuses says why; "< Satış" leads straight back to the stored sale,
// which stays closed for changes; the retry says it printed. Whatever failed, the sale is
// stored once, rung up on one receipt, and its money adds up.
TEST_F(BelgeEylemleriFormTest, ARefusedReceiptSaysWhyAndItsRetrySaysItPrinted)
{
    // Each case makes the register fail at a different point: at the connection, at a sale line,
    // and at the payment after the lines were accepted. The last column is compared as a beginning
    // only, since the connection error goes on with a text of its own.
    const struct
    {
        const char *ariza;
        QString mode;
        QJsonObject arguments;
        QString nedenBasi; // the register's reason, on the message's second line
    } cases[] = {
        {"the register cannot be reached", u"refuse"_s, {}, u"Bağlantı Kurulamadı. Hata: "_s},
        {"a sale line refused", u"deny"_s, {{u"op"_s, u"SatisYap"_s}},
            u"Yazarkasa SatisYap işlemini reddetti (arıza modu)."_s},
        {"the payment refused", u"deny"_s, {{u"op"_s, u"Odeme"_s}},
            u"Yazarkasa Odeme işlemini reddetti (arıza modu)."_s},
    };
    // Lives outside the loop because the simulator's journal keeps the receipts of earlier cases:
    // 1, 2 and then 3 are expected.
    int fisSayisi = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ariza);
        sepetiDoldurVeOde();
        // A failed ASSERT inside the helper does not end this test, so it is asked for here before
        // the fault is set.
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(shown(u"btnSatis2"_s)) << "nothing stored yet";
        // Set only when the sale is filled and paid, so the fault meets the receipt and nothing
        // before it.
        sim.setFault(c.mode, c.arguments);
        cevaplar({true});
        click(u"btnFisKes"_s);
        ASSERT_EQ(booth.prompt.messages.size(), 1);
        const QStringList satirlar = booth.prompt.messages[0].split(u'\n');
        ASSERT_EQ(satirlar.size(), 2) << booth.prompt.messages[0].toStdString();
        EXPECT_EQ(satirlar[0], u"Fiş yazdırılamadı!!"_s);
        EXPECT_TRUE(satirlar[1].startsWith(c.nedenBasi)) << satirlar[1].toStdString();
        // Remembered to show that the retry prints for the operation already stored and does not
        // store a new one. At this point the sale is stored while its receipt is still missing.
        const qint64 op = booth.state().LastOperationId;
        ASSERT_TRUE(booth.state().FRezOlusturudu);
        EXPECT_FALSE(booth.state().FFisKesildi);
        if (c.mode == u"refuse"_s) {
            QApplication::processEvents();
            saveScreenshot(*form, u"payment-receipt-refused"_s);
        }

        // Straight back to the sale page, where nothing of the stored sale changes.
        ASSERT_TRUE(shown(u"btnSatis2"_s));
        EXPECT_EQ(button(u"btnSatis2"_s)->text(), u"< Satış"_s);
        ASSERT_TRUE(button(u"btnSatis2"_s)->isEnabled());
        click(u"btnSatis2"_s);
        EXPECT_EQ(page(), u"shtSatis"_s);
        booth.prompt.messages.clear();
        // On an open sale this click would add a third adult. Here it must bring the lock's
        // message and leave the one row at a quantity of 2.
        click(u"btnYetiskin"_s);
        EXPECT_EQ(booth.prompt.messages, QStringList {SatisKilidi::mesaj()});
        EXPECT_EQ(booth.state().TSepet.size(), 1);
        EXPECT_EQ(booth.state().TSepet[0].MIKTAR, 2);

        click(u"btnBiletle"_s);
        click(u"btnOdemeAl"_s);
        ASSERT_EQ(page(), u"shtOdeme"_s);
        sim.setFault(u"none"_s);
        booth.prompt.messages.clear();
        cevaplar({true});
        click(u"btnFisKes"_s);
        EXPECT_EQ(booth.prompt.messages, QStringList {SatisBelgesi::yazdirildiMesaji()});
        EXPECT_TRUE(booth.state().FFisKesildi);
        EXPECT_EQ(booth.state().LastOperationId, op);
        EXPECT_FALSE(shown(u"btnSatis2"_s));
        // Only the retry adds to the count. An attempt that was refused halfway must not be left
        // behind as a closed receipt.
        EXPECT_EQ(fisler().size(), ++fisSayisi);
        // Counts the reservations under the remembered operation: 2 would mean that the retry had
        // stored the sale again.
        QSqlQuery rezervasyonlar = booth.state().connections.DB.execute(
            u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION WHERE OPERATIONID = ?"_s, {op});
        ASSERT_TRUE(rezervasyonlar.next());
        EXPECT_EQ(rezervasyonlar.value(0).toInt(), 1);
        EXPECT_TRUE(LedgerBalance::holds(booth.state().connections.DB, op));

        cevaplar({true});
        click(u"btnYeni"_s);
        ASSERT_EQ(page(), u"shtSatis"_s);
        // The helper that starts the next case requires an empty message list, so the retry's
        // success message has to go first.
        booth.prompt.messages.clear();
        booth.prompt.questions.clear();
    }
}

TEST_F(BelgeEylemleriFormTest, WindowsAreCreatedInTheirFixedOrder)
{
    // QObject keeps children in the order in which they were added, so the list shows the order of
    // creation. The filter leaves out child widgets inside the form and windows whose class name
    // does not start with TF.
    QStringList order;
    for (QObject *child : form->children()) {
        const QString name = QString::fromLatin1(child->metaObject()->className());
        if (child->isWidgetType() && static_cast<QWidget *>(child)->isWindow()
            && name.startsWith(u"TF"_s))
            order << name;
    }
    // Compares the whole list, so a new window has to be entered here at its place, and a moved or
    // missing one fails.
    EXPECT_EQ(order,
        (QStringList {u"TFFatura"_s, u"TFGiris"_s, u"TFKartBul"_s, u"TFOzellestir"_s,
            u"TFBiletBilgi"_s, u"TFKasaBilgi"_s, u"TFFisBas"_s, u"TFRaporSec2"_s,
            u"TFDbBaglantiOlustur"_s, u"TFAnaliz"_s, u"TFKasaKapama"_s, u"TFSatisListesi"_s,
            u"TFIslemler"_s, u"TFYakalaCo"_s, u"TFKiosk"_s}));
    ASSERT_NE(form->FYakalaCo(), nullptr);
    EXPECT_EQ(form->FYakalaCo()->windowTitle(), u"FYakalaCo"_s);
    ASSERT_NE(form->FFisBas(), nullptr);
    // The window exists from the start but must stay out of sight until it is needed.
    EXPECT_FALSE(form->FFisBas()->isVisible());
}

} // namespace
