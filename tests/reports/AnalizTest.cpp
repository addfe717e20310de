/*
 * Tests the sales analysis against a real database: the statement it builds, the pivot it fills,
 * saved layouts, the Excel export and the window. Most tests set a report kind and date range on
 * an Analiz, let Raporla read the sales view into its pivot model, and compare the model with sums
 * asked directly from the database. File dialogs and the opening of exported files are replaced by
 * callbacks, and questions are answered from a queue in the scripted prompt. The tests of a
 * stopped read hold a database lock, so that the read is still waiting when it is cancelled.
 */
#include "ReportsFixture.h"

#include "data/Connection.h"
#include "data/NeskError.h"
#include "data/SqlDialect.h"
#include "reports/Analiz.h"
#include "reports/PivotTabloModeli.h"
#include "reports/ui/PivotAlanlari.h"
#include "reports/ui/TFAnaliz.h"

#include <QAbstractItemModelTester>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Adds the date range and the pivot lookups to the reports fixture. Rows are found by their path
// and columns by their caption, so the tests do not depend on how places or products are sorted.
class AnalizTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // Both ends belong to the range, so going back 59 days gives 60 days up to today.
        ilk = QDate::currentDate().addDays(-59);
        son = QDate::currentDate();
    }

    // Opens the analysis over the demo park's two months of sales.
    void raporla(Analiz &analiz, Analiz::Rapor rapor = Analiz::Rapor::Satis)
    {
        // Raporla takes the report kind and the dates from the object, so they are set before the
        // call.
        analiz.rapor = rapor;
        analiz.ilkTarih = ilk;
        analiz.sonTarih = son;
        analiz.Raporla();
    }
    // The row of the pivot with that path.
    static int rowOf(const PivotModeli &model, const QStringList &path)
    {
        for (int row = 0; row < model.satirSayisi(); ++row) {
            // The whole path has to match: a path of one value finds the top row of a place, never
            // a row beneath it.
            if (model.satir(row).yol == path)
                return row;
        }
        return -1;
    }
    // The value column of a column value (empty for the total) and a data field.
    static int columnOf(const PivotModeli &model, const QString &columnValue, const QString &data)
    {
        // Captions join the column value and the data field, as in "Bireysel | Adet". An empty
        // column value stands for the total column, which gives "Toplam | Tutar".
        const QString caption
            = (columnValue.isEmpty() ? PivotModeli::ToplamBasligi : columnValue) + u" | "_s + data;
        for (int column = 0; column < model.degerSutunu(); ++column) {
            if (model.sutunBasligi(column) == caption)
                return column;
        }
        return -1;
    }

    QDate ilk;
    QDate son;
};

// Holds a table of the sales view locked in a transaction of its own, so that a read of the
// view waits on the server until it is stopped there or the lock goes.
class ViewLock
{
public:
    // Uses a connection of its own, because a session is not held up by its own lock. ACCESS
    // EXCLUSIVE is the PostgreSQL mode that also blocks a plain SELECT, and it lasts until the
    // transaction ends.
    ViewLock()
    {
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        db.execute(u"BEGIN"_s);
        db.execute(u"LOCK TABLE PORTAL_SELLER_GROUP IN ACCESS EXCLUSIVE MODE"_s);
    }
    // Ending the transaction releases the lock, so the scope of the object decides how long
    // readers wait.
    ~ViewLock() { db.execute(u"ROLLBACK"_s); }

    // Sessions of the server waiting for a lock.
    int waiting()
    {
        // Counts ungranted locks on the whole server, not only those on this table. Reading
        // pg_locks does not touch the locked table, so this query is not held up itself. Without a
        // result row it gives -1, which is neither "none waiting" nor a count.
        QSqlQuery query = db.execute(u"SELECT COUNT(*) FROM pg_locks WHERE NOT granted"_s);
        return query.next() ? query.value(0).toInt() : -1;
    }

    Connection db {u"kilit"_s};
};

