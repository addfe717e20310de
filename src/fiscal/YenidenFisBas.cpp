/*
 * Loads the sale of one guest and prints its receipt again. ac must come first: it fills m_q and
 * takes the permission from the first row. FisiYenidenBas then either hands the operation to
 * FisKes2, when receipts are split by limit, or builds a single receipt from the rows with
 * KasaFisi. The cursor of m_q is shared with the users of q(), and CASH and CCARD read whichever
 * row it stands on.
 */
#include "fiscal/YenidenFisBas.h"

#include "app/MainState.h"
#include "data/Prompt.h"
#include "fiscal/FisIslemleri.h"
#include "fiscal/FisKurallari.h"
#include "fiscal/KasaBilgi.h"
#include "fiscal/KasaFisi.h"

#include <QLocale>
#include <QScopeGuard>
#include <QtMath>

using namespace Qt::StringLiterals;

YenidenFisBas::YenidenFisBas(MainState &state, FisIslemleri &fis)
    : m_state(state)
    , m_fis(fis)
{
    m_q.setName(u"qFisBas"_s);
    m_q.setDisplayFormat(u"TOTAL"_s, u"#,##0.00"_s);
}

// R2 joins the reservations of the same operation to the guest's own. One guest reservation in an
// operation of two at 50 each gives CNT 2 and TOTAL 100, while MAX keeps the payment from being
// multiplied by the join. The descending order puts a row with the reprint flag set ahead of one
// without, which ac relies on.
QString YenidenFisBas::sorgu(const SqlDialect &d)
{
    const QString nolock = d.tableHint();
    return u"SELECT R.OPERATIONID, R.BOOTHNO, R.REPRINT_RECEIPT,"
           " MAX(R2.PAYMENTCASH) AS CASH, MAX(R2.PAYMENTCARD) AS CCARD, "_s
        + d.isNull(u"T.ISCARDREQUIRED"_s, u"0"_s)
        + u" AS ISCARD, T.PLU, COUNT(T.PLU) AS CNT, SUM(R2.TOTAL) AS TOTAL"
          " FROM BASKET_PROFILE BP"_s
        + nolock + u" LEFT JOIN PACKAGETOUR_RESERVATION R"_s + nolock
        + u" ON R.BASKETPROFILEID = BP.ID LEFT JOIN PACKAGETOUR_RESERVATION_GUEST RG"_s + nolock
        + u" ON RG.RESID = R.ID LEFT OUTER JOIN (SELECT OPERATIONID, PAYMENTCASH, PAYMENTCARD,"
          " TOTAL FROM PACKAGETOUR_RESERVATION"_s
        + nolock + u") R2 ON R2.OPERATIONID = R.OPERATIONID LEFT JOIN PACKAGETOUR T"_s + nolock
        + u" ON T.ID = R.PACKAGETOURID WHERE RG.UID = ?"
          " GROUP BY R.OPERATIONID, R.BOOTHNO, R.REPRINT_RECEIPT, T.PLU, T.ISCARDREQUIRED"
          " ORDER BY R.REPRINT_RECEIPT DESC"_s;
}

void YenidenFisBas::ac(const QString &uid)
{
    Connection &db = m_state.connections.DB;
    m_q.close();
    m_q.open(db, sorgu(db.dialect()), {uid});
    m_q.first();
    // A UID without rows leaves the reprint forbidden.
    m_izinli = !m_q.eof() && m_q.value(u"REPRINT_RECEIPT"_s).toBool();
}

double YenidenFisBas::CASH() const
{
    return m_q.isActive() ? m_q.value(u"CASH"_s).toDouble() : 0;
}

double YenidenFisBas::CCARD() const
{
    return m_q.isActive() ? m_q.value(u"CCARD"_s).toDouble() : 0;
}

QString YenidenFisBas::farkMesaji(double fark)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return u"Ödemeler ile fiş toplamı denk değil. Fark:"_s + locale.toString(fark, 'g', 15);
}

bool YenidenFisBas::FisiYenidenBas()
{
    // A permitted reprint prints the sale's receipts again, whatever came out before, and is
    // no first issue: the records of closed receipts neither stop it nor grow by it.
    if (m_state.SplitReceiptsByLimit) {
        return m_fis.FisKes2(m_q.value(u"OPERATIONID"_s).toLongLong(), FisIslemleri::Kapsam::Hepsi);
    }
    KasaBilgi &kasa = m_fis.kasaBilgi();
    if (!kasa.YazarkasaBaglan())
        return false;
    kasa.KasiyerBaglan();
    KasaFisi fis(kasa);
    if (!fis.baslat())
        return false;

    // The loops below move the shared cursor; the guard puts it back on every return from here on.
    const int konum = m_q.recNo();
    const auto geriDon = qScopeGuard([&] { m_q.moveTo(konum); });
    double toplam = 0;
    for (m_q.first(); !m_q.eof(); m_q.next())
        toplam += m_q.value(u"TOTAL"_s).toDouble();
    // The receipt is already open on the register, so it has to be voided before leaving.
    if (!(toplam > 0)) {
        fis.iptal();
        m_state.prompt.message(u"Sıfır tutarlı fiş kesilemez!"_s);
        return false;
    }
    // One row is enough for the payments: MAX runs over the whole operation, so its rows carry the
    // same amounts and adding them up would count them repeatedly.
    m_q.last();
    const double nakit = CASH();
    const double kart = CCARD();
    const double fark = qAbs(toplam - (nakit + kart));
    // The tolerance absorbs rounding in the doubles: a total of 100 against 60 cash and 39.995
    // card passes, against 60 and 39 it is voided with a difference of 1.
    if (fark > 0.01) {
        fis.iptal();
        m_state.prompt.message(farkMesaji(fark));
        return false;
    }
    // No void is needed on a false result, since satirlariGonder has done it.
    for (m_q.first(); !m_q.eof(); m_q.next()) {
        if (!fis.satirlariGonder(FisKurallari::yenidenBasimSatiri(m_q.value(u"PLU"_s).toInt(),
                m_q.value(u"ISCARD"_s).toBool(), m_q.value(u"BOOTHNO"_s).toString(),
                m_q.value(u"CNT"_s).toInt(), m_q.value(u"TOTAL"_s).toDouble())))
            return false;
    }
    // The chain stops at the first refusal, so a receipt voided by a payment step is not closed. A
    // zero cash or card amount passes through as true.
    return fis.odeme(0, nakit) && fis.odeme(1, kart) && m_fis.kapat(fis, {});
}
