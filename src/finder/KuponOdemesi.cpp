#include "finder/KuponOdemesi.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/Transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

FinderList::Definition satisBiletleri()
{
    return {u"tBiletler"_s, u"VW_TOURTICKETLIST"_s, u"RESID DESC, SERINO"_s,
        {u"RESID"_s, u"PNR"_s, u"SERINO"_s, u"VALIDEND"_s, u"TOURNAME"_s, u"NAME"_s, u"SURNAME"_s,
            u"TYPE"_s, u"PERSON_AMOUNT"_s, u"ISDISABLED"_s, u"PROMOCODE"_s},
        {u"ISDISABLED"_s}};
}

struct Alan
{
    QString caption;
    const QString KuponKaydi::*value;
    int size;
};

// The text columns of the commission and the most each holds.
const Alan alanlar[] = {
    {u"Adı Soyadı"_s, &KuponKaydi::COMPAY_NAME, 100},
    {u"TC No"_s, &KuponKaydi::COMPAY_IDNO, 20},
    {u"Acente Adı"_s, &KuponKaydi::COMPAY_COMPANYNAME, 150},
    {u"Plaka"_s, &KuponKaydi::COMPAY_PLATE, 30},
    {u"Tel No"_s, &KuponKaydi::COMPAY_TEL, 30},
    {u"Uyruk"_s, &KuponKaydi::COMPAY_NAT, 15},
};

} // namespace

KuponOdemesi::KuponOdemesi(MainState &state)
    : tBiletler(satisBiletleri())
    , m_state(state)
{
    tBiletler.set.setConnection(&m_state.connections.DB);
}

bool KuponOdemesi::ac(qint64 resId, qint64 operationId, const QString &promoCode)
{
    m_kayit.reset();
    if (promoCode.trimmed().isEmpty()) {
        m_state.prompt.message(kuponYokMesaji());
        return false;
    }
    oku(resId);
    tBiletler.ara(u"OPERATIONID ="_s + QString::number(operationId));
    return m_kayit.has_value();
}

void KuponOdemesi::oku(qint64 resId)
{
    Connection &db = m_state.connections.DB;
    QSqlQuery q = db.execute(u"SELECT ID, PNR, CREATION_DATE, PROMOCODE, OPERATIONID,"
                             " COMPAY_AMOUNT, COMPAY_NAME, COMPAY_IDNO, COMPAY_COMPANYNAME,"
                             " COMPAY_PLATE, COMPAY_TEL, COMPAY_NAT, COMPAY_USERID,"
                             " COMPAY_BOOTHID, COMPAY_DATE FROM PACKAGETOUR_RESERVATION"_s
            + db.dialect().tableHint() + u" WHERE ID = ?"_s,
        {resId});
    if (!q.next())
        throw NeskError(u"Rezervasyon satırı bulunamadı: "_s + QString::number(resId));
    KuponKaydi k;
    k.ID = q.value(0).toLongLong();
    k.PNR = q.value(1).toString().trimmed();
    k.CREATION_DATE = q.value(2).toDateTime();
    k.PROMOCODE = q.value(3).toString();
    k.OPERATIONID = q.value(4).toLongLong();
    k.COMPAY_AMOUNT = q.value(5).toDouble();
    k.COMPAY_NAME = q.value(6).toString();
    k.COMPAY_IDNO = q.value(7).toString();
    k.COMPAY_COMPANYNAME = q.value(8).toString();
    k.COMPAY_PLATE = q.value(9).toString();
    k.COMPAY_TEL = q.value(10).toString();
    k.COMPAY_NAT = q.value(11).toString();
    k.COMPAY_USERID = q.value(12).toInt();
    k.COMPAY_BOOTHID = q.value(13).toInt();
    k.COMPAY_DATE = q.value(14).toDateTime();
    m_kayit = k;
}

bool KuponOdemesi::Kaydet(const KuponKaydi &girilen)
{
    if (!m_kayit)
        return false;
    Prompt &prompt = m_state.prompt;
    if (!AskYesNo(prompt, u"Kaydedilsin mi"_s))
        return false;
    if (girilen.COMPAY_AMOUNT < 0) {
        prompt.message(u"Komisyon Tutarı eksi olamaz."_s);
        return false;
    }
    for (const Alan &alan : alanlar) {
        if ((girilen.*alan.value).size() > alan.size) {
            prompt.message(alan.caption + u" en fazla "_s + QString::number(alan.size)
                + u" karakter olabilir."_s);
            return false;
        }
    }
    Connection &db = m_state.connections.DB;
    const SqlDialect d = db.dialect();
    const qint64 id = m_kayit->ID;
    Transaction tx(db);
    // The first payer is claimed only while nobody has claimed it: a second booth saving at
    // the same time finds the row taken and keeps the first payer, booth and date.
    QSqlQuery claim
        = db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET COMPAY_USERID = ?, COMPAY_BOOTHID = ?,"
                     " COMPAY_DATE = "_s
                + d.currentDateTime() + u" WHERE ID = ? AND "_s
                + d.isNull(u"COMPAY_USERID"_s, u"0"_s) + u" = 0"_s,
            {m_state.FUserId, m_state.FNeskID, id});
    const bool ilkOdeme = claim.numRowsAffected() == 1;
    const auto metin = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    QSqlQuery q
        = db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET COMPAY_AMOUNT = ?, COMPAY_NAME = ?,"
                     " COMPAY_IDNO = ?, COMPAY_COMPANYNAME = ?, COMPAY_PLATE = ?,"
                     " COMPAY_TEL = ?, COMPAY_NAT = ? WHERE ID = ?"_s,
            {girilen.COMPAY_AMOUNT, metin(girilen.COMPAY_NAME), metin(girilen.COMPAY_IDNO),
                metin(girilen.COMPAY_COMPANYNAME), metin(girilen.COMPAY_PLATE),
                metin(girilen.COMPAY_TEL), metin(girilen.COMPAY_NAT), id});
    if (q.numRowsAffected() != 1)
        throw NeskError(u"Kupon ödemesi kaydedilemedi: rezervasyon satırı "_s + QString::number(id)
            + u" bulunamadı."_s);
    tx.commit();
    m_ilkOdeme = ilkOdeme;
    oku(id);
    return true;
}
