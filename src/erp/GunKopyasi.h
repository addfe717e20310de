#pragma once

#include "erp/AktarimTablosu.h"

#include <QDate>
#include <QString>

class Connection;
class Transaction;

// Copies one day of one view into its staging table, all or nothing. In one transaction on
// the ERP connection it takes a lock named after the table and the day, deletes the day's
// rows when asked to copy it again, stops when the day is there already, and inserts the
// view's rows: between two PostgreSQL databases by the server's bulk COPY, as text that never
// becomes values in this program, otherwise with bound parameters. Any error rolls the
// transaction back, so the table keeps the rows it had, and is raised to the caller. The lock
// keeps two programs (a window and the command line, or two windows) from both finding the
// day missing and copying it twice.
class GunKopyasi
{
public:
    struct Sonuc
    {
        int silinen = 0;
        int eklenen = 0;
        // The day had rows and was left as it was.
        bool zatenVardi = false;
    };

    GunKopyasi(Connection &park, Connection &erp, AktarimTablosu tablo);

    // Raises DbError when the database refuses a step.
    Sonuc kopyala(const QDate &gun, bool yenidenAktar);

    // The name of the lock for a table and a day, the same in every program that copies.
    static QString kilitAdi(const QString &tablo, const QDate &gun);

private:
    struct Sutun
    {
        QString ad;
        // Index in the view's row; -1 for a column the view does not have (written as 0).
        int kaynak = -1;
        bool sayi = false;
        bool metin = false;
        bool idAdi = false;
    };

    QString gunKosulu() const;
    QVariantList gunParametreleri(const QDate &gun) const;
    QList<Sutun> sutunlar(const QStringList &kaynakAlanlari);
    // The view's column names as the park reports them.
    QStringList kaynakAlanlari();
    int ekle(const QDate &gun, Transaction &islem);
    // PostgreSQL on both sides: the park's COPY of the day streamed into the ERP's COPY.
    qint64 kopyaIleEkle(
        const QDate &gun, const QList<Sutun> &hedef, const QStringList &kaynakAlanlari);
    QString kopyaIfadesi(
        const Sutun &sutun, const QStringList &kaynakAlanlari, const QString &tur) const;
    // Otherwise multi-row INSERT statements with bound values.
    int degerlerleEkle(const QDate &gun, const QList<Sutun> &hedef, Transaction &islem);

    Connection &m_park;
    Connection &m_erp;
    AktarimTablosu m_tablo;
};
