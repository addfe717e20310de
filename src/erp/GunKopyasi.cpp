/*
 * Moves one day's rows from a park view to an ERP staging table inside a single transaction.
 * kopyala() takes the lock, then deletes or counts the day's rows, and hands the insert to ekle().
 * That matches the columns of both sides by name and picks either the PostgreSQL stream or batched
 * INSERT statements. Both ways must apply the same normalisation of empty values, once as SQL in
 * kopyaIfadesi() and once on the values in degerlerleEkle(). The commit comes last, so a failure
 * at any step leaves the table as it was.
 */
#include "erp/GunKopyasi.h"

#include "data/Connection.h"
#include "data/PostgresCopy.h"
#include "data/SqlText.h"
#include "data/Transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rows of one INSERT statement: large enough that a day goes in a few hundred round trips,
// within what SQL Server takes in one VALUES list.
constexpr int enFazlaSatir = 1000;

// Part of the lock name as well as the bound date: programs that wrote the day differently would
// take different locks and no longer exclude each other.
QString gunMetni(const QDate &gun)
{
    return gun.toString(u"yyyy-MM-dd"_s);
}

bool sayiTuru(const QMetaType &type)
{
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    // A flag counts as a number, so normalisation turns a null one into 0.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool bos(const QVariant &value)
{
    return value.isNull() || !value.isValid();
}

} // namespace

GunKopyasi::GunKopyasi(Connection &park, Connection &erp, AktarimTablosu tablo)
    : m_park(park)
    , m_erp(erp)
    , m_tablo(std::move(tablo))
{
}

QString GunKopyasi::kilitAdi(const QString &tablo, const QDate &gun)
{
    // The table name is put in upper case, so that a different spelling of it still gives the same
    // lock.
    return u"Netsis aktarimi/%1/%2"_s.arg(tablo.toUpper(), gunMetni(gun));
}

QString GunKopyasi::gunKosulu() const
{
    // The number of placeholders here must match the values gunParametreleri() returns, in the
    // same order: the day, then the application name.
    return m_tablo.uygulamaAdi.isEmpty() ? u"TARIH = ?"_s : u"TARIH = ? AND UYGULAMA_ADI = ?"_s;
}

QVariantList GunKopyasi::gunParametreleri(const QDate &gun) const
{
    QVariantList values {gunMetni(gun)};
    if (!m_tablo.uygulamaAdi.isEmpty())
        values << m_tablo.uygulamaAdi;
    return values;
}

GunKopyasi::Sonuc GunKopyasi::kopyala(const QDate &gun, bool yenidenAktar)
{
    Sonuc sonuc;
    Transaction islem(m_erp);
    m_erp.execute(m_erp.dialect().transactionLock(), {kilitAdi(m_tablo.hedef, gun)});
    // Counted after the lock: a copy that held it before us has committed its rows by now.
    if (yenidenAktar) {
        QSqlQuery silme = m_erp.execute(
            u"DELETE FROM %1 WHERE %2"_s.arg(m_tablo.hedef, gunKosulu()), gunParametreleri(gun));
        // Qt reports -1 when the driver does not know the count; that is shown as 0.
        sonuc.silinen = std::max(silme.numRowsAffected(), 0);
    } else {
        QSqlQuery sayim
            = m_erp.execute(u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(m_tablo.hedef, gunKosulu()),
                gunParametreleri(gun));
        if (sayim.next() && sayim.value(0).toLongLong() > 0) {
            sonuc.zatenVardi = true;
            // Leaves without a commit, as nothing has been written.
            return sonuc;
        }
    }
    sonuc.eklenen = ekle(gun, islem);
    islem.commit();
    return sonuc;
}

