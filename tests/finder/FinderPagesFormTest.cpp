/*
 * Works through the finder window as a user would, setting fields and clicking buttons, and then
 * checks both the widgets and the stored rows. SetUp prepares the state and builds a new TFKartBul
 * for each test. Where a test needs a sale, OrnekSatis writes it, the test finds it by its number,
 * and the page's own buttons or menu lead on from there. Dialogs go through the scripted prompt in
 * booth: files and answers are queued before the click that asks for them, and an empty message
 * list after saving means that nothing was reported.
 */
#include "finder/FinderFixture.h"
#include "finder/OrnekSatis.h"
#include "finder/ui/GiderPusulasiPaneli.h"
#include "finder/ui/KartDetayPaneli.h"
#include "finder/ui/KuponPaneli.h"
#include "finder/ui/TFKartBul.h"
#include "finder/ui/TahsilatPaneli.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The finder's detail, collection, expense-slip and coupon pages, driven by their controls.
class FinderPagesFormTest : public FinderFixture
{
protected:
    void SetUp() override
    {
        FinderFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with form
        // still null.
        ASSERT_TRUE(photos.isValid());
        state().PhotoFolder = photos.path();
        state().FNeskID = 12;
        // Built last, so that the photo folder and booth id are already in the state when the form
        // receives it.
        form = std::make_unique<TFKartBul>(state());
        form->resize(1180, 640);
    }
    template<typename T>
    T *control(const QString &name)
    {
        // findChild also accepts a base class of the widget, which is why the grids further down
        // can be asked for as QTableView.
        T *c = form->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Comparing this with the TFKartBul page constants relies on the tabs standing in the order of
    // those constants.
    int page() { return control<QTabWidget>(u"pc"_s)->currentIndex(); }

    // Declared before form because members are destroyed in reverse order: the form goes first,
    // and the folder is removed after it.
    QTemporaryDir photos;
    std::unique_ptr<TFKartBul> form;
};

// "Kart Detay" on the card found by its number, a photo through "Fotoğraf Çek" (no camera:
// an image file), "Kaydet": the guest and photo are stored and the card page comes back.
TEST_F(FinderPagesFormTest, DetailPageLoadsAndSavesACardHolderWithAPhoto)
{
    const OrnekSatis s = OrnekSatis::yaz(state().connections.DB, {100}, 0, 100);
    form->goster(TFKartBul::KartBulSayfasi);
    // The sample sale's card number is K followed by its PNR, which leads to exactly one card.
    control<QLineEdit>(u"txtKartNo"_s)->setText(u"K"_s + s.satirlar.first().pnr);
    control<QPushButton>(u"btnPNRKartBul"_s)->click();
    ASSERT_EQ(form->kartBul().tKart2.set.recordCount(), 1);
    control<QPushButton>(u"btnKartDetay"_s)->click();
    ASSERT_EQ(page(), TFKartBul::KartDetaySayfasi)
        << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(control<QLineEdit>(u"dbAdi"_s)->text(), u"Ayşe"_s);
    EXPECT_EQ(control<QLineEdit>(u"dbVatNo"_s)->text(), u"12345678901"_s);
    EXPECT_TRUE(control<QPushButton>(u"btnKaydet"_s)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(u"btnAdultChild"_s)->isEnabled());

    // A portrait drawn for the picture.
    QImage portrait(240, 300, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the background is filled before anything is drawn
    // on it.
    portrait.fill(QColor(0xd6, 0xe6, 0xf5));
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&portrait);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x4e, 0x79));
        p.drawEllipse(QPointF(120, 110), 55, 65);
        p.drawRoundedRect(QRectF(40, 190, 160, 140), 60, 60);
    }
    const QString file = photos.filePath(u"portre.png"_s);
    ASSERT_TRUE(portrait.save(file));
    booth.prompt.files << file;
    control<QPushButton>(u"btnFotografCek"_s)->click();
    ASSERT_FALSE(control<QLabel>(u"dbResim"_s)->pixmap().isNull());
    control<QLineEdit>(u"dbSoyadi"_s)->setText(u"Yıldırım"_s);
    saveScreenshot(*form, u"finder-detail-photo"_s);

    control<QPushButton>(u"btnKaydet"_s)->click();
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(page(), TFKartBul::KartBulSayfasi);
    EXPECT_EQ(scalar(u"SELECT SURNAME FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s,
                  {s.satirlar.first().guestId})
                  .toString(),
        u"Yıldırım"_s);
    // The photo is stored under the guest's uid as a .jpg, although the chosen file is a PNG.
    // Since portre.png lies in the same folder, the check has to name the new file.
    EXPECT_TRUE(QFile::exists(photos.filePath(s.satirlar.first().guestUid + u".jpg"_s)));
}