// The total of a data field over the whole pivot.
double genelToplam(const PivotModeli &model, const QString &data)
{
    // The grand total is the last row of the pivot.
    for (int column = 0; column < model.degerSutunu(); ++column) {
        if (model.sutunBasligi(column) == PivotModeli::ToplamBasligi + u" | "_s + data)
            return model.deger(model.satirSayisi() - 1, column);
    }
    // NaN is neither equal to, above nor below a number, so a missing column fails the comparisons
    // instead of passing as zero.
    return std::nan("");
}

TEST_F(AnalizTest, TheStatementFiltersTheChosenDateColumn)
{
    // The dialect only shapes the text of the statement here; nothing is sent to a server.
    const SqlDialect tsql(SqlDialect::Kind::TSql);
    // Pairs a report kind with the date column its WHERE clause must use.
    const struct
    {
        Analiz::Rapor rapor;
        QString column;
    } cases[] = {{Analiz::Rapor::Satis, u"SatisTarihi"_s}, {Analiz::Rapor::Gelir, u"GelirTarihi"_s},
        {Analiz::Rapor::Giris, u"GirisTarihi"_s}};
    for (const auto &c : cases) {
        // The inner query is limited to the portal and the outer one to the dates. Start and end
        // are compared literally, including the double spaces around WHERE.
        const QString sql
            = Analiz::sorgu(tsql, 282, c.rapor, QDate(2026, 3, 1), QDate(2026, 3, 31));
        EXPECT_TRUE(sql.startsWith(u" SELECT * FROM (SELECT NeskYeri, NeskNo, GorunenAdi, "
                                   u"CAST(KisiTipi AS VARCHAR(10)) AS KisiTipi, "_s));
        EXPECT_TRUE(sql.endsWith(u" FROM VW_TOUR_SALES_TOTAL WHERE PORTALID=282 ) QVR  WHERE  "_s
            + c.column + u" BETWEEN '2026-03-01' AND '2026-03-31'"_s))
            << sql.toStdString();
    }
    // Without a first day the design statement, which returns no rows.
    const QString design = Analiz::sorgu(tsql, 282, Analiz::Rapor::Satis, {}, {});
    EXPECT_TRUE(design.startsWith(u"SELECT TOP 0 NeskYeri, "_s)) << design.toStdString();
    EXPECT_TRUE(design.endsWith(u" FROM VW_TOUR_SALES_TOTAL"_s));
}

// The pivot's totals against the same sums grouped by the database.
TEST_F(AnalizTest, TheTotalsAreTheDatabasesSums)
{
    Analiz analiz(state());
    raporla(analiz);
    PivotModeli &model = analiz.model;
    PivotTabloModeli table(model);
    // Checks that the table model keeps Qt's rules for item models, now and on its later signals,
    // and aborts the run on a breach.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSqlQuery q = state().connections.DB.execute(
        u"SELECT NeskYeri, Bireysel_Kurumsal, SUM(Adet), SUM(Tutar) FROM VW_TOUR_SALES_TOTAL "
        u"WHERE PORTALID = 282 AND SatisTarihi BETWEEN ? AND ? GROUP BY NeskYeri, Bireysel_Kurumsal"_s,
        {ilk, son});
    int groups = 0;
    double adet = 0;
    double tutar = 0;
    while (q.next()) {
        ++groups;
        // The starting layout groups by NeskYeri first, so a path with just the place is a top
        // row.
        const int row = rowOf(model, {q.value(0).toString()});
        ASSERT_GE(row, 0) << q.value(0).toString().toStdString();
        const QString kind = q.value(1).toString();
        // Guest counts are whole numbers and are compared exactly. The amounts are sums of
        // fractions and get a small tolerance.
        EXPECT_EQ(model.deger(row, columnOf(model, kind, u"Adet"_s)), q.value(2).toDouble());
        EXPECT_NEAR(
            model.deger(row, columnOf(model, kind, u"Tutar"_s)), q.value(3).toDouble(), 1e-6);
        // The group sums are added up here to give the grand total the last row must show.
        adet += q.value(2).toDouble();
        tutar += q.value(3).toDouble();
    }
    // With a single group the grand total would equal that group, and the test would not show that
    // anything was added up.
    ASSERT_GT(groups, 1);
    const int total = model.satirSayisi() - 1;
    EXPECT_TRUE(model.satir(total).genelToplam);
    EXPECT_EQ(model.deger(total, columnOf(model, {}, u"Adet"_s)), adet);
    EXPECT_NEAR(model.deger(total, columnOf(model, {}, u"Tutar"_s)), tutar, 1e-6);

    // Two levels down: a product's total under its booth place and kind.
    const PivotModeli::Satir place = model.satir(0);
    // Opening a row inserts its children directly below it. Row 1 then is the first kind of place
    // 0, and after opening that too, row 2 is its first product, with a path of place, kind and
    // product.
    model.ac(0);
    ASSERT_TRUE(model.satir(1).acilabilir);
    model.ac(1);
    const QStringList path = model.satir(2).yol;
    ASSERT_EQ(path.size(), 3);
    const double expected
        = scalar(u"SELECT SUM(Tutar) FROM VW_TOUR_SALES_TOTAL WHERE PORTALID = 282 "
                 u"AND SatisTarihi BETWEEN ? AND ? AND NeskYeri = ? "
                 u"AND Kart_Bilet = ? AND Urun = ?"_s,
            {ilk, son, path[0], path[1], path[2]})
              .toDouble();
    EXPECT_NEAR(model.deger(2, columnOf(model, {}, u"Tutar"_s)), expected, 1e-6);
    // Closing the place hides both levels beneath it at once, so row 1 has a path of one value
    // again.
    model.kapat(0);
    EXPECT_EQ(model.satir(1).yol.size(), 1);
    EXPECT_EQ(place.yol, model.satir(0).yol);
}

