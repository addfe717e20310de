/*
 * Records the commission paid for a sale's coupon on its reservation row. ac loads the row into
 * m_kayit and lists the tickets of the operation; Kaydet checks the entries, writes them and reads
 * the row again. Whether a save is a first payment or a correction depends on the payer in
 * m_kayit, that is, on what the page showed when it was loaded. The update itself then tests
 * whether that is still true in the database.
 */
#include "finder/KuponOdemesi.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "finder/Tahsilat.h"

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

// One text column: its caption for messages, the member of KuponKaydi that holds it and its
// longest length. The member pointer lets Kaydet check all the columns in one loop.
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
    // Set in the body because tBiletler is declared, and so constructed, before m_state.
    tBiletler.set.setConnection(&m_state.connections.DB);
}

QString KuponOdemesi::oncedenOdendiMesaji(const QString &odeyen, double tutar)
{
    return u"Bu kuponun komisyonunu sizden önce "_s + odeyen + u" ödemiş: "_s
        + TutarMetni(Kurus(tutar)) + u". Kaydınız yapılmadı."_s;
}

bool KuponOdemesi::ac(qint64 resId, qint64 operationId, const QString &promoCode)
{
    // Dropped first, so that after a refusal or a failed read Kaydet has no earlier ticket's
    // record to write to.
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
    const SqlDialect d = db.dialect();
    // The left join keeps the reservation when nobody has paid yet or the payer has no user row;
    // an inner join would make it look missing.
    QSqlQuery q = db.execute(u"SELECT R.ID, R.PNR, R.CREATION_DATE, R.PROMOCODE, R.OPERATIONID,"
                             " R.COMPAY_AMOUNT, R.COMPAY_NAME, R.COMPAY_IDNO,"
                             " R.COMPAY_COMPANYNAME, R.COMPAY_PLATE, R.COMPAY_TEL, R.COMPAY_NAT,"
                             " R.COMPAY_USERID, R.COMPAY_BOOTHID, R.COMPAY_DATE, U.FIRSTNAME,"
                             " U.LASTNAME FROM PACKAGETOUR_RESERVATION R"_s
            + d.tableHint() + u" LEFT JOIN STDUSER U"_s + d.tableHint()
            + u" ON U.ID = R.COMPAY_USERID WHERE R.ID = ?"_s,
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
    // NULL reads as 0, so an unpaid commission has payer 0, which is the value Kaydet tests.
    k.COMPAY_USERID = q.value(12).toInt();
    k.COMPAY_BOOTHID = q.value(13).toInt();
    k.COMPAY_DATE = q.value(14).toDateTime();
    // The outer trim removes the space left when only one of the two names is filled.
    k.odeyenAdi
        = (q.value(15).toString().trimmed() + u' ' + q.value(16).toString().trimmed()).trimmed();
    // Without a name the payer is shown by number: user 17 becomes "kullanıcı 17".
    if (k.odeyenAdi.isEmpty())
        k.odeyenAdi = u"kullanıcı "_s + QString::number(k.COMPAY_USERID);
    // Assigned only when the whole row has been read, so a throw above leaves the previous record
    // in place.
    m_kayit = k;
}

bool KuponOdemesi::Kaydet(const KuponKaydi &girilen)
{
    if (!m_kayit)
        return false;
    Prompt &prompt = m_state.prompt;
    if (!AskYesNo(prompt, u"Kaydedilsin mi"_s))
        return false;
    // Zero is accepted and still counts as a payment, because the claim looks at the payer and not
    // at the amount.
    if (girilen.COMPAY_AMOUNT < 0) {
        prompt.message(u"Komisyon Tutarı eksi olamaz."_s);
        return false;
    }
    for (const Alan &alan : alanlar) {
        if (const auto uygunsuz
            = MetinGirdisi::uygunsuzKarakter(alan.caption, girilen.*alan.value)) {
            prompt.message(*uygunsuz);
            return false;
        }
        if ((girilen.*alan.value).size() > alan.size) {
            prompt.message(alan.caption + u" en fazla "_s + QString::number(alan.size)
                + u" karakter olabilir."_s);
            return false;
        }
    }
    Connection &db = m_state.connections.DB;
    const SqlDialect d = db.dialect();
    const qint64 id = m_kayit->ID;
    // Empty entries are stored as NULL.
    const auto metin = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    const QString komisyon
        = u"UPDATE PACKAGETOUR_RESERVATION SET COMPAY_AMOUNT = ?, COMPAY_NAME = ?,"
          " COMPAY_IDNO = ?, COMPAY_COMPANYNAME = ?, COMPAY_PLATE = ?,"
          " COMPAY_TEL = ?, COMPAY_NAT = ?"_s;
    // The order must match the placeholders in komisyon; the branches below append their own
    // values after these seven.
    QVariantList values {girilen.COMPAY_AMOUNT, metin(girilen.COMPAY_NAME),
        metin(girilen.COMPAY_IDNO), metin(girilen.COMPAY_COMPANYNAME), metin(girilen.COMPAY_PLATE),
        metin(girilen.COMPAY_TEL), metin(girilen.COMPAY_NAT)};
    // Taken from the loaded record before oku replaces it. It must not be refreshed first, or a
    // page opened before another booth paid would overwrite that payout as a correction.
    const bool talep = m_kayit->COMPAY_USERID == 0;
    QSqlQuery q;
    if (talep) {
        // Claim and payout in one statement, so that the record holds one booth's payout whole:
        // a booth that finds the row claimed meanwhile writes nothing, and its cashier learns
        // who paid and how much instead of paying out a second time.
        values << m_state.FUserId << m_state.FNeskID << id;
        q = db.execute(komisyon + u", COMPAY_USERID = ?, COMPAY_BOOTHID = ?, COMPAY_DATE = "_s
                + d.currentDateTime() + u" WHERE ID = ? AND "_s
                + d.isNull(u"COMPAY_USERID"_s, u"0"_s) + u" = 0"_s,
            values);
    } else {
        values << id;
        // Payer, booth and date are left out of this statement, so a correction cannot change who
        // paid first.
        q = db.execute(komisyon + u" WHERE ID = ?"_s, values);
    }
    // The count is read before finish(), which releases the statement ahead of the next query.
    const bool yazildi = q.numRowsAffected() == 1;
    q.finish();
    m_ilkOdeme = talep && yazildi;
    // Read again on success and on a lost claim alike, so the page shows what is stored. If the
    // row itself is gone, this call throws.
    oku(id);
    // Nothing written and a payer now present means another booth was first. The name and amount
    // in the message come from the row just read, not from this page's entries.
    if (!yazildi && talep && m_kayit->COMPAY_USERID != 0) {
        prompt.message(oncedenOdendiMesaji(m_kayit->odeyenAdi, m_kayit->COMPAY_AMOUNT));
        return false;
    }
    if (!yazildi)
        throw NeskError(u"Kupon ödemesi kaydedilemedi: rezervasyon satırı "_s + QString::number(id)
            + u" bulunamadı."_s);
    return true;
}