// "Adult Child Değiştir" switches once per opening of the detail page: a second click would
// switch the type back.
TEST_F(FinderPagesFormTest, TheAdultChildSwitchIsDisabledAfterUse)
{
    const OrnekSatis s = OrnekSatis::yaz(state().connections.DB, {100}, 0, 100);
    const qint64 guest = s.satirlar.first().guestId;
    // Queries the database on each call, so the comparisons below see what was stored and not what
    // the page shows.
    const auto type = [&] {
        return scalar(u"SELECT TYPE FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {guest})
            .toString();
    };
    const QString before = type();
    form->goster(TFKartBul::KartBulSayfasi);
    control<QLineEdit>(u"txtKartNo"_s)->setText(u"K"_s + s.satirlar.first().pnr);
    control<QPushButton>(u"btnPNRKartBul"_s)->click();
    control<QPushButton>(u"btnKartDetay"_s)->click();
    ASSERT_EQ(page(), TFKartBul::KartDetaySayfasi);
    auto *degistir = control<QPushButton>(u"btnAdultChild"_s);
    ASSERT_TRUE(degistir->isEnabled());
    degistir->click();
    const QString after = type();
    EXPECT_NE(after, before);
    EXPECT_FALSE(degistir->isEnabled());
    // click() does nothing on a disabled button, so the type has to stay as the first click left
    // it.
    degistir->click();
    EXPECT_EQ(type(), after);

    // Opened again, the page offers the switch again.
    control<QPushButton>(u"btnKartDetay"_s)->click();
    ASSERT_EQ(page(), TFKartBul::KartDetaySayfasi);
    // The pointer fetched before is used again, so reopening the page has to enable the existing
    // button.
    EXPECT_TRUE(degistir->isEnabled());
}

TEST_F(FinderPagesFormTest, CollectionPageCorrectsASale)
{
    const OrnekSatis s = OrnekSatis::yaz(state().connections.DB, {70, 30}, 0, 100);
    form->goster(TFKartBul::TahsilatSayfasi);
    EXPECT_TRUE(control<QGroupBox>(u"gbTahsilatDetay"_s)->isEnabled());
    // The sale has two rows, 70 and 30, and is searched by the PNR of the second. The total of 100
    // shows that one row is enough to bring up the whole sale.
    control<QLineEdit>(u"beTahsilatPNR"_s)->setText(s.satirlar.at(1).pnr);
    control<QPushButton>(u"btnTahsilatBul"_s)->click();
    ASSERT_TRUE(control<QPushButton>(u"btnTahsGuncelle"_s)->isEnabled());
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(u"ceToplam"_s)->value(), 100);
    control<QDoubleSpinBox>(u"txtKKarti"_s)->setValue(60);
    control<QDoubleSpinBox>(u"txtNakit"_s)->setValue(40);
    // The sale's total stays; the entered amounts show in the first "Toplam".
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(u"ceToplam"_s)->value(), 100);
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(u"dbTahsToplam"_s)->value(), 100);
    control<QComboBox>(u"cbTaksitSayisi"_s)->setCurrentText(u"3"_s);
    saveScreenshot(*form, u"finder-collection"_s);
    control<QPushButton>(u"btnTahsGuncelle"_s)->click();
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    // Saving also resets the page: the button is off and the PNR box empty, so the next correction
    // starts with a new search.
    EXPECT_FALSE(control<QPushButton>(u"btnTahsGuncelle"_s)->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(u"beTahsilatPNR"_s)->text().isEmpty());
    // The payment is read from the operation's row, not from the row whose PNR was searched.
    EXPECT_DOUBLE_EQ(
        scalar(u"SELECT PAYMENTCARD FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {s.operationId()})
            .toDouble(),
        60);

    // Level 2 does not get the group.
    state().FAdminLevel = 2;
    // The form stays the same, so goster has to apply the changed level each time it opens the
    // page.
    form->goster(TFKartBul::TahsilatSayfasi);
    EXPECT_FALSE(control<QGroupBox>(u"gbTahsilatDetay"_s)->isEnabled());
}