TEST_F(AnalizTest, GirisCountsTheGuestsByTheirEntryDay)
{
    Analiz analiz(state());
    raporla(analiz, Analiz::Rapor::Giris);
    const double entered = scalar(u"SELECT COUNT(*) FROM VW_TOUR_SALES_TOTAL WHERE PORTALID = 282 "
                                  u"AND GirisTarihi BETWEEN ? AND ?"_s,
        {ilk, son})
                               .toDouble();
    // Counted over the same days by sale date, only to prove that the two dates give different
    // numbers. If they were equal, a report filtering the wrong column would pass.
    const double sold = scalar(u"SELECT COUNT(*) FROM VW_TOUR_SALES_TOTAL WHERE PORTALID = 282 "
                               u"AND SatisTarihi BETWEEN ? AND ?"_s,
        {ilk, son})
                            .toDouble();
    ASSERT_NE(entered, sold) << "the demo park cannot tell the two apart";
    const PivotModeli &model = analiz.model;
    // Adet in the grand total must be the number of view rows whose entry day lies in the range.
    EXPECT_EQ(model.deger(model.satirSayisi() - 1, columnOf(model, {}, u"Adet"_s)), entered);
}

TEST_F(AnalizTest, ALayoutOfTheFedFieldsIsRegroupedAndOthersAreReadAgain)
{
    Analiz analiz(state());
    raporla(analiz);
    const PivotModeli &model = analiz.model;
    const double total = model.deger(model.satirSayisi() - 1, columnOf(model, {}, u"Tutar"_s));

    PivotYerlesimi y = model.yerlesim();
    // Uses the same fields as the starting layout, only in other areas. The rows already read hold
    // everything it needs, so ihtiyacVar is false and the grand total must not change.
    y.satirlar = QStringList {u"Urun"_s};
    y.sutunlar = QStringList {u"Kart_Bilet"_s};
    y.filtreler = QStringList {u"NeskYeri"_s, u"Bireysel_Kurumsal"_s};
    EXPECT_FALSE(model.ihtiyacVar(y));
    analiz.yerlesimiDegistir(y);
    EXPECT_NEAR(model.deger(model.satirSayisi() - 1, columnOf(model, {}, u"Tutar"_s)), total, 1e-6);

    // A filter leaves the corporate sales out.
    y.disarida.insert(u"Bireysel_Kurumsal"_s, {u"Kurumsal"_s});
    analiz.yerlesimiDegistir(y);
    const double individual = scalar(u"SELECT SUM(Tutar) FROM VW_TOUR_SALES_TOTAL WHERE PORTALID = "
                                     u"282 AND SatisTarihi BETWEEN ? AND ? AND "
                                     u"Bireysel_Kurumsal = 'Bireysel'"_s,
        {ilk, son})
                                  .toDouble();
    EXPECT_NEAR(
        model.deger(model.satirSayisi() - 1, columnOf(model, {}, u"Tutar"_s)), individual, 1e-6);

    // A new field needs the view again.
    y.satirlar << u"OdemeSekli"_s;
    EXPECT_TRUE(model.ihtiyacVar(y));
    analiz.yerlesimiDegistir(y);
    EXPECT_EQ(model.yerlesim(), y);
    EXPECT_FALSE(model.degerler(u"OdemeSekli"_s).isEmpty());

    // A measure outside the data area is refused and the layout stays.
    PivotYerlesimi wrong = y;
    // Tutar is a measure and belongs in the data area. The copy keeps y as it was, so the last
    // check can show that the refused change left no trace in the model.
    wrong.satirlar << u"Tutar"_s;
    EXPECT_THROW(analiz.yerlesimiDegistir(wrong), NeskError);
    EXPECT_EQ(model.yerlesim(), y);
}

