/*
 * Drives the ticket and card finder form against the demo database and checks what its two grids
 * show. A fresh form is opened on the card page for each test, and its card and ticket grids are
 * kept at hand. Tests then search by button, by a direct call or through the filter row, and read
 * the result back from the grid's model, often next to a query on the same views. Columns are
 * found by their header text, which is the field name, so the helpers do not depend on column
 * order. Several tests also save screenshots of the form or its menus.
 */
#include "finder/ui/TFKartBul.h"
#include "finder/FinderFixture.h"
#include "finder/ui/FilterGrid.h"
#include "finder/ui/FilterHeader.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TFKartBulTest : public FinderFixture
{
protected:
    // The base set-up has to run first, because the form is built from state(). Both grid pointers
    // are taken from this form and are of no use beyond it.
    void SetUp() override
    {
        FinderFixture::SetUp();
        form = std::make_unique<TFKartBul>(state());
        form->goster(TFKartBul::KartBulSayfasi);
        kartlar = form->grid(KartBul::Liste::Kart);
        biletler = form->grid(KartBul::Liste::Bilet);
    }

    // Finds a child by object name and type; it gives null when either differs, and callers use
    // the result without a check.
    template<typename T>
    T *control(const QString &name)
    {
        return form->findChild<T *>(name);
    }
    // Collects the distinct values of one column. Duplicates collapse, so equality with a
    // one-element set proves that every row carries that value, and an empty grid fails the
    // comparison instead of passing it.
    static QSet<QString> shown(FilterGrid *grid, const QString &field)
    {
        QSet<QString> values;
        const QAbstractItemModel *model = grid->model();
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == field)
                column = c;
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, column).data(Qt::EditRole).toString();
        return values;
    }
    // Writes into a column's box of the filter row as a person would.
    static void type(FilterGrid *grid, const QString &field, const QString &text)
    {
        // The assertion below returns from this helper only, so after a missing box the calling
        // test still runs on and reports its own failures too.
        QLineEdit *box = grid->filterHeader()->editor(field);
        ASSERT_NE(box, nullptr) << field.toStdString();
        box->setText(text);
        // setText() does not emit editingFinished, which QLineEdit sends on Return or on losing
        // focus, so it is emitted by hand here.
        emit box->editingFinished();
    }

    // Gives the logical index, which stays the same when a column is dragged elsewhere, or -1 when
    // no header has that text.
    static int column(const FilterGrid *grid, const QString &field)
    {
        const QAbstractItemModel *model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == field)
                return c;
        return -1;
    }
    // The filter box a person sees under the middle of a column's caption.
    static QLineEdit *boxUnder(FilterGrid *grid, const QString &field)
    {
        const FilterHeader *header = grid->filterHeader();
        const int section = column(grid, field);
        // The viewport position already includes sideways scrolling: a section at -20 that is 100
        // wide has its middle at 30. Six pixels up from the header's lower edge is taken as a
        // point within the filter boxes.
        const QPoint middle(
            header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
            header->height() - 6);
        // childAt() may return a widget nested inside the box, so the search climbs through the
        // parents until it meets a line edit. Reaching the header itself means that no box lies at
        // this point.
        for (QWidget *w = header->childAt(middle); w && w != header; w = w->parentWidget())
            if (auto *box = qobject_cast<QLineEdit *>(w))
                return box;
        return nullptr;
    }

    std::unique_ptr<TFKartBul> form;
    FilterGrid *kartlar = nullptr;
    FilterGrid *biletler = nullptr;
};

TEST_F(TFKartBulTest, HasItsEightPagesAndOpensOnTheAskedOne)
{
    EXPECT_EQ(form->windowTitle(), u"Bilet & Kart Bul"_s);
    auto *pc = control<QTabWidget>(u"pc"_s);
    const QStringList names = {u"tsKartBul"_s, u"tsBiletBul"_s, u"tsKartDetay"_s, u"tsTahsilat"_s,
        u"cxTabSheet1"_s, u"tsGiderPusulasi"_s, u"tsBiletTopluDegisiklik"_s, u"tsPromoCode"_s};
    const QStringList captions
        = {u"Kart Bul"_s, u"Bilet Bul"_s, u"Kart-Bilet Detay"_s, u"Tahsilat Detay"_s,
            u"Bilet Güncelle"_s, u"Gider Pusulası"_s, u"Bilet Toplu Değişiklik"_s, u"Kupon"_s};
    // Stops the test on a wrong count, since the loop below would otherwise use a null page.
    ASSERT_EQ(pc->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pc->widget(i)->objectName(), names[i]);
        EXPECT_EQ(pc->tabText(i), captions[i]);
    }
    // A hidden tab still counts and keeps its index, which is why there are eight tabs above and
    // the page opened below is at index 5.
    EXPECT_FALSE(pc->isTabVisible(4));
    // Level 5: collections yes, bulk change no.
    EXPECT_TRUE(control<QWidget>(u"gbTahsilatDetay"_s)->isEnabled());
    EXPECT_FALSE(pc->isTabEnabled(6));
    EXPECT_EQ(pc->currentIndex(), 0);
    form->goster(TFKartBul::GiderPusulasiSayfasi);
    EXPECT_EQ(pc->currentIndex(), 5);
}