TEST_F(FinderPagesFormTest, ExpenseSlipPageEntersASlip)
{
    // Slips left by user 4 from earlier runs would be listed as well and break the row count of 1.
    state().connections.DB.execute(u"DELETE FROM PORTAL_EXPENSERECEIPT WHERE CREATORID = 4"_s);
    form->goster(TFKartBul::GiderPusulasiSayfasi);
    EXPECT_EQ(control<QGroupBox>(u"gbGiderPusulasi"_s)->title(),
        u"Gider Pusulası Kayıtları (Zeynep Demir)"_s);
    control<QPushButton>(u"btnGPYeni"_s)->click();
    EXPECT_FALSE(control<QPushButton>(u"btnGPYeni"_s)->isEnabled());
    control<QLineEdit>(u"txtGPAdi"_s)->setText(u"Şükrü"_s);
    control<QLineEdit>(u"txtGPSoyadi"_s)->setText(u"Çağlar"_s);
    control<QLineEdit>(u"txtGPAciklama"_s)->setText(u"Kostüm kirası"_s);
    control<QDoubleSpinBox>(u"ceGPTutar"_s)->setValue(1000);
    // Deduction and payment follow the amount as soon as it is entered, before saving: 1000 gives
    // 200 and 800.
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(u"ceGPKesinti"_s)->value(), 200);
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(u"ceGPOdeme"_s)->value(), 800);
    control<QPushButton>(u"btnGPKaydet"_s)->click();
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_TRUE(control<QPushButton>(u"btnGPYeni"_s)->isEnabled());
    const QAbstractItemModel *grid = form->findChild<QTableView *>(u"grdGiderPusulasi"_s)->model();
    EXPECT_EQ(grid->rowCount(), 1);
    // The slip's user and booth, under their captions.
    const int columns = grid->columnCount();
    // The two columns are addressed from the end, so fewer than two would give a negative index.
    ASSERT_GE(columns, 2);
    EXPECT_EQ(grid->headerData(columns - 2, Qt::Horizontal).toString(), u"EkleyenID"_s);
    EXPECT_EQ(grid->headerData(columns - 1, Qt::Horizontal).toString(), u"Nesk ID"_s);
    EXPECT_EQ(grid->index(0, columns - 2).data().toString(), u"4"_s);
    EXPECT_EQ(grid->index(0, columns - 1).data().toString(), u"12"_s);
    // This second slip is left unsaved and just fills the entry fields for the screenshot.
    control<QPushButton>(u"btnGPYeni"_s)->click();
    control<QDoubleSpinBox>(u"ceGPTutar"_s)->setValue(250);
    saveScreenshot(*form, u"finder-expense-slip"_s);
}

TEST_F(FinderPagesFormTest, CouponPageFromTheTicketMenu)
{
    // A ticket sale with a coupon: product 4901 is a ticket.
    const OrnekSatis s
        = OrnekSatis::yaz(state().connections.DB, {50, 50}, 100, 0, 0, 12, 1, 142, u"KUPON10"_s);
    // Matching on OPERATIONID changes both rows of the sale. It has to happen before the search,
    // which looks for tickets.
    state().connections.DB.execute(
        u"UPDATE PACKAGETOUR_RESERVATION SET PACKAGETOURID = 4901 WHERE OPERATIONID = ?"_s,
        {s.operationId()});
    form->goster(TFKartBul::BiletBulSayfasi);
    control<QLineEdit>(u"txtBiletNo"_s)->setText(s.satirlar.at(1).pnr);
    control<QPushButton>(u"btnPNRBiletBul"_s)->click();
    ASSERT_EQ(form->kartBul().tBilet2.set.recordCount(), 1);
    // Triggers the menu action directly, so no popup menu has to be opened. The page then lists
    // both tickets of the sale, although one was found.
    form->findChild<QAction *>(u"miKuponOdemesi"_s)->trigger();
    ASSERT_EQ(page(), TFKartBul::KuponSayfasi) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(control<QLineEdit>(u"txtKKuponKodu"_s)->text(), u"KUPON10"_s);
    EXPECT_EQ(form->findChild<QTableView *>(u"grdKuponBiletler"_s)->model()->rowCount(), 2);
    control<QDoubleSpinBox>(u"ceKomisyon"_s)->setValue(15);
    control<QLineEdit>(u"txtKAdiSoyadi"_s)->setText(u"İsmail Güneş"_s);
    control<QLineEdit>(u"txtKPlaka"_s)->setText(u"34 ABC 123"_s);
    saveScreenshot(*form, u"finder-coupon"_s);
    // Saving asks a question; true is the queued yes.
    booth.prompt.answers << true;
    control<QPushButton>(u"btnKuponKaydet"_s)->click();
    EXPECT_EQ(page(), TFKartBul::BiletBulSayfasi);
    // The payer, user 4, is checked on the ticket that was searched, the second row of the sale.
    EXPECT_EQ(scalar(u"SELECT COMPAY_USERID FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
                  {s.satirlar.at(1).id})
                  .toInt(),
        4);
}

} // namespace