TEST_F(AnalizTest, LayoutsAreSavedAndLoadedFromTheLayoutFolder)
{
    Analiz analiz(state());
    QStringList folders;
    // Read by the callback when it is called, so setting it later changes what the next dialog
    // returns. Without a value it means the dialog was cancelled.
    std::optional<QString> answer;
    // Takes the place of the file dialog and notes the folder it was asked to open in.
    analiz.dosyaSec = [&](const QString &folder, const QString &, bool) {
        folders << folder;
        return answer;
    };
    const QString folder = booth.appFolder() + u"Cross/FAnaliz/"_s;

    // No to the question, then a cancelled dialog: nothing is stored.
    booth.prompt.answers.enqueue(false);
    // After a No the dialog must not be reached, which the empty folder list shows.
    EXPECT_FALSE(analiz.TasarimiKaydet());
    EXPECT_TRUE(folders.isEmpty());
    // A Yes leads to the dialog, and this time the dialog is cancelled.
    booth.prompt.answers.enqueue(true);
    EXPECT_FALSE(analiz.TasarimiKaydet());
    EXPECT_EQ(folders, QStringList {folder});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(booth.prompt.questions.first(), u"Analiz Tasarımı Saklanacak ; Emin misiniz ?"_s);

    PivotYerlesimi y = Analiz::baslangicYerlesimi();
    y.satirlar = QStringList {u"Urun"_s, u"KisiTipi"_s};
    y.filtreler = QStringList {u"OdemeSekli"_s};
    y.disarida.insert(u"OdemeSekli"_s, {u"Nakit"_s, u"Açık Hesap"_s});
    analiz.yerlesimiDegistir(y);
    // The name is given without an extension. The question about overwriting shows it the same
    // way.
    answer = folder + u"Ürünler"_s;
    booth.prompt.answers.enqueue(true);
    ASSERT_TRUE(analiz.TasarimiKaydet());

    // Overwriting asks; No keeps the stored layout.
    analiz.yerlesimiDegistir(Analiz::baslangicYerlesimi());
    // The answers are used in the order they are queued: Yes to saving, then No to overwriting the
    // stored layout.
    booth.prompt.answers.enqueue(true);
    booth.prompt.answers.enqueue(false);
    EXPECT_FALSE(analiz.TasarimiKaydet());
    EXPECT_EQ(booth.prompt.questions.last(),
        u"Ürünler Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"_s);

    // The model holds the starting layout at this point. Getting y back therefore shows both that
    // the refused save left the file alone and that loading replaces the current layout.
    ASSERT_TRUE(analiz.TasarimiYukle());
    EXPECT_EQ(analiz.model.yerlesim(), y);
}