QList<GunKopyasi::Sutun> GunKopyasi::sutunlar(const QStringList &kaynakAlanlari)
{
    const SqlDialect dialect = m_erp.dialect();
    QStringList sunucununDoldurdugu;
    // An empty query means the dialect has nothing to ask; the field flags below then decide
    // alone.
    if (const QString sql = dialect.generatedColumnsQuery(); !sql.isEmpty()) {
        QSqlQuery query = m_erp.execute(sql, {m_tablo.hedef});
        while (query.next())
            if (query.value(1).toInt() != 0 || query.value(2).toInt() != 0)
                sunucununDoldurdugu << query.value(0).toString().toUpper();
    }
    // The condition is never true, so the statement brings the column descriptions and no rows.
    const QSqlRecord hedef
        = m_erp.execute(u"SELECT * FROM %1 WHERE 1=0"_s.arg(m_tablo.hedef)).record();
    QList<Sutun> result;
    for (int i = 0; i < hedef.count(); ++i) {
        const QSqlField alan = hedef.field(i);
        Sutun sutun;
        // Both sides are compared in upper case, since the two servers may report names in
        // different case. QString::toUpper() does not follow the locale, so "i" becomes "I" on a
        // Turkish system too.
        sutun.ad = alan.name().toUpper();
        // Columns the server fills itself are left out of the insert, which would otherwise try to
        // give them a value.
        if (alan.isAutoValue() || alan.isReadOnly() || sunucununDoldurdugu.contains(sutun.ad))
            continue;
        sutun.kaynak = int(kaynakAlanlari.indexOf(sutun.ad));
        sutun.sayi = sayiTuru(alan.metaType());
        sutun.metin = alan.metaType().id() == QMetaType::QString;
        // The letters may stand anywhere in the name. Such a column keeps its null, because 0
        // would look like a real key.
        sutun.idAdi = sutun.ad.contains(u"ID"_s);
        // A column the view lacks keeps the table's default, except the numbers the
        // normalisation turns into 0.
        const bool sifirla = m_tablo.bosDegerleriDuzelt && sutun.sayi && !sutun.idAdi;
        if (sutun.kaynak >= 0 || sifirla)
            result << sutun;
    }
    return result;
}

QStringList GunKopyasi::kaynakAlanlari()
{
    QStringList result;
    const QSqlRecord kayit
        = m_park.execute(u"SELECT * FROM %1 WHERE 1=0"_s.arg(m_tablo.kaynak)).record();
    for (int i = 0; i < kayit.count(); ++i)
        result << kayit.fieldName(i);
    return result;
}

int GunKopyasi::ekle(const QDate &gun, Transaction &islem)
{
    try {
        const QStringList kaynak = kaynakAlanlari();
        QStringList buyukHarfle;
        // The upper-case copy is for matching and the original spelling for quoting in the COPY
        // query. Both have the same order, so an index found in one is valid in the other.
        for (const QString &ad : kaynak)
            buyukHarfle << ad.toUpper();
        const QList<Sutun> hedef = sutunlar(buyukHarfle);
        // Also keeps degerlerleEkle() from dividing by zero columns when it sizes its batches.
        if (hedef.isEmpty())
            return 0;
        if (PostgresCopy::available(m_park, m_erp))
            return int(kopyaIleEkle(gun, hedef, kaynak));
        return degerlerleEkle(gun, hedef, islem);
    } catch (...) {
        // An error from degerlerleEkle() was already rolled back there, so on that path rollback()
        // is called a second time.
        islem.rollback();
        throw;
    }
}

QString GunKopyasi::kopyaIfadesi(const Sutun &sutun, const QStringList &kaynakAlanlari,
                                 const QString &tur) const
{
    const SqlDialect dialect = m_park.dialect();
    // Cast on the park's side to the staging column's type, so that the text the park writes is
    // the text that column reads (a flag goes as a boolean into a boolean, as 1 or 0 into a
    // number). The type carries no length: a text too long is refused by the staging table,
    // never cut.
    const QString deger = sutun.kaynak >= 0
        ? u"CAST(%1 AS %2)"_s.arg(dialect.quoteIdentifier(kaynakAlanlari.at(sutun.kaynak)), tur)
        : u"CAST(NULL AS %1)"_s.arg(tur);
    // With normalisation, a text column becomes NULLIF(CAST(x AS text), '') and an integer one
    // COALESCE(CAST(x AS integer), CAST(0 AS integer)). An ID column stays a plain CAST and keeps
    // its null.
    if (!m_tablo.bosDegerleriDuzelt)
        return deger;
    if (sutun.metin)
        return u"NULLIF(%1, '')"_s.arg(deger);
    if (sutun.sayi && !sutun.idAdi)
        return u"COALESCE(%1, CAST(0 AS %2))"_s.arg(deger, tur);
    return deger;
}

qint64 GunKopyasi::kopyaIleEkle(
    const QDate &gun, const QList<Sutun> &hedef, const QStringList &kaynakAlanlari)
{
    QHash<QString, QString> turler;
    {
        // Passing NULL as the modifier gives "character varying" without its length. The
        // conditions drop system columns and columns removed from the table, which the catalogue
        // still lists.
        QSqlQuery query = m_erp.execute(
            u"SELECT attname, format_type(atttypid, NULL) FROM pg_attribute "
            "WHERE attrelid = CAST(? AS regclass) AND attnum > 0 AND NOT attisdropped"_s,
            {m_tablo.hedef});
        while (query.next())
            turler.insert(query.value(0).toString().toUpper(), query.value(1).toString());
    }
    QStringList adlar;
    QStringList ifadeler;
    // Names and expressions are built in one pass, because COPY matches them by position only.
    for (const Sutun &sutun : hedef) {
        adlar << sutun.ad;
        ifadeler << kopyaIfadesi(sutun, kaynakAlanlari, turler.value(sutun.ad));
    }
    // The day is written into the text because PostgreSQL's COPY takes no bound parameters.
    return PostgresCopy::stream(m_park,
        u"COPY (SELECT %1 FROM %2 WHERE TARIH = %3) TO STDOUT"_s.arg(
            ifadeler.join(u", "_s), m_tablo.kaynak, SqlDateLiteral(gun)),
        m_erp, u"COPY %1 (%2) FROM STDIN"_s.arg(m_tablo.hedef, adlar.join(u", "_s)));
}

