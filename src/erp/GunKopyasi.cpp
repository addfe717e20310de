#include "erp/GunKopyasi.h"

#include "data/Connection.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rows of one INSERT statement: large enough that a day goes in a few hundred round trips,
// within what SQL Server takes in one VALUES list.
constexpr int enFazlaSatir = 1000;
// Rows of one INSERT whose rows travel as one JSON text: a day goes in a few statements while
// the text of one stays a few megabytes.
constexpr int jsonPartisi = 5000;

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

// A value as JSON the server reads by its column's type: null, or a string in the type's input
// form (so amounts keep every digit the park sent).
void jsonDegeriEkle(QString &json, const QVariant &value)
{
    if (bos(value)) {
        json += u"null"_s;
        return;
    }
    QString text;
    switch (value.typeId()) {
    case QMetaType::Bool:
        text = value.toBool() ? u"1"_s : u"0"_s;
        break;
    case QMetaType::QDate:
        text = value.toDate().toString(u"yyyy-MM-dd"_s);
        break;
    case QMetaType::QDateTime:
        text = value.toDateTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
        break;
    default:
        text = value.toString();
    }
    json += u'"';
    for (const QChar c : std::as_const(text)) {
        if (c == u'"' || c == u'\\') {
            json += u'\\';
            json += c;
        } else if (c.unicode() < 0x20) {
            json += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
        } else {
            json += c;
        }
    }
    json += u'"';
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
    return u"Netsis aktarimi/%1/%2"_s.arg(tablo.toUpper(), gunMetni(gun));
}

