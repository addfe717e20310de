/*
 * Works the sale window as a cashier would and reads back what a sale left in the database, the
 * simulator's journal and the PDF folder. SetUp() starts the simulator, writes the settings and
 * only then opens the window, after which the helpers find widgets by object name and send them
 * clicks and keys. Modal windows are met by a timer, so modalda() has to be armed before the step
 * that opens one. An ASSERT in a helper leaves only that helper; a caller that depends on its
 * success checks HasFatalFailure() or the resulting state.
 */
#include "SaleRoad.h"

#include "sale/ui/TUrunTile.h"
#include "sale/ui/TUrunTileControl.h"
#include "support/PdfFiles.h"
#include "support/TestDatabases.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

void SaleRoad::SetUpTestSuite()
{
    TestDatabases::run(TestDatabases::instance().parkCatalog(),
        u"UPDATE STDCONFIG SET VALUESTR = '20000' WHERE KEYSTR = 'Yazarkasa Fis Limiti'"_s);
}

void SaleRoad::SetUp()
{
    ayarlar();
    QString error;
    // Started before the settings are written, because the port stored below is asked of the
    // simulator.
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    ASSERT_TRUE(pdfKlasoru.isValid());
    booth.writeConfig(u"Sistem"_s, u"Yazdirma PDF Klasoru"_s, pdfKlasoru.path());
    booth.installTemplates();
    ASSERT_TRUE(QFileInfo::exists(booth.appFolder() + u"NeskFr3/Bilet.Fr3"_s))
        << "the shipped templates were not copied beside the program";
    booth.prepareDemoBooth();
    // The demo's register settings; only the simulator's port is this test's own.
    booth.writeConfig(u"YazarKasa"_s, u"Port"_s, QString::number(sim.port()));
    pencereyiAc();
    // A fatal failure inside pencereyiAc() returns only from there, so SetUp() has to stop itself.
    if (HasFatalFailure())
        return;
    // Cases compare the whole message list with what they expect, so none may be left over from
    // the start.
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << mesajlar().toStdString();
}

void SaleRoad::yenidenBaslat()
{
    // The window goes before the state it was built over. The modal timer is its child and goes
    // too, which sets m_modalTimer to null.
    form.reset();
    booth.restart();
    pencereyiAc();
}

void SaleRoad::pencereyiAc()
{
    // Set at each opening, since a restart brings a new state.
    booth.state().yk.setTimeout(std::chrono::milliseconds(2000));
    form = std::make_unique<TMainForm>(booth.state());
    ASSERT_FALSE(form->terminateRequested()) << mesajlar().toStdString();
    form->createWindows();
    form->resize(1366, 768);

    bool girildi = false;
    modalda([this, &girildi](QWidget *giris) {
        modaldaYaz(giris, u"txtKullanici"_s, u"seviye1@kavrupol.demo"_s);
        modaldaYaz(giris, u"txtParola"_s, u"Kavrupol-1"_s);
        saveScreenshot(*giris, u"first-sale-login"_s);
        giris->findChild<QAbstractButton *>(u"btnGiris"_s)->click();
        // A refused login keeps the window open; closing it lets the test report why.
        if (giris->isVisible())
            giris->close();
        girildi = true;
    });
    form->show();
    // Both conditions are needed: no modal window is up before the login appears either, and the
    // flag is set while the login may still be closing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return girildi && !QApplication::activeModalWidget(); }))
        << "the login window did not close: " << mesajlar().toStdString();
    QApplication::processEvents();
    // A refused login also ends the wait above, as the handler closes its window; only the user id
    // tells the two apart.
    ASSERT_GT(booth.state().FUserId, 0) << mesajlar().toStdString();
    // modalda() recorded the login window; cases expect only the windows they open themselves.
    acilanModaller.clear();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void SaleRoad::click(const QString &name)
{
    auto *button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << name.toStdString() << " is not on the screen";
    // click() does nothing on a disabled button and reports no failure, so cases can press a
    // closed button and check that nothing changed.
    button->click();
}

bool SaleRoad::visible(const QString &name)
{
    // Also false when a parent is hidden, as for a widget on a tab page that is not the current
    // one.
    return find<QWidget>(name)->isVisible();
}

void SaleRoad::urunSec(int urunId)
{
    auto *tiles = find<TUrunTileControl>(u"tcTasksState"_s);
    QWidget *tile = tiles->tile(urunId);
    ASSERT_NE(tile, nullptr) << "no tile for product " << urunId;
    QTest::mouseClick(tile, Qt::LeftButton);
}

void SaleRoad::kisi(const QString &buton, int adet)
{
    for (int i = 0; i < adet; ++i)
        click(buton);
}

void SaleRoad::yaz(const QString &alan, const QString &metin)
{
    yaz(find<QWidget>(alan), metin);
}

void SaleRoad::yaz(QWidget *alan, const QString &metin)
{
    ASSERT_NE(alan, nullptr);
    alan->setFocus(Qt::MouseFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(alan))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(alan))
        spin->selectAll();
    // The keys replace the selected text. With an empty text no key is sent, so the old value
    // stays and Return just commits it again.
    QTest::keyClicks(alan, metin);
    QTest::keyClick(alan, Qt::Key_Return);
    QApplication::processEvents();
}