TEST_F(TFKartBulTest, FindsADemoSaleByPnrCardNumberAndNationalId)
{
    // The oldest card sale of the demo, far below the newest 100 rows.
    QSqlQuery q = state().connections.DB.execute(
        u"SELECT PNR, CARDNO, IDNO FROM VW_TOURCARDLIST WHERE CARDNO <> '' AND IDNO <> '' "
        "ORDER BY RESID LIMIT 1"_s);
    ASSERT_TRUE(q.next());
    const QString cardNo = q.value(1).toString();
    const QString idNo = q.value(2).toString();
    const QString ticketPnr
        = scalar(u"SELECT PNR FROM VW_TOURTICKETLIST ORDER BY RESID LIMIT 1"_s).toString();

    control<QLineEdit>(u"txtBiletNo"_s)->setText(ticketPnr);
    QTest::mouseClick(control<QPushButton>(u"btnPNRBiletBul"_s), Qt::LeftButton);
    // The count proves that no ticket of the PNR is missing; the set on the next check proves that
    // no other ticket came along.
    EXPECT_EQ(biletler->model()->rowCount(),
        scalar(u"SELECT COUNT(*) FROM VW_TOURTICKETLIST WHERE PNR = ?"_s, {ticketPnr}).toInt());
    EXPECT_EQ(shown(biletler, u"PNR"_s), QSet<QString> {ticketPnr});

    control<QLineEdit>(u"txtKartNo"_s)->setText(cardNo);
    QTest::mouseClick(control<QPushButton>(u"btnPNRKartBul"_s), Qt::LeftButton);
    ASSERT_GE(kartlar->model()->rowCount(), 1);
    EXPECT_EQ(shown(kartlar, u"CARDNO"_s), QSet<QString> {cardNo});

    form->GridFilterTCKNo(idNo);
    ASSERT_GE(kartlar->model()->rowCount(), 1);
    EXPECT_EQ(shown(kartlar, u"IDNO"_s), QSet<QString> {idNo});

    // An empty box shows the newest rows again.
    control<QLineEdit>(u"txtBiletNo"_s)->clear();
    // The expected 100 needs a demo database with at least that many tickets.
    QTest::mouseClick(control<QPushButton>(u"btnPNRBiletBul"_s), Qt::LeftButton);
    EXPECT_EQ(biletler->model()->rowCount(), 100);
}