int GunKopyasi::degerlerleEkle(const QDate &gun, const QList<Sutun> &hedef, Transaction &islem)
{
    // The statements outlive the work, so that a failed transaction is rolled back before
    // they are freed.
    QSqlQuery tamParti(m_erp.database());
    QSqlQuery artan(m_erp.database());
    try {
        // Read with full precision: amounts travel as the decimal text the server sent, so the
        // ERP gets them to the last digit.
        QSqlQuery kaynak(m_park.database());
        // The rows are read once from start to end, so the query need not keep those already
        // passed.
        kaynak.setForwardOnly(true);
        kaynak.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!kaynak.prepare(u"SELECT * FROM %1 WHERE TARIH = ?"_s.arg(m_tablo.kaynak)))
            m_park.raise(kaynak.lastError());
        kaynak.bindValue(0, gunMetni(gun));
        if (!kaynak.exec())
            m_park.raise(kaynak.lastError());

        QStringList adlar;
        for (const Sutun &sutun : hedef)
            adlar << sutun.ad;
        // One row's placeholders, for three columns "(?, ?, ?)"; komut() repeats it once per row.
        const QString satirYeri = u'(' + QStringList(hedef.size(), u"?"_s).join(u", "_s) + u')';
        const auto komut = [&](int satirSayisi) {
            return u"INSERT INTO %1 (%2) VALUES %3"_s.arg(m_tablo.hedef, adlar.join(u", "_s),
                QStringList(satirSayisi, satirYeri).join(u", "_s));
        };
        // A limit of 2000 parameters and 40 columns gives 50 rows a statement; one column would
        // give 2000 and is cut to 1000. The lower bound matters too: with 0 the batch would never
        // count as full in the loop below.
        const int parti = std::clamp(
            m_erp.dialect().maxBoundParameters() / int(hedef.size()), 1, enFazlaSatir);

        bool hazir = false;
        QVariantList degerler;
        degerler.reserve(parti * hedef.size());
        const auto gonder = [&](int satirSayisi) {
            // Full batches share one statement that is prepared once and run again. The remainder
            // has fewer rows and so a different text, which needs a statement of its own.
            QSqlQuery &query = satirSayisi == parti ? tamParti : artan;
            if (&query == &artan || !hazir) {
                if (!query.prepare(komut(satirSayisi)))
                    m_erp.raise(query.lastError());
                hazir = hazir || &query == &tamParti;
            }
            // Values lie row after row in the order of hedef: with three columns, index 4 is the
            // second column of the second row.
            for (int i = 0; i < degerler.size(); ++i)
                query.bindValue(i, degerler.at(i));
            if (!query.exec())
                m_erp.raise(query.lastError());
            // Without this the next batch would start with the rows just sent.
            degerler.clear();
        };

        int eklenen = 0;
        int partide = 0;
        while (kaynak.next()) {
            for (const Sutun &sutun : hedef) {
                QVariant deger = sutun.kaynak >= 0 ? kaynak.value(sutun.kaynak) : QVariant();
                // The counterpart of kopyaIfadesi() for values: empty text becomes null, and a
                // null number outside the ID columns becomes 0. A column the view lacks arrives
                // here as an invalid value and takes the same path.
                if (m_tablo.bosDegerleriDuzelt) {
                    if (sutun.metin && !bos(deger) && deger.toString().isEmpty())
                        deger = QVariant();
                    else if (sutun.sayi && !sutun.idAdi && bos(deger))
                        deger = 0;
                }
                degerler << deger;
            }
            ++eklenen;
            if (++partide == parti) {
                gonder(partide);
                partide = 0;
            }
        }
        // next() returns false on an error as well as at the end. Without this check a day read
        // halfway would be committed as complete.
        if (kaynak.lastError().isValid())
            m_park.raise(kaynak.lastError());
        // With batches of 50, a day of 120 rows sends two full ones in the loop and the last 20
        // here.
        if (partide > 0)
            gonder(partide);
        return eklenen;
    } catch (...) {
        islem.rollback();
        throw;
    }
}