void SaleRoad::tab(QWidget *alan)
{
    QTest::keyClick(alan, Qt::Key_Tab);
    QApplication::processEvents();
}

QWidget *SaleRoad::kartAlani(int n, const QString &name)
{
    QApplication::processEvents();
    const QList<QWidget *> paneller
        = find<QWidget>(u"BiletlemeSayfasi"_s)->findChildren<QWidget *>(u"pnlKart"_s);
    // n counts from 0: with two panels, 2 is already refused. The null returned then fails the
    // caller's own check in yaz(), takvimden() or cift().
    if (n >= paneller.size()) {
        ADD_FAILURE() << "no card panel " << n << " of " << paneller.size();
        return nullptr;
    }
    auto *widget = paneller[n]->findChild<QWidget *>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

void SaleRoad::kartSahibi(int n, const QString &ad, const QString &soyad, const QString &tcKimlik,
    const QDate &dogum, const QString &telefon, const QString &email)
{
    // Each field is looked up afresh, because committing the one before may have rebuilt the
    // panels and left an earlier pointer dangling.
    yaz(kartAlani(n, u"txtAD"_s), ad);
    yaz(kartAlani(n, u"txtSOYAD"_s), soyad);
    takvimden(kartAlani(n, u"deDOGUMTARIHI"_s), dogum);
    yaz(kartAlani(n, u"txtPHONE"_s), telefon);
    yaz(kartAlani(n, u"txtVATNO"_s), tcKimlik);
    yaz(kartAlani(n, u"txtEMAIL"_s), email);
}

void SaleRoad::takvimden(QWidget *alan, const QDate &tarih)
{
    auto *edit = qobject_cast<QDateEdit *>(alan);
    ASSERT_NE(edit, nullptr);
    // calendarWidget() returns null for a field without the popup.
    ASSERT_TRUE(edit->calendarPopup());
    edit->setFocus(Qt::MouseFocusReason);
    // The person opens the calendar, goes to the day and picks it.
    QCalendarWidget *takvim = edit->calendarWidget();
    takvim->setSelectedDate(tarih);
    emit takvim->activated(tarih);
    tab(edit);
}

void SaleRoad::cift(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseDClick(widget, Qt::LeftButton);
    QApplication::processEvents();
}

void SaleRoad::taksit(int sayi)
{
    auto *secim = find<QComboBox>(u"cbTaksitSayisi"_s);
    ASSERT_TRUE(secim->isEnabled()) << "the instalments are closed";
    // Searches by the item's data, not its row or text, and gives -1 when that count is not
    // offered.
    const int index = secim->findData(sayi);
    ASSERT_GE(index, 0);
    // The person opens the list and picks the item: the chooser reports it as activated.
    secim->setCurrentIndex(index);
    emit secim->activated(index);
}

void SaleRoad::fisKes()
{
    // Queued first, because the question comes up during the click. Cases that expect a refusal
    // without a question click the button directly, so no unused yes waits for a later question.
    booth.prompt.answers.enqueue(true);
    click(u"btnFisKes"_s);
    QApplication::processEvents();
}

void SaleRoad::modalda(const std::function<void(QWidget *)> &handler)
{
    // One handler waits at a time: arming again drops one that has not run yet.
    delete m_modalTimer;
    m_modalTimer = new QTimer(form.get());
    m_modalTimer->setInterval(20);
    // The handler is captured by copy, since it runs after this call has returned.
    QObject::connect(m_modalTimer, &QTimer::timeout, form.get(), [this, handler] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before the handler runs; if the handler processes events, another tick would
        // start it again on the same window.
        m_modalTimer->stop();
        // Records the class name, such as "ReportPreviewWindow".
        acilanModaller << QString::fromLatin1(modal->metaObject()->className());
        handler(modal);
    });
    m_modalTimer->start();
}

