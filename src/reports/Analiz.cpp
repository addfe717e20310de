/*
 * Reads the sales view as sums grouped by the database, holds them in a PivotModeli, and exports
 * or stores what the pivot shows. A read runs from Raporla or yerlesimiDegistir into oku, which
 * wraps the text of sorgu in grupluSorgu and fills a separate model row by row. That model
 * replaces the current one only after the read has finished, so a stopped or failed read leaves
 * the pivot as it was. The order of sutunlar fixes both the field list and the select list, while
 * olculer names the fields that are summed.
 */
#include "reports/Analiz.h"

#include "app/MainState.h"
#include "data/CancellableRead.h"
#include "data/Connection.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/RecordSet.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"
#include "data/StatementTimeout.h"
#include "reports/XlsxDosyasi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// A view column and the expression that selects it; the name also serves as the alias, so outer
// statements can use it whatever the cast.
struct Sutun
{
    QString ad;
    // How the statement selects it: %1 is the column.
    QString ifade;
};

const QList<Sutun> &sutunlar()
{
    static const QList<Sutun> list {
        {u"NeskYeri"_s, u"%1"_s},
        {u"NeskNo"_s, u"%1"_s},
        {u"GorunenAdi"_s, u"%1"_s},
        {u"KisiTipi"_s, u"CAST(%1 AS VARCHAR(10))"_s},
        {u"SatisTarihi"_s, u"%1"_s},
        {u"GelirTarihi"_s, u"%1"_s},
        {u"TurTarihi"_s, u"%1"_s},
        {u"GirisTarihi"_s, u"%1"_s},
        {u"SatisSaati"_s, u"CAST(%1 AS INTEGER)"_s},
        {u"GelirSaati"_s, u"CAST(%1 AS INTEGER)"_s},
        {u"GirisSaati"_s, u"CAST(%1 AS INTEGER)"_s},
        {u"GelirAyi"_s, u"CAST(%1 AS VARCHAR(10))"_s},
        {u"GirisAyi"_s, u"CAST(%1 AS VARCHAR(10))"_s},
        {u"Turnike"_s, u"%1"_s},
        {u"Bireysel_Kurumsal"_s, u"CAST(%1 AS VARCHAR(8))"_s},
        {u"Urun"_s, u"CAST(%1 AS VARCHAR(100))"_s},
        {u"Kart_Bilet"_s, u"%1"_s},
        {u"Grubu"_s, u"CAST(%1 AS VARCHAR(50))"_s},
        {u"Satici"_s, u"CAST(%1 AS VARCHAR(50))"_s},
        {u"Yerli_Yabancı"_s, u"CAST(%1 AS VARCHAR(50))"_s},
        {u"SatisKanali"_s, u"CAST(%1 AS VARCHAR(13))"_s},
        {u"BiletTipi"_s, u"CAST(%1 AS VARCHAR(50))"_s},
        {u"Kampanya"_s, u"CAST(%1 AS VARCHAR(3))"_s},
        {u"KampanyaAdi"_s, u"CAST(%1 AS VARCHAR(50))"_s},
        {u"OdemeSekli"_s, u"CAST(%1 AS VARCHAR(12))"_s},
        {u"Kullanici"_s, u"CAST(%1 AS VARCHAR(200))"_s},
        {u"TurTipi"_s, u"CAST(%1 AS VARCHAR(5))"_s},
        {u"TurYeri"_s, u"%1"_s},
        {u"Adet"_s, u"CAST(%1 AS INTEGER)"_s},
        {u"Tutar"_s, u"CAST(%1 AS FLOAT)"_s},
        {u"BiletAdet"_s, u"%1"_s},
    };
    return list;
}

QString sutunListesi()
{
    QStringList list;
    for (const Sutun &s : sutunlar()) {
        // A plain "%1" yields just "NeskNo", while a cast yields "CAST(Adet AS INTEGER) AS Adet",
        // since a cast column needs its name given back.
        const QString expression = s.ifade.arg(s.ad);
        list << (expression == s.ad ? s.ad : expression + u" AS "_s + s.ad);
    }
    return list.join(u", "_s);
}

} // namespace

