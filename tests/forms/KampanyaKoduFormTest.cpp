/*
 * Drives the campaign code box, the partner chooser and the line dialog inside an open sale
 * window. A check is started by a focus-out event, by the box's action or by choosing the guest's
 * origin, and its outcome is read from the combo boxes, the spin boxes and the prompt's messages.
 * Messages pile up over a whole test, so an expected list or count covers all earlier steps too.
 */
#include "SaleWindowFixture.h"
#include "app/ui/TMainForm.h"
#include "sale/SatisEkrani.h"
#include "sale/ui/TFOzellestir.h"
#include "sale/ui/TSepetGrid.h"
#include "sale/ui/TUrunTile.h"
#include "sale/ui/TUrunTileControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString bulunamadi = u"Kampanya kodu bulunamadı!"_s;

class KampanyaKoduFormTest : public SaleWindowFixture
{
protected:
    void SetUp() override { openWindow(); }

    QLineEdit *kodKutusu() { return find<QLineEdit>(u"txtKampanya"_s); }
    // The cashier types a code and the focus leaves the box for the given reason.
    void kodYazVeAyril(const QString &kod, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        kodKutusu()->setText(kod);
        // Sending the event by hand allows a chosen reason and does not depend on real window
        // focus. sendEvent delivers before it returns, so the event can live on the stack and
        // callers can check the result at once.
        QFocusEvent ayrilma(QEvent::FocusOut, reason);
        QApplication::sendEvent(kodKutusu(), &ayrilma);
    }
    QStringList messages() const { return booth.prompt.messages; }
};

