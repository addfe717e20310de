/*
 * Wraps one libxlsxwriter workbook from creation to closing. The constructor makes the sheet and
 * the shared cell formats, the writing calls fill cells held in memory, and kaydet() ends the work
 * by writing the file. An object destroyed before kaydet() closes the workbook and deletes its
 * file. Rows and columns count from 0.
 */
#include "reports/XlsxDosyasi.h"

#include "data/NeskError.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds become a fraction of the seconds: 12 s and 250 ms give 12.25.
lxw_datetime excelTarihi(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

} // namespace

XlsxDosyasi::XlsxDosyasi(const QString &path, const QString &sheetName)
    : m_path(path)
{
    lxw_workbook_options options {};
    // Cells stay in memory until closing, so they may be written in any order.
    options.constant_memory = LXW_FALSE;
    m_workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!m_workbook)
        throw NeskError(u"%1 dosyası oluşturulamadı."_s.arg(path));
    // Excel limits a sheet name to 31 characters, and the library refuses a longer one.
    m_sheet = workbook_add_worksheet(m_workbook, sheetName.left(31).toUtf8().constData());
    m_header = workbook_add_format(m_workbook);
    format_set_bold(m_header);
    format_set_bottom(m_header, LXW_BORDER_THIN);
    m_amount = workbook_add_format(m_workbook);
    format_set_num_format(m_amount, "#,##0.00");
    m_date = workbook_add_format(m_workbook);
    format_set_num_format(m_date, "dd.mm.yyyy");
    m_dateTime = workbook_add_format(m_workbook);
    format_set_num_format(m_dateTime, "dd.mm.yyyy hh:mm:ss");
}

XlsxDosyasi::~XlsxDosyasi()
{
    if (m_saved)
        return;
    // workbook_close() is the only way to free the workbook; it writes the file, which an
    // unfinished export must not leave behind.
    workbook_close(m_workbook);
    QFile::remove(m_path);
}

void XlsxDosyasi::baslik(int row, const QStringList &captions)
{
    for (int column = 0; column < captions.size(); ++column)
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
            captions.at(column).toUtf8().constData(), m_header);
}

void XlsxDosyasi::sabitle(int row, int column)
{
    worksheet_freeze_panes(m_sheet, lxw_row_t(row), lxw_col_t(column));
}

void XlsxDosyasi::hucre(int row, int column, const QVariant &value, Tur tur)
{
    // Must come before the conversions, or a NULL amount would be written as 0.00.
    if (value.isNull())
        return;
    const auto r = lxw_row_t(row);
    const auto c = lxw_col_t(column);
    switch (tur) {
    case Tur::Tamsayi:
        worksheet_write_number(m_sheet, r, c, value.toDouble(), nullptr);
        return;
    case Tur::Tutar:
        worksheet_write_number(m_sheet, r, c, value.toDouble(), m_amount);
        return;
    case Tur::Tarih: {
        lxw_datetime d = excelTarihi(value.toDateTime());
        // Drops the time of day, so the cell holds a whole day even when the value was a
        // date-time.
        d.hour = d.min = 0;
        d.sec = 0;
        worksheet_write_datetime(m_sheet, r, c, &d, m_date);
        return;
    }
    case Tur::TarihSaat: {
        lxw_datetime d = excelTarihi(value.toDateTime());
        worksheet_write_datetime(m_sheet, r, c, &d, m_dateTime);
        return;
    }
    case Tur::Metin:
        break;
    }
    // Text gets here by leaving the switch; the other kinds have already returned.
    worksheet_write_string(m_sheet, r, c, value.toString().toUtf8().constData(), nullptr);
}

void XlsxDosyasi::sutunGenisligi(int column, double width)
{
    worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
}

void XlsxDosyasi::kaydet()
{
    // Set before closing because workbook_close() frees the workbook even when it fails, and the
    // destructor must not close it a second time. The sheet and formats are freed with it, so no
    // writing call may follow.
    m_saved = true;
    const lxw_error error = workbook_close(m_workbook);
    if (error != LXW_NO_ERROR)
        throw NeskError(
            u"%1 dosyasına yazılamadı: %2"_s.arg(m_path, QString::fromUtf8(lxw_strerror(error))));
}

// The tutar flag matters for the listed integer types alone: an Int is Tamsayi with false and
// Tutar with true, while a Double is Tutar either way. Types without a case, such as QTime or
// Bool, are written as text.
XlsxDosyasi::Tur XlsxDosyasi::turu(const QMetaType &type, bool tutar)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return tutar ? Tur::Tutar : Tur::Tamsayi;
    case QMetaType::Double:
    case QMetaType::Float:
        return Tur::Tutar;
    case QMetaType::QDate:
        return Tur::Tarih;
    case QMetaType::QDateTime:
        return Tur::TarihSaat;
    default:
        return Tur::Metin;
    }
}
