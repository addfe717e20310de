/*
 * Checks the sales list at two levels: the list object with its date range, column filter and
 * Excel export, and the window that puts date fields, a grid and a filter box on top of it.
 * Expected row counts come from separate SQL on the sales view or from counting the unfiltered
 * rows, never from the filtered result itself. Tests set the two dates first and then run
 * Filitrele(), which fills the set that the filter and the export work on. Most use the busiest
 * day of the demo park, so that there are rows to look at.
 */
#include "ReportsFixture.h"

#include "data/NeskError.h"
#include "finder/FilterCriteria.h"
#include "finder/ui/FilterHeader.h"
#include "reports/SatisListesi.h"
#include "reports/ui/TFSatisListesi.h"

#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class SatisListesiTest : public ReportsFixture
{
protected:
    // The administration channel's sold guests of a day, as the view counts them.
    int soldOn(const QDate &day)
    {
        // The cast drops the time of day, so a sale at any hour counts for its date.
        return scalar(u"SELECT COUNT(*) FROM VW_TOUR_TICKETS_SALESINCOME WHERE PORTALID = 282 "
                      u"AND SALECHANNELID = 4 AND CAST(SALEDATE AS DATE) = ?"_s,
            {day})
            .toInt();
    }
    // The busiest day of the administration channel.
    QDate busyDay()
    {
        return scalar(u"SELECT CAST(SALEDATE AS DATE) FROM VW_TOUR_TICKETS_SALESINCOME "
                      u"WHERE PORTALID = 282 AND SALECHANNELID = 4 GROUP BY CAST(SALEDATE AS DATE) "
                      u"ORDER BY COUNT(*) DESC LIMIT 1"_s)
            .toDate();
    }
};

// Both ends of the range are included: equal dates give that whole day, and moving the second date
// one day on gives the sum of the two days.
TEST_F(SatisListesiTest, TheSameTwoDatesListThatOneDay)
{
    const QDate day = busyDay();
    ASSERT_TRUE(day.isValid()) << "the demo park has no sales of the administration channel";
    ASSERT_GT(soldOn(day), 0);
    SatisListesi liste(state());
    liste.ilkTarih = liste.sonTarih = day;
    liste.Filitrele();
    EXPECT_EQ(liste.set.recordCount(), soldOn(day));
    QStringList names;
    for (const FieldDef &f : liste.set.fields())
        names << f.name;
    // The order matters as much as the names, since tests here read cells by position: 2 is
    // SATISTARIHI, 4 is PNR, 6 is BIRIMFIYAT.
    EXPECT_EQ(names,
        (QStringList {u"SATICI"_s, u"GRUBU"_s, u"SATISTARIHI"_s, u"GECERLITARIHI"_s, u"PNR"_s,
            u"SERINUMARASI"_s, u"BIRIMFIYAT"_s, u"DURUMU"_s, u"GIRISTARIHI"_s, u"GIRISSAATI"_s,
            u"GORUNENAD"_s, u"GORUNENFIYAT"_s, u"GELIRTIPI"_s}));
    for (int row = 0; row < liste.set.recordCount(); ++row)
        EXPECT_EQ(liste.set.valueAt(row, 2).toDate(), day);

    // Two days hold both.
    liste.sonTarih = day.addDays(1);
    liste.Filitrele();
    EXPECT_EQ(liste.set.recordCount(), soldOn(day) + soldOn(day.addDays(1)));
}

// The first date is put one day after the second. The range has to be refused before the set is
// touched, so the earlier rows are still there after the exception.
TEST_F(SatisListesiTest, AFirstDateAfterTheSecondIsRefusedAndTheRowsStay)
{
    SatisListesi liste(state());
    liste.ilkTarih = liste.sonTarih = busyDay();
    liste.Filitrele();
    const int rows = liste.set.recordCount();
    liste.ilkTarih = liste.sonTarih.addDays(1);
    EXPECT_THROW(liste.Filitrele(), NeskError);
    EXPECT_EQ(liste.set.recordCount(), rows);
}