TEST_F(AnalizTest, AForeignOrTruncatedLayoutIsRefusedAndTheLayoutKept)
{
    Analiz analiz(state());
    const QString good = scratch.filePath(u"iyi.ini"_s);
    Analiz::baslangicYerlesimi().kaydet(good);
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // A layout written by the program itself, cut in half below to get the truncated file.
    const QByteArray bytes = source.readAll();
    // An empty message means that the exact wording is not checked, only that the error starts
    // with the file name. That is used for the truncated file. The file naming the field Yok is
    // complete and fails only because the analysis has no such field.
    const struct
    {
        QString name;
        QByteArray content;
        QString message;
    } cases[] = {
        {u"baska.ini"_s, "[cxPivotGrid]\r\nVersion=2\r\n",
            u"baska.ini bir analiz tasarımı dosyası değil."_s},
        {u"yarim.ini"_s, bytes.left(bytes.size() / 2), {}},
        {u"alan.ini"_s, "[Nesk Pivot Yerlesimi]\r\nBicim=1\r\nSatirlar=Yok\r\n[Son]\r\nTamam=1\r\n",
            u"alan.ini: Yok alanı analizde yok."_s},
    };
    // Differs from the starting layout, so that a failed load which resets the pivot would be
    // noticed as well.
    PivotYerlesimi current = Analiz::baslangicYerlesimi();
    current.satirlar = QStringList {u"Urun"_s};
    analiz.yerlesimiDegistir(current);
    for (const auto &c : cases) {
        const QString path = scratch.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // The callback refers to path, which lives for one round of the loop, so it is set anew in
        // each round.
        analiz.dosyaSec
            = [&](const QString &, const QString &, bool) { return std::optional<QString>(path); };
        try {
            analiz.TasarimiYukle();
            ADD_FAILURE() << c.name.toStdString() << " was loaded";
        } catch (const NeskError &e) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.text(), c.message);
            }
            EXPECT_TRUE(e.text().startsWith(c.name)) << e.text().toStdString();
        }
        // The layout must be the one from before the failed load.
        EXPECT_EQ(analiz.model.yerlesim(), current) << c.name.toStdString();
    }
}

TEST_F(AnalizTest, TheExportIsTheExpandedPivotWithNumbers)
{
    Analiz analiz(state());
    raporla(analiz);
    QString opened;
    // Takes the place of opening the workbook and keeps the path it was given.
    analiz.dosyaAc = [&opened](const QString &path) { opened = path; };
    const QString path = analiz.EkranExcel().value_or(QString());
    EXPECT_EQ(path, QDir(state().UserFolder).filePath(u"Analizler.xlsx"_s));
    EXPECT_EQ(opened, path);
    const QJsonObject book = readXlsx(path);
    // Frozen at D2, the header row and the three columns of row fields stay in view while
    // scrolling.
    EXPECT_EQ(book[u"freeze"_s].toString(), u"D2"_s);
    // Numbers of the sheet's own XML are written with a decimal point whatever the locale.
    EXPECT_NEAR(book[u"widthA"_s].toDouble(), 28.71, 0.01);
    EXPECT_NEAR(book[u"leftMargin"_s].toDouble(), 0.7, 1e-9);
    const QJsonArray rows = book[u"rows"_s].toArray();
    // Expands a copy of the model, because the export holds all levels whatever is open on screen.
    // One row more than the copy is expected, for the header.
    PivotModeli full = analiz.model;
    full.hepsiniAc();
    ASSERT_EQ(rows.size(), full.satirSayisi() + 1);
    const QJsonArray header = rows.at(0).toArray();
    EXPECT_EQ(header.at(0).toObject()[u"v"_s].toString(), u"NeskYeri"_s);
    EXPECT_EQ(header.at(2).toObject()[u"v"_s].toString(), u"Urun"_s);
    const int tutar = columnOf(full, {}, u"Tutar"_s);
    // The three row fields take up the first columns, so value column n of the model is column 3 +
    // n of the sheet.
    EXPECT_EQ(header.at(3 + tutar).toObject()[u"v"_s].toString(), u"Toplam | Tutar"_s);
    const QJsonArray last = rows.last().toArray();
    EXPECT_EQ(last.at(0).toObject()[u"v"_s].toString(), u"Genel Toplam"_s);
    const QJsonObject sum = last.at(3 + tutar).toObject();
    // A number, whole or not, never text.
    EXPECT_TRUE(sum[u"t"_s].toString() == u"float"_s || sum[u"t"_s].toString() == u"int"_s);
    EXPECT_EQ(sum[u"f"_s].toString(), u"#,##0.00"_s);
    // The cell value arrives as text in the JSON and is converted before the comparison.
    EXPECT_NEAR(sum[u"v"_s].toString().toDouble(), full.deger(full.satirSayisi() - 1, tutar), 1e-6);
    // Products stand in the third column, under their place and kind.
    const QJsonArray product = rows.at(3).toArray();
    EXPECT_EQ(product.at(2).toObject()[u"v"_s].toString(), full.satir(2).yol.last());
}

