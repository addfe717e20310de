/*
 * Collects a batch of candidate rows first, then takes each photo through reading, JPEG
 * conversion, file writing and the row update. DISPLAY_FIRMNAME ties the steps together: the
 * selection takes rows where it is NULL, and both updates require that it still is. A run ends
 * after the last row, at a cancel or at the first file that cannot be written, and the returned
 * counts tell these apart.
 */
#include "finder/ResimSikistirma.h"

#include "data/Connection.h"
#include "data/Prompt.h"
#include "sale/ResimKaydet.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

ResimSikistirma::ResimSikistirma(Connection &db, Prompt &prompt, const QString &photoFolder)
    : m_db(db)
    , m_prompt(prompt)
    , m_photoFolder(photoFolder)
{
}

ResimSikistirma::Sonuc ResimSikistirma::calistir(
    const std::function<bool(int, int)> &ilerleme, int azami)
{
    Sonuc sonuc;
    if (m_photoFolder.isEmpty() || !QDir(m_photoFolder).exists()) {
        m_prompt.message(u"Resimler sıkıştırılamadı: resim klasörüne ulaşılamıyor ("_s
            + m_photoFolder + u")."_s);
        return sonuc;
    }
    const SqlDialect d = m_db.dialect();
    const QString length = d.isTSql() ? u"DATALENGTH(PHOTO)"_s : u"OCTET_LENGTH(PHOTO)"_s;
    QList<std::pair<qint64, QString>> satirlar;
    {
        // The integer division matches sizes from 1228800 to 1229823 bytes. Only IDs and UIDs are
        // fetched here; each photo is read later by its ID.
        QSqlQuery q = m_db.execute(u"SELECT "_s + d.topClause(azami)
            + u"ID, GUESTUID FROM PACKAGETOUR_RESERVATION_TEMPDATA"_s + d.tableHint()
            + u" WHERE PHOTO IS NOT NULL AND DISPLAY_FIRMNAME IS NULL AND "_s + length
            + u"/1024=1200 AND GUESTUID IS NOT NULL ORDER BY ID"_s + d.limitClause(azami));
        while (q.next())
            satirlar.append({q.value(0).toLongLong(), q.value(1).toString()});
    }
    sonuc.toplam = int(satirlar.size());
    int yapilan = 0;
    for (const auto &[id, uid] : satirlar) {
        const Satir satir = sikistir(id, uid);
        // The failed row is not counted as done, so it stays in kalan: with 10 rows and a failure
        // at the fourth, yapilan is 3 and kalan 7.
        if (satir == Satir::Yazilamadi) {
            sonuc.yazilamadi = true;
            break;
        }
        // The conditional picks the counter to raise, so the two counters together equal yapilan.
        ++(satir == Satir::Sikistirildi ? sonuc.sikistirilan : sonuc.okunamayan);
        ++yapilan;
        if (ilerleme && !ilerleme(yapilan, sonuc.toplam)) {
            // A cancel answered after the last row left nothing undone and is not reported as one.
            sonuc.iptal = yapilan < sonuc.toplam;
            break;
        }
    }
    sonuc.kalan = sonuc.toplam - yapilan;
    return sonuc;
}

QString ResimSikistirma::ozet(const Sonuc &sonuc)
{
    QString text = QString::number(sonuc.sikistirilan) + u" resim sıkıştırıldı"_s;
    if (sonuc.okunamayan)
        text += u", "_s + QString::number(sonuc.okunamayan) + u" resim okunamadı"_s;
    if (sonuc.yazilamadi)
        return text + u"; resim dosyası yazılamadığı için durduruldu, kalan "_s
            + QString::number(sonuc.kalan) + u" resim bir sonraki çalıştırmada sıkıştırılır."_s;
    return text + (sonuc.iptal ? u" (iptal edildi)."_s : u"."_s);
}

ResimSikistirma::Satir ResimSikistirma::sikistir(qint64 id, const QString &guestUid)
{
    // The selection tests the mark only for NULL, so the locale's date format has no effect on
    // which rows are taken.
    const QString isaret = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    QByteArray jpeg;
    {
        // A row deleted since the selection leaves jpeg empty and takes the unreadable path below,
        // where the UPDATE matches nothing.
        QSqlQuery q = m_db.execute(
            u"SELECT PHOTO FROM PACKAGETOUR_RESERVATION_TEMPDATA WHERE ID = ?"_s, {id});
        if (q.next())
            jpeg = ResimJpeg(QImage::fromData(q.value(0).toByteArray()));
    }
    // A photo that is no picture, or whose UID names no file, is marked all the same: taken
    // again it would fail again, on every run. A file that cannot be written is the folder's
    // failure, not the row's: the row stays for the next run.
    if (jpeg.isEmpty() || ResimDosyasi(guestUid, m_photoFolder).isEmpty()) {
        m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION_TEMPDATA SET DISPLAY_FIRMNAME = ?"
                     " WHERE ID = ? AND DISPLAY_FIRMNAME IS NULL"_s,
            {isaret, id});
        return Satir::Okunamadi;
    }
    // The file comes before the row: if it fails, the stored photo is unchanged and unmarked. If
    // the update after it fails, the row is still a candidate and the next run writes the file
    // again.
    if (!ResimDosyasiYaz(m_prompt, jpeg, guestUid, m_photoFolder))
        return Satir::Yazilamadi;
    m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION_TEMPDATA SET PHOTO = ?, DISPLAY_FIRMNAME = ?"
                 " WHERE ID = ? AND DISPLAY_FIRMNAME IS NULL"_s,
        {jpeg, isaret, id});
    return Satir::Sikistirildi;
}