TEST_F(SatisListesiTest, TheFilterRowNarrowsTheListInTheDatabase)
{
    SatisListesi liste(state());
    // A month's range rather than one day, to have both active and other tickets in the list.
    liste.ilkTarih = busyDay().addDays(-30);
    liste.sonTarih = busyDay();
    liste.Filitrele();
    const int all = liste.set.recordCount();
    int active = 0;
    for (int row = 0; row < all; ++row)
        active += liste.set.valueAt(row, liste.set.fieldIndex(u"DURUMU"_s)) == u"Aktif"_s;
    // With no active rows, or nothing but active rows, a filter that did the wrong thing could
    // still give the expected count; these two checks rule that out.
    ASSERT_GT(active, 0);
    ASSERT_LT(active, all);
    FilterList criteria;
    criteria.add(FilterCondition {
        u"DURUMU"_s, ColumnKind::Text, FilterOperator::Equal, {u"Aktif"_s}, u"DURUMU = Aktif"_s});
    // Filitrele() is not called again: setting the criteria refreshes the set by itself, and empty
    // criteria bring all rows back.
    liste.izgaraSuzgeci(criteria);
    EXPECT_EQ(liste.set.recordCount(), active);
    liste.izgaraSuzgeci({});
    EXPECT_EQ(liste.set.recordCount(), all);
}

TEST_F(SatisListesiTest, TheExportHoldsEveryRowWithItsCellKinds)
{
    SatisListesi liste(state());
    liste.ilkTarih = liste.sonTarih = busyDay();
    liste.Filitrele();
    ASSERT_GT(liste.set.recordCount(), 0);
    const QString path = scratch.filePath(u"satislar.xlsx"_s);
    // The queued path is the answer the next file prompt gets, so it must be in place before
    // ExcelAktar() asks.
    booth.prompt.files.enqueue(path);
    ASSERT_TRUE(liste.ExcelAktar());
    const QJsonObject book = readXlsx(path);
    EXPECT_EQ(book[u"freeze"_s].toString(), u"A2"_s);
    // Numbers of the sheet's own XML are written with a decimal point whatever the locale.
    EXPECT_NEAR(book[u"widthA"_s].toDouble(), 24.71, 0.01);
    EXPECT_NEAR(book[u"leftMargin"_s].toDouble(), 0.7, 1e-9);
    const QJsonArray rows = book[u"rows"_s].toArray();
    // One row more than the set, for the header; sheet row 1 is therefore set row 0 in the
    // comparisons below.
    ASSERT_EQ(rows.size(), liste.set.recordCount() + 1);
    const QJsonArray header = rows.at(0).toArray();
    EXPECT_EQ(header.at(0).toObject()[u"v"_s].toString(), u"SATICI"_s);
    EXPECT_EQ(header.at(6).toObject()[u"v"_s].toString(), u"BIRIMFIYAT"_s);
    const QJsonArray first = rows.at(1).toArray();
    const auto cell = [&first](int column) { return first.at(column).toObject(); };
    EXPECT_EQ(cell(2)[u"t"_s].toString(), u"datetime"_s); // SatisTarihi
    EXPECT_EQ(cell(2)[u"f"_s].toString(), u"dd.mm.yyyy"_s);
    // openpyxl hands a date cell back as a datetime at midnight, hence the zeros, which
    // QDate::toString copies through as plain text.
    EXPECT_EQ(cell(2)[u"v"_s].toString(), busyDay().toString(u"yyyy-MM-dd 00:00:00"_s));
    EXPECT_EQ(cell(4)[u"t"_s].toString(), u"str"_s); // PNR
    EXPECT_EQ(cell(4)[u"v"_s].toString(), liste.set.valueAt(0, 4).toString());
    EXPECT_EQ(cell(5)[u"t"_s].toString(), u"int"_s); // SeriNumarasi
    // openpyxl reads a whole price such as 50 as int and 49.9 as float, so both types are right
    // for this column.
    EXPECT_TRUE(cell(6)[u"t"_s].toString() == u"float"_s || cell(6)[u"t"_s].toString() == u"int"_s);
    EXPECT_EQ(cell(6)[u"f"_s].toString(), u"#,##0.00"_s); // BirimFiyat
    EXPECT_DOUBLE_EQ(cell(6)[u"v"_s].toString().toDouble(), liste.set.valueAt(0, 6).toDouble());

    // Cancelled: nothing written.
    booth.prompt.files.enqueue(std::nullopt);
    EXPECT_FALSE(liste.ExcelAktar());
}

