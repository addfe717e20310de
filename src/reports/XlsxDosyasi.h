#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// One xlsx workbook with one sheet, written with libxlsxwriter: a bold header row, frozen
// under the header (and beside the first columns when asked), and cells of their real kind —
// dates and date-times as spreadsheet dates, whole numbers as numbers, amounts as numbers
// shown with two decimals, everything else as text. The file is written by kaydet(); a file
// that cannot be written is a NeskError naming it. Without kaydet() nothing is left behind.
class XlsxDosyasi
{
public:
    enum class Tur { Metin, Tamsayi, Tutar, Tarih, TarihSaat };

    XlsxDosyasi(const QString &path, const QString &sheetName);
    ~XlsxDosyasi();
    XlsxDosyasi(const XlsxDosyasi &) = delete;
    XlsxDosyasi &operator=(const XlsxDosyasi &) = delete;

    void baslik(int row, const QStringList &captions);
    // Keeps the rows above row and the columns left of column on screen while scrolling.
    void sabitle(int row, int column);
    // A null value leaves the cell empty.
    void hucre(int row, int column, const QVariant &value, Tur tur);
    void sutunGenisligi(int column, double width);
    void kaydet();

    // The kind a value of that metatype is written as.
    static Tur turu(const QMetaType &type, bool tutar);

private:
    QString m_path;
    lxw_workbook *m_workbook;
    lxw_worksheet *m_sheet;
    lxw_format *m_header;
    lxw_format *m_amount;
    lxw_format *m_date;
    lxw_format *m_dateTime;
    bool m_saved = false;
};