const QStringList &Analiz::alanlar()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Sutun &s : sutunlar())
            list << s.ad;
        return list;
    }();
    return names;
}

const QStringList &Analiz::olculer()
{
    static const QStringList names {u"Adet"_s, u"Tutar"_s, u"BiletAdet"_s};
    return names;
}

PivotYerlesimi Analiz::baslangicYerlesimi()
{
    PivotYerlesimi y;
    y.sutunlar = QStringList {u"Bireysel_Kurumsal"_s};
    y.satirlar = QStringList {u"NeskYeri"_s, u"Kart_Bilet"_s, u"Urun"_s};
    y.veriler = QStringList {u"Adet"_s, u"Tutar"_s};
    return y;
}

QString Analiz::sorgu(
    const SqlDialect &dialect, int portalId, Rapor rapor, const QDate &ilk, const QDate &son)
{
    if (!ilk.isValid()) {
        // A zero row limit returns the columns without records. Both clauses are requested because
        // dialects place the limit either before the column list or at the end.
        return u"SELECT "_s + dialect.topClause(0) + sutunListesi() + u" FROM VW_TOUR_SALES_TOTAL"_s
            + dialect.limitClause(0);
    }
    const QString dateColumn = rapor == Rapor::Gelir ? u"GelirTarihi"_s
        : rapor == Rapor::Giris                      ? u"GirisTarihi"_s
                                                     : u"SatisTarihi"_s;
    // The date filter stands outside the inner select, so it compares the selected columns by
    // their plain names. BETWEEN includes both days.
    return u" SELECT * FROM (SELECT "_s + sutunListesi()
        + u" FROM VW_TOUR_SALES_TOTAL WHERE PORTALID="_s + QString::number(portalId) + u" ) QVR "_s
        + u" WHERE  "_s + dateColumn + u" BETWEEN "_s + SqlDateLiteral(ilk) + u" AND "_s
        + SqlDateLiteral(son);
}

// Wraps a statement so that it returns one row for each combination of the grouping fields. With
// Urun alone the result selects Urun and the sums of Adet, Tutar and BiletAdet, grouped by Urun.
QString Analiz::grupluSorgu(const QString &sorgu, const PivotYerlesimi &yerlesim)
{
    const QStringList tane = yerlesim.gruplayanlar();
    QStringList secilen = tane;
    // All measures are summed, even those the layout does not show, so the column count depends
    // only on the grouping fields.
    for (const QString &measure : olculer())
        secilen << u"SUM(%1) AS %1"_s.arg(measure);
    // Without a grouping field the sums form one group, which must not appear for no rows.
    const QString grup = tane.isEmpty() ? u"HAVING COUNT(*) > 0"_s
                                        : u"GROUP BY "_s + tane.join(u", "_s);
    // The places are filled in one pass, so a percent sign inside the inserted statement is not
    // taken for another place.
    return u"SELECT %1 FROM (%2) QG %3"_s.arg(secilen.join(u", "_s), sorgu, grup);
}

Analiz::Analiz(MainState &state)
    : model(alanlar(), olculer())
    , ilkTarih(QDate::currentDate())
    , sonTarih(QDate::currentDate())
    , m_state(state)
{
    // This default ignores the folder and asks through the prompt; it can be replaced because
    // dosyaSec is a public member.
    dosyaSec = [this](const QString &, const QString &title, bool forSaving) {
        return m_state.prompt.chooseFile(title, {}, forSaving);
    };
    // Starts and finishes an empty model so that the pivot has its opening layout before anything
    // is read; m_okundu stays false.
    model.basla(baslangicYerlesimi());
    model.bitir();
}

QString Analiz::disaAktarimYolu() const
{
    return QDir(m_state.UserFolder).filePath(Baslik + u".xlsx"_s);
}

QString Analiz::tasarimKlasoru() const
{
    // No separator is added here, so AppDizin has to end with one.
    return m_state.AppDizin + u"Cross/FAnaliz/"_s;
}

bool Analiz::Raporla(const OkumaIlerlemesi &ilerleme)
{
    std::optional<PivotModeli> fresh = oku(model.yerlesim(), ilerleme);
    if (!fresh)
        return false;
    model = std::move(*fresh);
    m_okundu = true;
    return true;
}