// The export tells its progress from the first row to the last, and a stop at any point, the
// last included, leaves no file behind.
TEST_F(SatisListesiTest, AnExportReportsItsRowsAndAStopLeavesNoFile)
{
    SatisListesi liste(state());
    liste.ilkTarih = liste.sonTarih = busyDay();
    liste.Filitrele();
    const int toplam = liste.set.recordCount();
    ASSERT_GT(toplam, 0);
    const QString path = scratch.filePath(u"ilerleme.xlsx"_s);

    QList<std::pair<int, int>> bildirilen;
    // The callback gets the rows written so far and the total; returning true lets the export go
    // on.
    ASSERT_TRUE(liste.xlsxYaz(path, [&](int yazilan, int hepsi) {
        bildirilen << std::pair(yazilan, hepsi);
        return true;
    }));
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_GE(bildirilen.size(), 2);
    EXPECT_EQ(bildirilen.first(), std::pair(0, toplam));
    EXPECT_EQ(bildirilen.last(), std::pair(toplam, toplam));
    // Each report must be ahead of the one before, by no more than ilerlemeAdimi rows, so progress
    // neither repeats nor jumps.
    for (qsizetype i = 1; i < bildirilen.size(); ++i) {
        EXPECT_GT(bildirilen[i].first, bildirilen[i - 1].first);
        EXPECT_LE(bildirilen[i].first - bildirilen[i - 1].first, SatisListesi::ilerlemeAdimi);
    }

    // The callback returns false exactly when the count equals durGecilen: 0 stops at the first
    // report, toplam at the last, when all rows are already written.
    for (const int durGecilen : {0, toplam}) {
        // The successful export above left its file here; without removing it the check for a
        // missing file would prove nothing.
        QFile::remove(path);
        EXPECT_FALSE(liste.xlsxYaz(path, [&](int yazilan, int) { return yazilan != durGecilen; }))
            << durGecilen;
        EXPECT_FALSE(QFile::exists(path)) << durGecilen;
    }
}

// The parent folders do not exist, so opening the file fails whatever rows the list holds. The
// error must carry the full path so the user can see which file was meant.
TEST_F(SatisListesiTest, AnExportPathThatCannotBeWrittenIsNamed)
{
    SatisListesi liste(state());
    liste.Filitrele();
    const QString path = scratch.filePath(u"yok/olmayan/klasor/satislar.xlsx"_s);
    try {
        liste.xlsxYaz(path);
        ADD_FAILURE() << "written";
    } catch (const NeskError &e) {
        EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
    }
}

