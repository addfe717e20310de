#pragma once

#include "reports/PivotModeli.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class MainState;
class SqlDialect;

// The pivot analysis over the sales totals view: the statement for the chosen date kind and
// days, the aggregating model fed from it, the layouts kept in files of the layout folder and
// the spreadsheet export of what the pivot shows.
class Analiz
{
public:
    enum class Rapor { Satis = 0, Gelir = 1, Giris = 2 };

    static inline const QString Baslik = QStringLiteral("Analizler");
    static constexpr int ZamanAsimi = 600;

    // The fields of the view in the order the statement selects them, and the summed ones.
    static const QStringList &alanlar();
    static const QStringList &olculer();
    // Columns: Bireysel_Kurumsal; rows: NeskYeri, Kart_Bilet, Urun; data: Adet, Tutar.
    static PivotYerlesimi baslangicYerlesimi();

    // The statement; without a first day the design statement, which returns no rows.
    static QString sorgu(
        const SqlDialect &dialect, int portalId, Rapor rapor, const QDate &ilk, const QDate &son);
    // The statement's records grouped by the database by the layout's grouping fields, with
    // the measures summed: what the model is fed, so that no raw record reaches the program.
    static QString grupluSorgu(const QString &sorgu, const PivotYerlesimi &yerlesim);
    // "Kullanıcı klasörü" + caption + ".xlsx".
    QString disaAktarimYolu() const;
    // The program folder + "Cross/FAnaliz/".
    QString tasarimKlasoru() const;

    explicit Analiz(MainState &state);

    PivotModeli model;
    Rapor rapor = Rapor::Satis;
    QDate ilkTarih;
    QDate sonTarih;
    // Asks for a layout file in a folder, with no filter; the window starts its dialog there.
    std::function<std::optional<QString>(
        const QString &folder, const QString &title, bool forSaving)>
        dosyaSec;
    // Opens an exported file with the desktop's program (the window sets it).
    std::function<void(const QString &path)> dosyaAc;

    // Told every tenth of a second while the view is read: the seconds gone and the grouped
    // rows read so far. False stops the read; the server is asked to stop the statement.
    using OkumaIlerlemesi = std::function<bool(int saniye, int satir)>;
    // Told every few hundred rows of an export: rows written, rows in all. False stops the
    // export, and no file is left.
    using YazmaIlerlemesi = std::function<bool(int yazilan, int toplam)>;
    static constexpr int yazmaAdimi = 500;

    // "Raporla": reads the view for the days and aggregates it under the current layout.
    // False when the progress stopped it: the pivot then stays as it was. Throws NeskError
    // for a first day after the second and for database errors.
    bool Raporla(const OkumaIlerlemesi &ilerleme = {});
    // A layout from the field areas: regrouped from the sums when it can be, otherwise the
    // view is read again. Throws NeskError (and keeps the current layout) when it is unsound;
    // false, with the current layout kept, when the progress stopped the read.
    bool yerlesimiDegistir(const PivotYerlesimi &yerlesim, const OkumaIlerlemesi &ilerleme = {});
    // "Ekran -> Excel": the pivot with every row expanded into the user's folder, then opened.
    // Returns the file written, or nothing when the progress stopped it. Throws NeskError when
    // it cannot be written.
    std::optional<QString> EkranExcel(const YazmaIlerlemesi &ilerleme = {});
    // False when the progress stopped it: then nothing was written.
    bool xlsxYaz(const QString &path, const YazmaIlerlemesi &ilerleme = {}) const;
    // "Tasarımı Kaydet" / "Tasarımı Yukle": true when a layout was stored or loaded.
    bool TasarimiKaydet();
    bool TasarimiYukle();

private:
    // The view's sums for the days and kind grouped under `yerlesim`; nothing when the
    // progress stopped the read.
    std::optional<PivotModeli> oku(const PivotYerlesimi &yerlesim, const OkumaIlerlemesi &ilerleme);

    MainState &m_state;
    // Whether the model holds the sums of the current days and kind.
    bool m_okundu = false;
};