// Builds a new model and never touches the current one; the callers decide whether to take it
// over. Bad dates or a portal number that is not an integer throw before the database is used.
std::optional<PivotModeli> Analiz::oku(
    const PivotYerlesimi &yerlesim, const OkumaIlerlemesi &ilerleme)
{
    if (ilkTarih.isValid() && sonTarih.isValid() && ilkTarih > sonTarih)
        throw NeskError(u"İlk Tarih Son Tarihten sonra olamaz."_s);
    bool ok = false;
    const int portalId = m_state.FPortalId.toInt(&ok);
    if (!ok)
        throw NeskError(u"Portal numarası sayı değil: %1"_s.arg(m_state.FPortalId));
    // A busy cursor would hide that the progress window's "İptal" can be pressed.
    std::optional<WaitCursor> wait;
    if (!ilerleme)
        wait.emplace(m_state.prompt);
    // The expected width of the grouped statement: four grouping fields and three measures make 7
    // columns.
    const qsizetype columns = yerlesim.gruplayanlar().size() + olculer().size();
    const int zamanAsimi = ilkTarih.isValid() ? ZamanAsimi : 0;
    QElapsedTimer gecen;
    gecen.start();
    std::optional<PivotModeli> fresh = m_state.connections.read.run([&](Connection &chosen) {
        // Created inside the callback, so each run of it starts with an empty model and no rows
        // left over from another.
        PivotModeli okunan(alanlar(), olculer());
        okunan.basla(yerlesim);
        const QString sql = grupluSorgu(
            sorgu(chosen.dialect(), portalId, rapor, ilkTarih, sonTarih), okunan.yerlesim());
        // Raised by the reading callback and read by the progress callback; being atomic, it needs
        // no lock if they run on different threads.
        std::atomic<int> satir = 0;
        const bool bitti = CancellableRead::run(
            chosen,
            [&](Connection &db) {
                // The time-out outlives the set: it is reset once the statement is done with.
                StatementTimeout timeout(db, zamanAsimi);
                RecordSet set;
                set.setName(u"qAnaliz"_s);
                set.setCursorType(RecordSet::CursorType::ForwardOnly);
                set.open(db, sql);
                // A different width is rejected before the first record is added to the model.
                if (set.fieldCount() != columns)
                    throw NeskError(
                        u"VW_TOUR_SALES_TOTAL: %1 sütun beklenirken %2 geldi"_s.arg(columns).arg(
                            set.fieldCount()));
                for (; !set.eof(); set.next()) {
                    okunan.ekle(set);
                    ++satir;
                }
            },
            [&] { return !ilerleme || ilerleme(int(gecen.elapsed() / 1000), satir.load()); });
        return bitti ? std::optional<PivotModeli>(std::move(okunan)) : std::nullopt;
    });
    // Finishing waits until all rows are in; a stopped read has no model to finish.
    if (fresh)
        fresh->bitir();
    return fresh;
}

// Applies a layout in the cheapest way: regroup the sums already held, set it on an empty model if
// nothing was read, or read the view again. The layout is checked first, so an unsound one throws
// before anything changes.
bool Analiz::yerlesimiDegistir(const PivotYerlesimi &yerlesim, const OkumaIlerlemesi &ilerleme)
{
    const QString fault = yerlesim.hata(alanlar(), olculer());
    if (!fault.isEmpty())
        throw NeskError(fault);
    if (!model.ihtiyacVar(yerlesim)) {
        model.yerlesimiUygula(yerlesim);
        return true;
    }
    if (!m_okundu) {
        // Nothing was read yet: the new fields are grouped when the person asks for a report.
        model.basla(yerlesim);
        model.bitir();
        return true;
    }
    std::optional<PivotModeli> fresh = oku(yerlesim, ilerleme);
    if (!fresh)
        return false;
    // Reached only with a complete read; until here the old model and layout are still in place.
    model = std::move(*fresh);
    return true;
}