TEST_F(SatisListesiTest, TheWindowStartsOnTodayAndListsWithItsDates)
{
    TFSatisListesi window(state());
    EXPECT_EQ(window.windowTitle(), u"Admin Satışları Listesi"_s);
    auto *first = window.findChild<QDateEdit *>(u"dtIlkTarih"_s);
    auto *last = window.findChild<QDateEdit *>(u"dtSonTarih"_s);
    EXPECT_EQ(first->date(), QDate::currentDate());
    EXPECT_EQ(last->date(), QDate::currentDate());
    EXPECT_EQ(window.findChild<QPushButton *>(u"btnFilitrele"_s)->text(), u"Filitrele"_s);
    EXPECT_EQ(window.findChild<QPushButton *>(u"btnExcel"_s)->text(), u"Excel'e aktar"_s);
    first->setDate(busyDay());
    last->setDate(busyDay());
    // click() runs the connected slots before it returns, so the grid can be counted right after
    // it.
    window.findChild<QPushButton *>(u"btnFilitrele"_s)->click();
    auto *grid = window.findChild<QTableView *>(u"grdSatislar"_s);
    EXPECT_EQ(grid->model()->rowCount(), soldOn(busyDay()));
    window.resize(1200, 500);
    window.show();
    saveScreenshot(window, u"reports-sales-list"_s);
}

TEST_F(SatisListesiTest, TheFilterBoxShowsTheFilterAndItsButtonClearsIt)
{
    TFSatisListesi window(state());
    window.findChild<QDateEdit *>(u"dtIlkTarih"_s)->setDate(busyDay().addDays(-30));
    window.findChild<QDateEdit *>(u"dtSonTarih"_s)->setDate(busyDay());
    window.filitrele();
    // Shown before the box is checked, because isVisible() is false for every child of a hidden
    // window and the first expectation would pass for the wrong reason.
    window.show();
    auto *grid = window.findChild<QTableView *>(u"grdSatislar"_s);
    auto *box = window.findChild<QFrame *>(u"pnlFiltre"_s);
    auto *text = window.findChild<QLabel *>(u"lblFiltre"_s);
    const int all = grid->model()->rowCount();
    EXPECT_FALSE(box->isVisible());
    const int entry = window.liste().set.fieldIndex(u"GIRISSAATI"_s);
    int enteredFromTen = 0;
    // Counted from the unfiltered rows before any filter is set; it is the expected result of the
    // entry time filter further down.
    for (int row = 0; row < all; ++row)
        enteredFromTen += window.liste().set.valueAt(row, entry).toString().startsWith(u'1');
    ASSERT_GT(enteredFromTen, 0);

    window.filterHeader()->setItems({FilterCondition {
        u"DURUMU"_s, ColumnKind::Text, FilterOperator::Equal, {u"Aktif"_s}, u"DURUMU = Aktif"_s}});
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(text->text(), u"DURUMU = Aktif"_s);
    EXPECT_LT(grid->model()->rowCount(), all);
    window.resize(1200, 500);
    saveScreenshot(window, u"reports-sales-list-filtered"_s);

    // The entry time is matched as typed: "1" finds the entries from 10:00 to 19:59.
    window.filterHeader()->setItems({FilterCondition {
        u"GIRISSAATI"_s, ColumnKind::Text, FilterOperator::Equal, {u"1"_s}, u"GIRISSAATI = 1"_s}});
    // An error in the query would reach the user as a message, so an empty list shows that the
    // text filter on a time column was accepted.
    EXPECT_TRUE(booth.prompt.messages.isEmpty())
        << booth.prompt.messages.join(u"\n"_s).toStdString();
    // The count was taken over all rows, so it also shows that setItems() replaced the DURUMU
    // condition instead of adding to it.
    EXPECT_EQ(grid->model()->rowCount(), enteredFromTen);

    window.findChild<QToolButton *>(u"btnFiltreTemizle"_s)->click();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->model()->rowCount(), all);

    // Prices read as amounts of money, whatever the server's scale.
    const int price = window.liste().set.fieldIndex(u"BIRIMFIYAT"_s);
    ASSERT_GT(all, 0);
    // Read through the model's display role, the text the grid paints, and not from the raw value
    // in the set.
    const QString shown = grid->model()->index(0, price).data().toString();
    // Anchored at both ends: 1.234,50 passes, while 1234.5000 or a bare 50 does not.
    EXPECT_TRUE(QRegularExpression(u"^[0-9.]+,[0-9]{2}$"_s).match(shown).hasMatch())
        << shown.toStdString();
}

} // namespace