void SaleRoad::modaldaYaz(QWidget *modal, const QString &alan, const QString &metin)
{
    auto *edit = modal->findChild<QLineEdit *>(alan);
    ASSERT_NE(edit, nullptr) << alan.toStdString();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // Unlike yaz(), sends no Return, which in a dialog could press the default button.
    QTest::keyClicks(edit, metin);
}

void SaleRoad::modalPencerede(const QStringList &names)
{
    modalda([names](QWidget *modal) {
        for (const QString &name : names) {
            if (auto *action = modal->findChild<QAction *>(name)) {
                action->trigger();
            } else if (auto *button = modal->findChild<QAbstractButton *>(name)) {
                button->click();
            } else {
                ADD_FAILURE() << "no " << name.toStdString() << " on the modal window";
                // Closed so that the code waiting on the modal window can go on and the case ends
                // with the failure.
                modal->close();
                return;
            }
        }
    });
}

QVariant SaleRoad::deger(const QString &sql, const QVariantList &parameters)
{
    QSqlQuery q = booth.state().connections.DB.execute(sql, parameters);
    // The first column of the first row. Without a row the value is invalid, which sayi() turns
    // into 0, the same as a stored 0.
    return q.next() ? q.value(0) : QVariant();
}

int SaleRoad::sayi(const QString &sql, const QVariantList &parameters)
{
    return deger(sql, parameters).toInt();
}

QList<QJsonObject> SaleRoad::kapaliFisler() const
{
    QList<QJsonObject> fisler;
    // Keeps journal order and leaves out receipts that were started but not closed.
    for (const QJsonObject &entry : sim.journal()) {
        if (entry.value(u"tur"_s).toString() == u"Fis"_s
            && entry.value(u"durum"_s).toString() == u"Kapandi"_s)
            fisler << entry;
    }
    return fisler;
}

QString SaleRoad::page()
{
    return find<QTabWidget>(u"pc"_s)->currentWidget()->objectName();
}

bool SaleRoad::enabled(const QString &name)
{
    return find<QWidget>(name)->isEnabled();
}

QStringList SaleRoad::pdfler() const
{
    QStringList yollar;
    const QDir klasor(pdfKlasoru.path());
    for (const QString &name : klasor.entryList({u"*.pdf"_s}, QDir::Files, QDir::Name))
        yollar << klasor.filePath(name);
    return yollar;
}

QStringList SaleRoad::pdfSayfalari(const QString &pdf)
{
    // Three pages give three form feeds and so four pieces, the last one empty. Blank pages in
    // between stay, so index i remains page i + 1.
    QStringList sayfalar = PdfFiles::text(pdf).split(u'\f');
    // pdftotext ends the last page with a form feed as well.
    if (!sayfalar.isEmpty() && sayfalar.last().trimmed().isEmpty())
        sayfalar.removeLast();
    return sayfalar;
}

int SaleRoad::pdfSayfaSayisi(const QString &pdf)
{
    static const QRegularExpression pages(
        u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption);
    // Without a "Pages:" line the capture is empty and the count is 0.
    return pages.match(PdfFiles::info(pdf)).captured(1).toInt();
}

void SaleRoad::resim(const QString &name)
{
    // Lets pending repaints finish, so the picture shows the current state.
    QApplication::processEvents();
    saveScreenshot(*form, name);
}
