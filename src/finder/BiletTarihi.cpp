#include "finder/BiletTarihi.h"

#include "app/MainState.h"
#include "data/Prompt.h"
#include "data/Transaction.h"
#include "finder/DegisiklikGirdisi.h"
#include "finder/KartBul.h"

using namespace Qt::StringLiterals;

BiletTarihi::BiletTarihi(MainState &state, KartBul &bul)
    : m_state(state)
    , m_bul(bul)
{
}

QStringList BiletTarihi::sorgular(const SqlDialect &dialect)
{
    return {u"UPDATE "_s + (dialect.isTSql() ? u"TOP (1) "_s : QString())
            + dialect.quoteIdentifier(u"PACKAGETOUR_RESERVATION"_s)
            + u" SET TOURSTART=? WHERE ID = ?"_s,
        u"UPDATE "_s + dialect.quoteIdentifier(u"PACKAGETOUR_RESERVATION_GUEST"_s)
            + u" SET VALIDEND=? WHERE RESID = ?"_s};
}

bool BiletTarihi::TarihDegistir()
{
    if (!m_bul.KanalYetkiKontrol())
        return false;
    if (m_bul.tBilet2.odakDegeri(u"BILETDURUMU"_s).toString() != u"Aktif"_s) {
        m_state.prompt.message(u"Sadece Aktif Biletlerin Tarihini Değiştirebilirsiniz."_s);
        return false;
    }
    const QDate gecerlilik = m_bul.tBilet2.odakDegeri(u"VALIDEND"_s).toDateTime().date();
    if (!gecerlilik.isValid())
        return false;
    const QDate bugun = m_bul.bugun();
    if (bugun > gecerlilik) {
        m_state.prompt.message(u"Geçmiş tarihli biletlerin tarihleri değiştirilemez."_s);
        return false;
    }
    const std::optional<QDate> yeni = tarihSor ? tarihSor(gecerlilik, bugun) : std::nullopt;
    if (!yeni || !yeni->isValid() || *yeni == gecerlilik)
        return false;
    if (m_state.prompt.question(u"İlgili Tüm Biletlerin Geçerlilik Bitiş Tarihleri Güncellencek. "
                                "Vazgeçilsin mi?"_s))
        return false;

    const qint64 resId = m_bul.GetBiletResID();
    Connection &db = m_state.connections.DB;
    {
        Transaction tx(db);
        for (const QString &sql : sorgular(db.dialect()))
            db.execute(sql, {*yeni, resId});
        tx.commit();
    }
    DegisiklikGirdisi::kaydet(m_state, u"BiletTarih"_s, resId, {}, yeni->toString(u"dd.MM.yyyy"_s));
    DegisiklikGirdisi::yenile(m_bul.tBilet2);
    return true;
}