std::optional<QString> Analiz::EkranExcel(const YazmaIlerlemesi &ilerleme)
{
    QDir().mkpath(m_state.UserFolder);
    const QString path = disaAktarimYolu();
    if (!xlsxYaz(path, ilerleme))
        return std::nullopt;
    // Opening is optional: with dosyaAc unset the file is still written and its path returned.
    if (dosyaAc)
        dosyaAc(path);
    return path;
}

bool Analiz::xlsxYaz(const QString &path, const YazmaIlerlemesi &ilerleme) const
{
    // Rows are expanded on a copy, so the pivot on screen keeps its collapsed groups.
    PivotModeli full = model;
    full.hepsiniAc();
    const PivotYerlesimi &y = full.yerlesim();
    // At least one heading column is kept, because the grand total's caption needs a place even
    // without row fields. Three row fields put the values from column 3 on.
    const int headerColumns = std::max<int>(1, int(y.satirlar.size()));
    XlsxDosyasi xlsx(path, Baslik);
    QStringList captions = y.satirlar.isEmpty() ? QStringList {QString()} : y.satirlar;
    for (int c = 0; c < full.degerSutunu(); ++c)
        captions << full.sutunBasligi(c);
    xlsx.baslik(0, captions);
    xlsx.sabitle(1, headerColumns);
    for (int c = 0; c < headerColumns; ++c)
        xlsx.sutunGenisligi(c, 28);
    for (int c = 0; c < full.degerSutunu(); ++c)
        xlsx.sutunGenisligi(headerColumns + c, 16);
    const int toplam = full.satirSayisi();
    for (int r = 0; r < toplam; ++r) {
        // Asked at rows 0, 500, 1000 and so on; stopping returns before kaydet is reached.
        if (ilerleme && r % yazmaAdimi == 0 && !ilerleme(r, toplam))
            return false;
        const PivotModeli::Satir &row = full.satir(r);
        // Sheet row 0 holds the captions, hence r + 1. A group's caption goes into the column of
        // its level, so level 1 lands in column 1, while the grand total uses column 0.
        if (row.genelToplam)
            xlsx.hucre(r + 1, 0, PivotModeli::GenelToplamBasligi, XlsxDosyasi::Tur::Metin);
        else
            xlsx.hucre(r + 1, row.duzey, row.yol.last(), XlsxDosyasi::Tur::Metin);
        for (int c = 0; c < full.degerSutunu(); ++c) {
            // Tutar is written as an amount; the other measures are counts and are written as
            // whole numbers.
            const bool amount = full.sutunVerisi(c) == u"Tutar"_s;
            xlsx.hucre(r + 1, headerColumns + c, full.deger(r, c),
                amount ? XlsxDosyasi::Tur::Tutar : XlsxDosyasi::Tur::Tamsayi);
        }
    }
    // The final report is the last chance to stop, since the file is saved right after it.
    if (ilerleme && !ilerleme(toplam, toplam))
        return false;
    xlsx.kaydet();
    return true;
}

bool Analiz::TasarimiKaydet()
{
    if (!AskYesNo(m_state.prompt, u"Analiz Tasarımı Saklanacak ; Emin misiniz ?"_s))
        return false;
    // Created before asking, so the folder exists when a dialog starts in it.
    QDir().mkpath(tasarimKlasoru());
    const std::optional<QString> path = dosyaSec(tasarimKlasoru(), u"Tasarımı Kaydet"_s, true);
    if (!path)
        return false;
    // Replacing an existing file needs a second yes; a no leaves it untouched and returns false.
    if (QFileInfo::exists(*path)
        && !AskYesNo(m_state.prompt,
            QFileInfo(*path).fileName()
                + u" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"_s))
        return false;
    model.yerlesim().kaydet(*path);
    return true;
}

bool Analiz::TasarimiYukle()
{
    const std::optional<QString> path = dosyaSec(tasarimKlasoru(), u"Tasarımı Yukle"_s, false);
    if (!path)
        return false;
    // No progress function is passed, so a read needed by the loaded layout cannot be stopped by
    // one. An unsound layout leaves by exception and does not return false.
    yerlesimiDegistir(PivotYerlesimi::yukle(*path, alanlar(), olculer()));
    return true;
}