// A read held up on the server is stopped there: the server ends the statement, the pivot
// keeps what it showed, and the next read works.
TEST_F(AnalizTest, ALongReadIsStoppedOnTheServerAndThePivotKept)
{
    Analiz analiz(state());
    raporla(analiz);
    // The total of the full range, to be compared with the pivot after the stopped reads and after
    // the finished one.
    const double adet = genelToplam(analiz.model, u"Adet"_s);
    ASSERT_GT(adet, 0);
    {
        ViewLock lock;
        // Leaves out the first 30 days, so a read that did finish would show a different total.
        analiz.ilkTarih = ilk.addDays(30);
        QList<int> saniyeler;
        // Raporla calls this while it waits, with the seconds gone and the rows read. Returning
        // true lets the read go on, false stops it. As long as the lock holds no row can arrive,
        // so the row count stays 0.
        const bool bitti = analiz.Raporla([&](int saniye, int satir) {
            EXPECT_EQ(satir, 0);
            saniyeler << saniye;
            // Stopped once the server shows the read waiting for the lock.
            return lock.waiting() == 0;
        });
        EXPECT_FALSE(bitti);
        EXPECT_FALSE(saniyeler.isEmpty());
        // No session waits any more, so the statement has ended on the server and was not merely
        // abandoned by the program.
        EXPECT_EQ(lock.waiting(), 0);
        EXPECT_EQ(genelToplam(analiz.model, u"Adet"_s), adet);

        // A layout that needs another read is stopped the same way, and the layout kept.
        PivotYerlesimi y = Analiz::baslangicYerlesimi();
        // Satici is not among the fields already read, so this layout cannot be served by
        // regrouping.
        y.satirlar = QStringList {u"Satici"_s};
        EXPECT_FALSE(analiz.yerlesimiDegistir(y, [&](int, int) { return lock.waiting() == 0; }));
        EXPECT_EQ(analiz.model.yerlesim(), Analiz::baslangicYerlesimi());
    }
    // The block has ended and released the lock, so this read runs through. It uses the shorter
    // range set above, hence the smaller total.
    EXPECT_TRUE(analiz.Raporla([](int, int) { return true; }));
    EXPECT_LT(genelToplam(analiz.model, u"Adet"_s), adet);
}

TEST_F(AnalizTest, AnExportStoppedLeavesNoFile)
{
    Analiz analiz(state());
    raporla(analiz);
    bool opened = false;
    analiz.dosyaAc = [&opened](const QString &) { opened = true; };
    QList<QPair<int, int>> told;
    // Refuses at the first call. Told once, with 0 rows written, the export must stop without a
    // file and without opening anything.
    EXPECT_EQ(analiz.EkranExcel([&](int yazilan, int toplam) {
        told.append({yazilan, toplam});
        return false;
    }),
        std::nullopt);
    EXPECT_FALSE(QFile::exists(analiz.disaAktarimYolu()));
    EXPECT_FALSE(opened);
    // The announced total counts the rows of the fully expanded pivot, without the header.
    PivotModeli full = analiz.model;
    full.hepsiniAc();
    EXPECT_EQ(told, (QList<QPair<int, int>> {{0, full.satirSayisi()}}));
}