// However the grid was scrolled sideways or its columns sized, the box under a caption is that
// column's box, and what is typed there filters that column.
TEST_F(TFKartBulTest, TheFilterBoxUnderACaptionIsThatColumnsBox)
{
    form->resize(1000, 700);
    form->show();
    // Lets the pending show, resize and layout events run before positions are measured; the same
    // is needed after each step below.
    QApplication::processEvents();
    FilterHeader *header = kartlar->filterHeader();
    const auto scrollTo = [this](const QString &field) {
        kartlar->scrollTo(kartlar->model()->index(0, column(kartlar, field)));
    };
    // The steps build on each other and their order matters: the national id column narrowed to 90
    // is still 90 wide when another column is moved. An empty inSight asks for no particular
    // column.
    const struct
    {
        const char *step;
        std::function<void()> change;
        QString inSight; // a column that must be in sight afterwards
    } steps[] = {
        {"unscrolled", [] {}, u"NAME"_s},
        {"scrolled to the national id", [&] { scrollTo(u"IDNO"_s); }, u"IDNO"_s},
        {"a column before it widened",
            [&] {
                const int email = column(kartlar, u"EMAIL"_s);
                header->resizeSection(email, header->sectionSize(email) + 150);
            },
            u"EMAIL"_s},
        {"the national id narrowed and scrolled into sight",
            [&] {
                header->resizeSection(column(kartlar, u"IDNO"_s), 90);
                scrollTo(u"IDNO"_s);
            },
            u"IDNO"_s},
        {"a column moved before it",
            [&] {
                // moveSection() takes visual positions, while column() gives logical ones, hence
                // the conversion. From here on the two orders differ, so a header that mixed them
                // up would put boxes under the wrong captions.
                header->moveSection(header->visualIndex(column(kartlar, u"TYPE"_s)),
                    header->visualIndex(column(kartlar, u"IDNO"_s)));
                scrollTo(u"IDNO"_s);
            },
            u"IDNO"_s},
        {"scrolled halfway back",
            [&] {
                kartlar->horizontalScrollBar()->setValue(
                    kartlar->horizontalScrollBar()->maximum() / 2);
            },
            {}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        QApplication::processEvents();
        // Every column whose caption's middle is in sight.
        QStringList fields;
        for (int c = 0; c < kartlar->model()->columnCount(); ++c) {
            const int middle = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
            if (!header->isSectionHidden(c) && middle > 0 && middle < kartlar->viewport()->width())
                fields << kartlar->model()->headerData(c, Qt::Horizontal).toString();
        }
        // Without this floor the loop below could pass by checking nothing.
        EXPECT_GE(fields.size(), 2) << fields.join(u", "_s).toStdString();
        if (!s.inSight.isEmpty()) {
            EXPECT_TRUE(fields.contains(s.inSight)) << fields.join(u", "_s).toStdString();
        }
        for (const QString &field : std::as_const(fields)) {
            QLineEdit *box = boxUnder(kartlar, field);
            ASSERT_NE(box, nullptr) << field.toStdString();
            // Compares the widgets themselves: the one found by its place on screen must be the
            // one the header keeps for that field.
            EXPECT_EQ(box, header->editor(field))
                << field.toStdString() << " has the box of " << box->objectName().toStdString();
        }
    }
    // The last step left the grid halfway, so the national id column is brought back before its
    // box is looked up by position.
    scrollTo(u"IDNO"_s);
    QApplication::processEvents();
    saveScreenshot(*form, u"finder-filter-row-scrolled"_s);

    const QString idNo = scalar(u"SELECT IDNO FROM VW_TOURCARDLIST WHERE IDNO <> '' "
                                "ORDER BY RESID LIMIT 1"_s)
                             .toString();
    QLineEdit *box = boxUnder(kartlar, u"IDNO"_s);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClicks(box, idNo);
    // Return makes the line edit finish by itself, so this takes the real keyboard path that
    // type() shortcuts.
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_GE(kartlar->model()->rowCount(), 1);
    EXPECT_EQ(shown(kartlar, u"IDNO"_s), QSet<QString> {idNo});
}

TEST_F(TFKartBulTest, TheFilterRowFiltersColoursAndShowsWhatItFound)
{
    // A used ticket, a disabled ticket and a blacklisted holder among the newest rows.
    const qint64 newest = scalar(u"SELECT MAX(ID) FROM VW_TOURTICKETLIST"_s).toLongLong();
    state().connections.DB.execute(
        u"INSERT INTO PACKAGETOUR_RESERVATION_GUEST_PASSLOG (RESGUESTID, TURNSTILENO) VALUES (?, 7)"_s,
        {newest});
    // Takes the ticket with the highest ID below the newest one, so the passed and the disabled
    // ticket are two different rows and each look is checked on its own.
    state().connections.DB.execute(
        u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET ISDISABLED = 1 WHERE ID = "
        "(SELECT MAX(ID) FROM VW_TOURTICKETLIST WHERE ID < ?)"_s,
        {newest});
    form->goster(TFKartBul::BiletBulSayfasi);
    ASSERT_EQ(biletler->model()->rowCount(), 100);

    type(biletler, u"TURNIKE"_s, u"7"_s);
    ASSERT_GE(biletler->model()->rowCount(), 1);
    EXPECT_EQ(shown(biletler, u"TURNIKE"_s), QSet<QString> {u"7"_s});
    // The first row is enough, as the set above showed that every row has turnstile 7.
    EXPECT_EQ(
        biletler->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(
        biletler->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));

    // Empties the turnstile box first; the ticket disabled above is not the one given a pass, so
    // both conditions together could hide it.
    type(biletler, u"TURNIKE"_s, {});
    // Sets the condition directly instead of typing it: true is the value compared, "Evet" the
    // text that goes with it.
    biletler->filterHeader()->setItems({FilterCondition {
        u"ISDISABLED"_s, ColumnKind::Boolean, FilterOperator::Equal, {true}, u"Evet"_s}});
    ASSERT_GE(biletler->model()->rowCount(), 1);
    EXPECT_TRUE(biletler->model()->index(0, 0).data(Qt::FontRole).value<QFont>().strikeOut());

    // "Bağlı Biletler": the tickets of the focused ticket's PNR, with the item in the row.
    biletler->filterHeader()->clear();
    // Row 3 exists only in the unfiltered list, which is why the filter is cleared first. The row
    // must be made current and then selected before GetBiletPNR() is asked for its PNR.
    biletler->setCurrentIndex(biletler->model()->index(3, 0));
    biletler->odaklanmisSatiriSec();
    const QString pnr = form->kartBul().GetBiletPNR();
    form->PNRFiltrele(KartBul::Liste::Bilet, pnr);
    EXPECT_EQ(biletler->filterHeader()->editor(u"PNR"_s)->text(), u"PNR = "_s + pnr);
    EXPECT_EQ(shown(biletler, u"PNR"_s), QSet<QString> {pnr});
    saveScreenshot(*form, u"finder-tickets-filtered"_s);

    form->goster(TFKartBul::KartBulSayfasi);
    // Plain text matches part of a value, so "ADU" finds "ADULT", while the next box starts with
    // an operator. Both conditions apply together.
    type(kartlar, u"TYPE"_s, u"ADU"_s);
    type(kartlar, u"NAME"_s, u"<> x"_s);
    ASSERT_GE(kartlar->model()->rowCount(), 1);
    EXPECT_EQ(shown(kartlar, u"TYPE"_s), QSet<QString> {u"ADULT"_s});
    // An empty and a null QString compare equal, so this passes for either.
    EXPECT_EQ(form->kartBul().tKart2.set.eTop, QString());
    saveScreenshot(*form, u"finder-cards-filtered"_s);
}

// The lists' right-click menus: what each offers and under which keys, enabled while a row is
// focused, as the guide shows them.
TEST_F(TFKartBulTest, RowMenusOfferTheirActionsWithTheirKeys)
{
    // Items and keys pair up by position, and an empty key stands for an action without a
    // shortcut.
    const struct
    {
        const char *menu;
        KartBul::Liste liste;
        TFKartBul::Sayfa sayfa;
        QStringList items;
        QStringList keys;
        const char *shot;
    } cases[] = {
        {"pmKart", KartBul::Liste::Kart, TFKartBul::KartBulSayfasi,
         {u"Bağlı Kartlar"_s, u"Kart İşlemlerim"_s, u"Kara Liste"_s, u"Kart İade"_s},
         {u"Ctrl+K"_s, {}, u"Ctrl+L"_s, u"Ctrl+I"_s}, "finder-card-menu"},
        {"pmBilet", KartBul::Liste::Bilet, TFKartBul::BiletBulSayfasi,
         {u"Bağlı Biletler"_s, u"Bilet İşlemlerim"_s, u"Bilet İade"_s, u"Kupon Ödemesi"_s},
         {u"Ctrl+B"_s, {}, u"Ctrl+Alt+I"_s, {}}, "finder-ticket-menu"},
    };
    for (const auto &c : cases) {
        form->goster(c.sayfa);
        FilterGrid *grid = form->grid(c.liste);
        ASSERT_GT(grid->model()->rowCount(), 0) << c.menu;
        // A row has to be current and selected before the menu is read, because the actions are
        // expected to be enabled only then.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        grid->odaklanmisSatiriSec();
        auto *menu = form->findChild<QMenu *>(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr) << c.menu;
        QStringList items;
        QStringList keys;
        // The whole action list is compared in order, so an added separator would show up as an
        // empty text and fail the check.
        for (QAction *action : menu->actions()) {
            items << action->text();
            keys << action->shortcut().toString();
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        }
        EXPECT_EQ(items, c.items) << c.menu;
        EXPECT_EQ(keys, c.keys) << c.menu;
        saveScreenshot(*menu, QString::fromLatin1(c.shot));
    }
}

} // namespace