TEST_F(KampanyaKoduFormTest, TheCodeBoxHasItsHintButtonAndPartnerChooser)
{
    EXPECT_EQ(kodKutusu()->placeholderText(), u"Kampanya Kodu"_s);
    auto *buton = find<QAction>(u"txtKampanyaButton"_s);
    ASSERT_NE(buton, nullptr);
    EXPECT_TRUE(kodKutusu()->actions().contains(buton));
    auto *servis = find<QComboBox>(u"cbWebServis"_s);
    // The loop below reads exactly three entries, so a different count stops the test here.
    ASSERT_EQ(servis->count(), 3);
    const struct
    {
        QString caption;
        int value;
    } items[] = {{u"Turk Telekom"_s, 75}, {u"Yakala Co"_s, 31}, {u"Servis Seçiniz"_s, -1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(servis->itemText(i), items[i].caption);
        EXPECT_EQ(servis->itemData(i).toInt(), items[i].value);
    }
    // Index 2 is the entry with value -1, meaning no partner chosen. The other tests expect the
    // chooser to return to it.
    EXPECT_EQ(servis->currentIndex(), 2);
    EXPECT_TRUE(servis->isVisibleTo(form.get()));

    form->resize(1024, 772);
    // A resize alone can leave the layout pending, and the screenshot needs the final geometry.
    form->layout()->activate();
    kodYazVeAyril(u"AILE4"_s);
    saveScreenshot(*find<QGroupBox>(u"gbNesk"_s), u"campaign-code-panel"_s);
}

TEST_F(KampanyaKoduFormTest, LeavingTheBoxChecksOnceAndShowsWhatTheCheckSet)
{
    // Switching to another window or opening a popup also takes the focus away. Neither may run
    // the check, so the group size box stays hidden even though the code is already in the edit.
    kodYazVeAyril(u"AILE4"_s, Qt::ActiveWindowFocusReason);
    kodYazVeAyril(u"AILE4"_s, Qt::PopupFocusReason);
    EXPECT_FALSE(find<QWidget>(u"seKampanyaMaxKisi"_s)->isVisibleTo(form.get()));

    kodYazVeAyril(u"AILE4"_s);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(find<QComboBox>(u"cbKampanya"_s)->currentText(), u"Aile Paketi"_s);
    EXPECT_TRUE(find<QWidget>(u"seKampanyaMaxKisi"_s)->isVisibleTo(form.get()));
    // AILE4 sets a group of three to four people.
    EXPECT_EQ(find<QSpinBox>(u"seKampanyaMaxKisi"_s)->value(), 4);
    EXPECT_EQ(find<QSpinBox>(u"seKampanyaMinKisi"_s)->value(), 3);

    // An unknown code after a good one must also undo the good one: the box is emptied and the
    // campaign list goes back to index 0 and is disabled.
    kodYazVeAyril(u"YOK-BOYLE"_s);
    EXPECT_EQ(messages(), QStringList {bulunamadi});
    EXPECT_TRUE(kodKutusu()->text().isEmpty());
    EXPECT_EQ(find<QComboBox>(u"cbKampanya"_s)->currentIndex(), 0);
    EXPECT_FALSE(find<QComboBox>(u"cbKampanya"_s)->isEnabled());
}

TEST_F(KampanyaKoduFormTest, TheButtonChecksAndAPartnersRefusalResetsTheChooser)
{
    kodKutusu()->setText(u"AILE4"_s);
    find<QAction>(u"txtKampanyaButton"_s)->trigger();
    EXPECT_EQ(find<QComboBox>(u"cbKampanya"_s)->currentText(), u"Aile Paketi"_s);

    auto *servis = find<QComboBox>(u"cbWebServis"_s);
    servis->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to have the choice reach the sale state.
    emit servis->activated(1);
    EXPECT_EQ(booth.state().secim.cbWebServis, 1);
    kodKutusu()->setText(u"3100005"_s);
    find<QAction>(u"txtKampanyaButton"_s)->trigger();
    // Whatever the partner said (the booth has no deal-site settings here), it refused once.
    EXPECT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    EXPECT_EQ(servis->currentIndex(), 2);
    // The campaign stays as the earlier check left it.
    EXPECT_EQ(find<QComboBox>(u"cbKampanya"_s)->currentText(), u"Aile Paketi"_s);

    // The chooser is moved off index 2 first, since otherwise its return there would prove
    // nothing.
    servis->setCurrentIndex(0);
    emit servis->activated(0);
    // The answer has to be queued before the click, so that it is ready when clearing asks for
    // confirmation.
    booth.prompt.answers << true;
    click(u"btnTemizle"_s);
    EXPECT_EQ(servis->currentIndex(), 2);
    EXPECT_TRUE(kodKutusu()->text().isEmpty());
    EXPECT_EQ(find<QComboBox>(u"cbKampanya"_s)->currentIndex(), 0);
    EXPECT_FALSE(find<QWidget>(u"seKampanyaMaxKisi"_s)->isVisibleTo(form.get()));
}

TEST_F(KampanyaKoduFormTest, ChoosingTheOriginRunsTheCheckThatWaitedForIt)
{
    // With -1 no origin is chosen. The check then stops with a message and leaves the campaign
    // list at index 0.
    form->satis().setMisafir(-1);
    kodYazVeAyril(u"AILE4"_s);
    EXPECT_EQ(messages(), QStringList {u"Lütfen misafiniz yerli mi yabancı mı seçin."_s});
    EXPECT_EQ(find<QComboBox>(u"cbKampanya"_s)->currentIndex(), 0);
    // The code is not typed again: this click alone must pick up the waiting one. The message
    // count staying at 1 shows that the second check raised no complaint.
    click(u"btnYabanci"_s);
    EXPECT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    EXPECT_EQ(find<QComboBox>(u"cbKampanya"_s)->currentText(), u"Aile Paketi"_s);
    EXPECT_TRUE(find<QPushButton>(u"btnYabanci"_s)->isChecked());
}

TEST_F(KampanyaKoduFormTest, ADescriptionClickOpensTheLineDialog)
{
    // At this level the dialog shows its gbOzellestir group. The cashier test below sets no level
    // and expects the group hidden.
    booth.state().FAdminLevel = 5;
    auto *tiles = find<TUrunTileControl>(u"tcTasksState"_s);
    QTest::mouseClick(tiles->tile(4901), Qt::LeftButton);
    click(u"btnYetiskin"_s);
    click(u"btnCocuk"_s);
    QApplication::processEvents();
    ASSERT_EQ(booth.state().TSepet.size(), 2);

    // The grid opens the dialog once the click has returned; this runs inside it.
    find<TSepetGrid>(u"cGrdSatis"_s)->record(1)->findChild<QPushButton *>(u"ACIKLAMA"_s)->click();
    // Should the dialog not be up yet when this runs, it must not block the test for ever.
    QTimer::singleShot(10000, form->FOzellestir(), &QDialog::reject);
    // Starts false and is set only inside the timer's lambda, so the check at the end fails both
    // when the dialog was hidden and when the lambda did not run.
    bool goruldu = false;
    QTimer::singleShot(0, form.get(), [&] {
        TFOzellestir *dialog = form->FOzellestir();
        goruldu = dialog->isVisible();
        EXPECT_EQ(dialog->windowTitle(), u"Kart Özelleştir"_s);
        EXPECT_TRUE(dialog->findChild<QGroupBox *>(u"gbOzellestir"_s)->isVisibleTo(dialog));
        auto *kupon = dialog->findChild<QLineEdit *>(u"tePromoCode"_s);
        EXPECT_EQ(kupon->placeholderText(), u"Kupon Kodu"_s);
        auto *gelir = dialog->findChild<QComboBox *>(u"txtGelirlestirme"_s);
        EXPECT_EQ(gelir->count(), 4);
        EXPECT_EQ(gelir->currentText(), u"Satış Satışta, Gelir Girişte veya Bitiş Tarihinde"_s);
        EXPECT_EQ(dialog->findChild<QCheckBox *>(u"cbSepetinTamaminaUygula"_s)->text(),
            u"Sepetin Tamamına Uygula"_s);
        EXPECT_EQ(dialog->findChild<QPushButton *>(u"btnIptal"_s)->text(), u"İptal"_s);
        dialog->findChild<QLineEdit *>(u"txtUrunAdi"_s)->setText(u"Aile Günü"_s);
        kupon->setText(u"YAZ-KUPONU-2026-UZUN"_s);
        saveScreenshot(*dialog, u"line-dialog"_s);
        auto *tamam = dialog->findChild<QPushButton *>(u"btnTamam"_s);
        EXPECT_EQ(tamam->text(), u"Tamam"_s);
        tamam->click();
    });
    // This call opens the dialog, and the lambda's click on Tamam closes it again, so the checks
    // below see the finished state.
    QApplication::processEvents();
    EXPECT_TRUE(goruldu);
    EXPECT_FALSE(form->FOzellestir()->isVisible());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    for (const TSepetKaydi &satir : std::as_const(booth.state().TSepet)) {
        // The coupon set in the dialog has 20 characters, and the first 15 arrive in the basket.
        // The dialog was opened from record 1, yet both lines must carry the coupon and the new
        // name.
        EXPECT_EQ(satir.PROMOCODE, u"YAZ-KUPONU-2026"_s);
        EXPECT_EQ(satir.GORUNEN_URUNADI, u"Aile Günü"_s);
    }
}

TEST_F(KampanyaKoduFormTest, TheLineDialogOfACashierShowsOnlyTheCoupon)
{
    auto *tiles = find<TUrunTileControl>(u"tcTasksState"_s);
    QTest::mouseClick(tiles->tile(4901), Qt::LeftButton);
    click(u"btnYetiskin"_s);
    TFOzellestir *dialog = form->FOzellestir();
    ASSERT_TRUE(dialog->doldur(0));
    EXPECT_FALSE(dialog->findChild<QGroupBox *>(u"gbOzellestir"_s)->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->findChild<QLineEdit *>(u"tePromoCode"_s)->isVisibleTo(dialog));
    // A coupon of a live sale keeps the dialog open and the basket as it was.
    dialog->findChild<QLineEdit *>(u"tePromoCode"_s)->setText(u"KUPON100"_s);
    dialog->findChild<QPushButton *>(u"btnTamam"_s)->click();
    EXPECT_EQ(messages(), QStringList {u"KUPON100 Kupon daha Önce Kullanılmış."_s});
    EXPECT_TRUE(booth.state().TSepet[0].PROMOCODE.isEmpty());
    // Rejected is also the result of a dialog that was not closed yet, so this shows that the
    // click on Tamam did not accept it.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    saveScreenshot(*dialog, u"line-dialog-cashier"_s);
}

} // namespace