QString GunKopyasi::gunKosulu() const
{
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
        sonuc.silinen = std::max(silme.numRowsAffected(), 0);
    } else {
        QSqlQuery sayim
            = m_erp.execute(u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(m_tablo.hedef, gunKosulu()),
                gunParametreleri(gun));
        if (sayim.next() && sayim.value(0).toLongLong() > 0) {
            sonuc.zatenVardi = true;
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
    if (const QString sql = dialect.generatedColumnsQuery(); !sql.isEmpty()) {
        QSqlQuery query = m_erp.execute(sql, {m_tablo.hedef});
        while (query.next())
            if (query.value(1).toInt() != 0 || query.value(2).toInt() != 0)
                sunucununDoldurdugu << query.value(0).toString().toUpper();
    }
    const QSqlRecord hedef
        = m_erp.execute(u"SELECT * FROM %1 WHERE 1=0"_s.arg(m_tablo.hedef)).record();
    QList<Sutun> result;
    for (int i = 0; i < hedef.count(); ++i) {
        const QSqlField alan = hedef.field(i);
        Sutun sutun;
        sutun.ad = alan.name().toUpper();
        if (alan.isAutoValue() || alan.isReadOnly() || sunucununDoldurdugu.contains(sutun.ad))
            continue;
        sutun.kaynak = int(kaynakAlanlari.indexOf(sutun.ad));
        sutun.sayi = sayiTuru(alan.metaType());
        sutun.metin = alan.metaType().id() == QMetaType::QString;
        sutun.idAdi = sutun.ad.contains(u"ID"_s);
        // A column the view lacks keeps the table's default, except the numbers the
        // normalisation turns into 0.
        const bool sifirla = m_tablo.bosDegerleriDuzelt && sutun.sayi && !sutun.idAdi;
        if (sutun.kaynak >= 0 || sifirla)
            result << sutun;
    }
    return result;
}

int GunKopyasi::ekle(const QDate &gun, Transaction &islem)
{
    // The statements outlive the work, so that a failed transaction is rolled back before
    // they are freed.
    QSqlQuery tamParti(m_erp.database());
    QSqlQuery artan(m_erp.database());
    try {
        // Read with full precision: amounts travel as the decimal text the server sent, so the
        // ERP gets them to the last digit.
        QSqlQuery kaynak(m_park.database());
        kaynak.setForwardOnly(true);
        kaynak.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!kaynak.prepare(u"SELECT * FROM %1 WHERE TARIH = ?"_s.arg(m_tablo.kaynak)))
            m_park.raise(kaynak.lastError());
        kaynak.bindValue(0, gunMetni(gun));
        if (!kaynak.exec())
            m_park.raise(kaynak.lastError());

        QStringList kaynakAlanlari;
        const QSqlRecord kayit = kaynak.record();
        for (int i = 0; i < kayit.count(); ++i)
            kaynakAlanlari << kayit.fieldName(i).toUpper();
        const QList<Sutun> hedef = sutunlar(kaynakAlanlari);
        if (hedef.isEmpty())
            return 0;

        QStringList adlar;
        for (const Sutun &sutun : hedef)
            adlar << sutun.ad;
        const QString jsonKomutu = m_erp.dialect().insertFromJsonRows(m_tablo.hedef, adlar);
        const bool jsonIle = !jsonKomutu.isEmpty();
        const QString satirYeri = u'(' + QStringList(hedef.size(), u"?"_s).join(u", "_s) + u')';
        const auto komut = [&](int satirSayisi) {
            return u"INSERT INTO %1 (%2) VALUES %3"_s.arg(m_tablo.hedef, adlar.join(u", "_s),
                QStringList(satirSayisi, satirYeri).join(u", "_s));
        };
        const int parti = jsonIle
            ? jsonPartisi
            : std::clamp(m_erp.dialect().maxBoundParameters() / int(hedef.size()), 1, enFazlaSatir);
        QStringList jsonAnahtarlari;
        for (const QString &ad : std::as_const(adlar))
            jsonAnahtarlari << u'"' + ad.toLower() + u"\":"_s;

        bool hazir = false;
        QVariantList degerler;
        QString json;
        if (!jsonIle)
            degerler.reserve(parti * hedef.size());
        const auto gonder = [&](int satirSayisi) {
            QSqlQuery &query = satirSayisi == parti ? tamParti : artan;
            if (&query == &artan || !hazir) {
                if (!query.prepare(jsonIle ? jsonKomutu : komut(satirSayisi)))
                    m_erp.raise(query.lastError());
                hazir = hazir || &query == &tamParti;
            }
            if (jsonIle) {
                json += u']';
                query.bindValue(0, json);
            } else {
                for (int i = 0; i < degerler.size(); ++i)
                    query.bindValue(i, degerler.at(i));
            }
            if (!query.exec())
                m_erp.raise(query.lastError());
            degerler.clear();
            json.clear();
        };

        int eklenen = 0;
        int partide = 0;
        while (kaynak.next()) {
            if (jsonIle)
                json += partide == 0 ? u"[{"_s : u",{"_s;
            for (int i = 0; i < hedef.size(); ++i) {
                const Sutun &sutun = hedef.at(i);
                QVariant deger = sutun.kaynak >= 0 ? kaynak.value(sutun.kaynak) : QVariant();
                if (m_tablo.bosDegerleriDuzelt) {
                    if (sutun.metin && !bos(deger) && deger.toString().isEmpty())
                        deger = QVariant();
                    else if (sutun.sayi && !sutun.idAdi && bos(deger))
                        deger = 0;
                }
                if (jsonIle) {
                    if (i > 0)
                        json += u',';
                    json += jsonAnahtarlari.at(i);
                    jsonDegeriEkle(json, deger);
                } else {
                    degerler << deger;
                }
            }
            if (jsonIle)
                json += u'}';
            ++eklenen;
            if (++partide == parti) {
                gonder(partide);
                partide = 0;
            }
        }
        if (kaynak.lastError().isValid())
            m_park.raise(kaynak.lastError());
        if (partide > 0)
            gonder(partide);
        return eklenen;
    } catch (...) {
        islem.rollback();
        throw;
    }
}