TEST_F(AnalizTest, TheWindowOpensOnTheStartingLayoutAndExpandsOnClick)
{
    TFAnaliz window(state());
    EXPECT_EQ(window.windowTitle(), u"Analizler"_s);
    EXPECT_EQ(window.objectName(), u"FAnaliz"_s);
    EXPECT_TRUE(window.findChild<QRadioButton *>(u"rbSatis"_s)->isChecked());
    for (const auto &[name, text] : QList<QPair<QString, QString>> {{u"btnRaporla"_s, u"Raporla"_s},
             {u"btnExcel"_s, u"Ekran -> Excel"_s}, {u"btnTasarimKaydet"_s, u"Tasarımı Kaydet"_s},
             {u"btnTasarimYukle"_s, u"Tasarımı Yukle"_s}, {u"btnYazdir"_s, u"Yazdır"_s},
             {u"btnKapat"_s, u"&Kapat"_s}})
        EXPECT_EQ(window.findChild<QPushButton *>(name)->text(), text);
    const auto items = [](const QListWidget *list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    };
    EXPECT_EQ(items(window.alanlar()->sutunAlani()), QStringList {u"Bireysel_Kurumsal"_s});
    EXPECT_EQ(items(window.alanlar()->satirAlani()),
        (QStringList {u"NeskYeri"_s, u"Kart_Bilet"_s, u"Urun"_s}));
    EXPECT_EQ(items(window.alanlar()->veriAlani()), (QStringList {u"Adet"_s, u"Tutar"_s}));
    // Lists the fields that are in no area yet. The starting layout places six: one column field,
    // three row fields and two data fields.
    EXPECT_EQ(window.alanlar()->alanListesi()->count(), Analiz::alanlar().size() - 6);

    window.findChild<QDateEdit *>(u"dtIlkTarih"_s)->setDate(ilk);
    window.raporla();
    auto *grid = window.findChild<QTableView *>(u"grdPivot"_s);
    const int places = grid->model()->rowCount();
    // Emits the view's signal directly, so no mouse position is needed and the window does not
    // have to be shown yet.
    grid->clicked(grid->model()->index(0, 0));
    EXPECT_GT(grid->model()->rowCount(), places);
    // Row 1 is the first kind beneath the place just opened, and column 1 is where the kinds
    // stand.
    grid->clicked(grid->model()->index(1, 1));
    EXPECT_TRUE(window.analiz().model.satir(1).acik);
    window.resize(1280, 720);
    window.show();
    grid->resizeColumnsToContents();
    saveScreenshot(window, u"reports-analysis"_s);
}

// The window's read shows a progress window with the time gone once it takes a while; its
// "İptal" stops the read and leaves the pivot as it was.
TEST_F(AnalizTest, TheWindowShowsALongReadAndItsIptalStopsIt)
{
    TFAnaliz window(state());
    window.resize(1280, 720);
    window.show();
    window.findChild<QDateEdit *>(u"dtIlkTarih"_s)->setDate(ilk);
    // This first read has to finish before the lock is taken, as it fills the pivot that must
    // survive the stopped one.
    window.raporla();
    auto *grid = window.findChild<QTableView *>(u"grdPivot"_s);
    const int rows = grid->model()->rowCount();

    ViewLock lock;
    QString label;
    QTimer poll;
    // The click on btnRaporla returns only when the read is over, so the test cannot act after it.
    // The timer does so from within, while the window handles events during the read.
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto *progress = window.findChild<QProgressDialog *>(u"analizIlerlemesi"_s);
        // Waits for both the visible progress window and the blocked read. Cancelling earlier
        // would not show that a statement is stopped on the server.
        if (!progress || !progress->isVisible() || lock.waiting() == 0)
            return;
        // Stopped before the click, so the handler acts only once. The inactive timer later proves
        // that it got this far.
        poll.stop();
        EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
        label = progress->labelText();
        saveScreenshot(*progress, u"reports-analysis-progress"_s);
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });
    poll.start(50);
    // A different range, so the unchanged row count below speaks of the old pivot and not of a
    // repeated read.
    window.findChild<QDateEdit *>(u"dtIlkTarih"_s)->setDate(ilk.addDays(30));
    window.findChild<QPushButton *>(u"btnRaporla"_s)->click();
    EXPECT_FALSE(poll.isActive());
    EXPECT_TRUE(label.startsWith(u"Analiz hazırlanıyor... ("_s)) << label.toStdString();
    EXPECT_EQ(window.findChild<QProgressDialog *>(u"analizIlerlemesi"_s), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), rows);
    EXPECT_EQ(lock.waiting(), 0);
    // Stopping is the person's own choice and must not be shown as an error message.
    EXPECT_TRUE(booth.prompt.messages.isEmpty())
        << booth.prompt.messages.join(u"\n"_s).toStdString();
}

} // namespace
