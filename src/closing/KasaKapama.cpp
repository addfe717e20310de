/*
 * Loads, edits and stores one cashier's closing of one day and works out what the drawer should
 * hold per currency. ac() reads the stored row and its currency rows into m_kayit and m_dovizler
 * through yukle(); the entry methods change only this copy in memory and raise m_kaydedilmemis
 * when a value differs. Hesapla() writes the copy in one transaction, fills the Z and expected
 * amounts from the sales view by SQL, and then calls yukle() again, so that columns the client
 * never writes also reach the screen.
 */
#include "closing/KasaKapama.h"

#include "app/MainState.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/Transaction.h"

#include <QLocale>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Another booth saved the same closing between our reading and our save.
struct Cakisma
{
};

const QString kapamaTablosu = u"PACKAGETOUR_CASHIER_CLOSE"_s;
const QString dovizTablosu = u"PACKAGETOUR_CASHIER_CLOSE_CURRENCY"_s;
const QString lira = u"TRY"_s;

std::optional<double> sayi(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// Rounds to whole kuruş, halves away from zero, so that binary remainders of a sum are not stored
// or compared: 0.1 + 0.2 is slightly above 0.3, times 100 rounds to 30, and 30 / 100 gives 0.3.
double kurus(double value)
{
    return std::round(value * 100) / 100;
}

QString tutarBasligi(KasaKapama::Tutar alan)
{
    switch (alan) {
    case KasaKapama::Tutar::ADVANCE:
        return u"Kasa Avansı"_s;
    case KasaKapama::Tutar::CREDIT:
        return u"Pos Kredi Kartı Tutarı"_s;
    case KasaKapama::Tutar::A001:
        return u"Ara Teslimat 1"_s;
    case KasaKapama::Tutar::A002:
        return u"Ara Teslimat 2"_s;
    case KasaKapama::Tutar::A003:
        return u"Ara Teslimat 3"_s;
    }
    // Reached only by a value outside the enum. Without a default branch, compilers can warn when
    // a new enumerator has no caption.
    return {};
}

// The values are bound by position, so their order must stay that of yazilanAlanlar(): 2 amounts,
// 11 counts and 3 deliveries, 16 in all.
QVariantList yazilanDegerler(const KasaKapamaKaydi &k)
{
    QVariantList values {k.ADVANCE, k.CREDIT};
    // The narrowing keeps the value because KasaGirdisi::AzamiSayim is the largest 32-bit int.
    for (qint64 adet : k.sayim)
        values << int(adet);
    values << k.A001 << k.A002 << k.A003;
    return values;
}

// kaydet() builds its column list and its placeholders from this list, and yukle() selects the
// same columns. A column added here needs its value in yazilanDegerler() and its own read in
// yukle().
QStringList yazilanAlanlar()
{
    return QStringList {u"ADVANCE"_s, u"CREDIT"_s} + KasaKapamaKaydi::sayimAlanlari()
        + QStringList {u"A001"_s, u"A002"_s, u"A003"_s};
}

} // namespace

KasaKapama::KasaKapama(MainState &state)
    : m_state(state)
    , m_girdi(state.prompt)
{
}

QString KasaKapama::kaydedilmemisSorusu()
{
    return u"Kasa kapanışında kaydedilmemiş değişiklikler var. Kaydedilsin mi?"_s;
}

QString KasaKapama::cakismaMesaji()
{
    return u"Bu kasa kapanışı siz çalışırken başka bir Nesk'te kaydedildi. Kayıtlı hali yeniden "
           "yüklendi; değişikliklerinizi kontrol edip yeniden giriniz."_s;
}

bool KasaKapama::tarihKullaniciSecilebilir() const
{
    return m_state.gates.allows(AuthorityGates::Gate::ClosingDateUser, m_state.FAdminLevel);
}

QList<KasaKapama::KullaniciSecenegi> KasaKapama::kullanicilar(const QDate &tarih) const
{
    Connection &db = m_state.connections.DB;
    const SqlDialect dialect = db.dialect();
    // USER is a reserved word in SQL, hence the quoting by dialect. DISTINCT works on the pair of
    // id and name, so an id sold under two names gives two entries.
    QSqlQuery q = db.execute(u"SELECT DISTINCT USERID Id, "_s + dialect.quoteIdentifier(u"USER"_s)
            + u" Kullanici FROM VW_TOUR_SALES"_s + dialect.tableHint()
            + u" WHERE BOOTHNO <>1024 AND SALEDATE_=?"_s,
        {tarih});
    QList<KullaniciSecenegi> liste;
    while (q.next())
        liste.append({q.value(0).toInt(), q.value(1).toString()});
    const bool girisYapanVar = std::any_of(liste.cbegin(), liste.cend(),
        [this](const KullaniciSecenegi &k) { return k.Id == m_state.FUserId; });
    // A user id of 0 stands for nobody, as in Hesapla(), and is not offered.
    if (!girisYapanVar && m_state.FUserId != 0)
        liste.append({m_state.FUserId, m_state.FUserName});
    // Sorted here and not in the query, because the logged-in user may have been appended after
    // the rows. QString compares by character code, so a name with "Ç" comes after one with "Z".
    std::sort(
        liste.begin(), liste.end(), [](const KullaniciSecenegi &a, const KullaniciSecenegi &b) {
            return a.Kullanici < b.Kullanici;
        });
    return liste;
}

void KasaKapama::acBugun()
{
    ac(QDate::currentDate(), m_state.FUserId);
}

// Replaces the entries in memory without asking, so birakilabilir() has to be called before this
// when unsaved ones may exist.
void KasaKapama::ac(const QDate &tarih, int userId)
{
    // The authority is only demanded for another day or another user. A refusal has to leave by an
    // exception from require(), as the code below loads in any other case.
    if (!tarihKullaniciSecilebilir()
        && (tarih != QDate::currentDate() || userId != m_state.FUserId))
        m_state.gates.require(AuthorityGates::Gate::ClosingDateUser, m_state.FAdminLevel);
    // yukle() takes the day and the user from the members, so they are set before it runs and the
    // earlier ones are kept for the case that it throws.
    const QDate oncekiTarih = m_tarih;
    const int oncekiKullanici = m_userId;
    m_tarih = tarih;
    m_userId = userId;
    try {
        yukle();
    } catch (...) {
        // The closing shown stays the one its entries belong to.
        m_tarih = oncekiTarih;
        m_userId = oncekiKullanici;
        throw;
    }
    bildir();
}

// Fills the members from the database for m_tarih and m_userId and clears the unsaved mark, as the
// entries now equal the stored state. It does not call bildir(); that is left to the callers.
void KasaKapama::yukle()
{
    Connection &db = m_state.connections.DB;
    const QStringList alanlar = QStringList {u"ID"_s, u"PORTALID"_s, u"TANSACTIONDATE"_s,
                                    u"CREATORID"_s, u"BOOTHNO"_s, u"CLOSEDATE"_s}
        + yazilanAlanlar()
        + QStringList {u"SUBTOTAL"_s, u"ZCASH"_s, u"ZCREDIT"_s, u"CASHTOTAL"_s, u"CASHDIFF"_s,
            u"CREDITDIFF"_s, u"CASHCREDITDIFF"_s, u"ZTOTAL"_s};
    QSqlQuery q = db.execute(u"SELECT "_s + alanlar.join(u", "_s) + u" FROM "_s + kapamaTablosu
            + u" WHERE CAST(TANSACTIONDATE AS DATE) = ? AND CREATORID = ? AND PORTALID = ?"_s,
        {m_tarih, m_userId, m_state.FPortalId.toInt()});
    KasaKapamaKaydi k;
    if (q.next()) {
        // The columns are read by a running index, so the reads must follow the order of alanlar
        // exactly; one moved or left out shifts every value after it.
        int i = 0;
        k.ID = q.value(i++).toInt();
        k.PORTALID = q.value(i++).toInt();
        k.TANSACTIONDATE = q.value(i++).toDateTime();
        k.CREATORID = q.value(i++).toInt();
        k.BOOTHNO = q.value(i++).toInt();
        k.CLOSEDATE = q.value(i++).toDateTime();
        k.ADVANCE = q.value(i++).toDouble();
        k.CREDIT = q.value(i++).toDouble();
        for (qint64 &adet : k.sayim)
            adet = q.value(i++).toLongLong();
        k.A001 = q.value(i++).toDouble();
        k.A002 = q.value(i++).toDouble();
        k.A003 = q.value(i++).toDouble();
        k.SUBTOTAL = sayi(q.value(i++));
        k.ZCASH = sayi(q.value(i++));
        k.ZCREDIT = sayi(q.value(i++));
        k.CASHTOTAL = sayi(q.value(i++));
        k.CASHDIFF = sayi(q.value(i++));
        k.CREDITDIFF = sayi(q.value(i++));
        k.CASHCREDITDIFF = sayi(q.value(i++));
        k.ZTOTAL = sayi(q.value(i++));
    } else {
        // No row for that day yet: the closing starts in memory only, with ID 0, which makes
        // kaydet() insert it later.
        k.PORTALID = m_state.FPortalId.toInt();
        k.TANSACTIONDATE = QDateTime(m_tarih, QTime(0, 0));
        k.CREATORID = m_userId;
        k.BOOTHNO = m_state.FNeskNo.toInt();
    }
    // Ends the result before the next query on the same connection, since some drivers refuse a
    // second statement while one is still open.
    q.finish();
    m_kayit = k;
    m_kaydedilmemis = false;

    m_dovizler.clear();
    // A closing that is not stored has no currency rows. Lira is left out of the query because
    // liraSatiriniKur() builds that row from the closing.
    if (k.ID != 0) {
        QSqlQuery d = db.execute(
            u"SELECT CURRENCY, COUNTED, DELIVERED, EXPECTED, DIFFERENCE FROM "_s + dovizTablosu
                + u" WHERE CLOSEID = ? AND CURRENCY <> 'TRY' ORDER BY CURRENCY"_s,
            {k.ID});
        // Trimmed because a fixed-width column pads its codes with blanks, which would break the
        // comparisons in eklenebilirDovizler().
        while (d.next())
            m_dovizler.append({d.value(0).toString().trimmed(), d.value(1).toDouble(),
                d.value(2).toDouble(), sayi(d.value(3)), sayi(d.value(4))});
    }
    liraSatiriniKur();
}

// The lira drawer is the closing itself: the counted notes and coins, the interim deliveries,
// and the advance on top of the lira cash the sales brought.
void KasaKapama::liraSatiriniKur()
{
    const KasaKapamaKaydi &k = m_kayit;
    KasaDovizSatiri satir;
    satir.CURRENCY = lira;
    satir.COUNTED = k.CASHTOTAL.value_or(0);
    // While the row has no stored SUBTOTAL, the three deliveries are added up here.
    satir.DELIVERED = k.SUBTOTAL.value_or(k.A001 + k.A002 + k.A003);
    // With both Z amounts missing, nothing is set as expected. Otherwise a ZCASH of 1200.50 and an
    // ADVANCE of 300 give 1500.50.
    if (k.ZCASH || k.ZCREDIT) {
        satir.EXPECTED = kurus(k.ZCASH.value_or(0) + k.ADVANCE);
        satir.DIFFERENCE = k.CASHDIFF;
    }
    // Replaces an existing lira row or puts a new one in front, so that it stays first and is
    // never doubled.
    if (!m_dovizler.isEmpty() && m_dovizler.first().lira())
        m_dovizler.first() = satir;
    else
        m_dovizler.prepend(satir);
}

bool KasaKapama::sayimGir(int index, const QString &text)
{
    if (index < 0 || index >= KasaKapamaKaydi::SayimSayisi)
        return false;
    const auto adet = m_girdi.sayim(KasaKapamaKaydi::sayimBasliklari().at(index), text);
    if (!adet)
        return false;
    // The mark is only ever added to here: typing the old value again does not clear it. The
    // caller redraws itself, as bildir() is not called for a single entry.
    m_kaydedilmemis |= m_kayit.sayim[size_t(index)] != *adet;
    m_kayit.sayim[size_t(index)] = *adet;
    return true;
}

// Checks all 14 texts into local arrays first and touches m_kayit only after the last one passed,
// so a refusal halfway leaves the closing as it was.
int KasaKapama::sayimFormunuGir(const QStringList &metinler)
{
    constexpr int teslimatSayisi = 3;
    // A list of another length is answered as a refusal of entry 0, without a message.
    if (metinler.size() != KasaKapamaKaydi::SayimSayisi + teslimatSayisi)
        return 0;
    std::array<qint64, KasaKapamaKaydi::SayimSayisi> sayim {};
    for (int i = 0; i < KasaKapamaKaydi::SayimSayisi; ++i) {
        const auto adet = m_girdi.sayim(KasaKapamaKaydi::sayimBasliklari().at(i), metinler.at(i));
        if (!adet)
            return i;
        sayim[size_t(i)] = *adet;
    }
    const Tutar teslimatlar[teslimatSayisi] = {Tutar::A001, Tutar::A002, Tutar::A003};
    std::array<double, teslimatSayisi> tutarlar {};
    for (int i = 0; i < teslimatSayisi; ++i) {
        // The deliveries follow the counts in the list: the second one has i = 1 and so index 12,
        // which is also what a refusal returns.
        const int index = KasaKapamaKaydi::SayimSayisi + i;
        const auto tutar = m_girdi.tutar(tutarBasligi(teslimatlar[i]), metinler.at(index));
        if (!tutar)
            return index;
        tutarlar[size_t(i)] = *tutar;
    }
    KasaKapamaKaydi &k = m_kayit;
    m_kaydedilmemis |= k.sayim != sayim || k.A001 != tutarlar[0] || k.A002 != tutarlar[1]
        || k.A003 != tutarlar[2];
    k.sayim = sayim;
    k.A001 = tutarlar[0];
    k.A002 = tutarlar[1];
    k.A003 = tutarlar[2];
    bildir();
    return -1;
}

// A "no" only clears the mark; the entries stay in m_kayit until the next yukle(). A "yes" depends
// on Hesapla(), which may also throw a database error.
bool KasaKapama::birakilabilir()
{
    if (!m_kaydedilmemis)
        return true;
    if (!m_state.prompt.question(kaydedilmemisSorusu())) {
        m_kaydedilmemis = false;
        return true;
    }
    return Hesapla();
}

bool KasaKapama::tutarGir(Tutar alan, const QString &text)
{
    const auto tutar = m_girdi.tutar(tutarBasligi(alan), text);
    if (!tutar)
        return false;
    // A reference to the chosen field lets the comparison and the assignment be written once. The
    // last branch takes A003, so a new enumerator needs its own branch before it.
    double &hedef = alan == Tutar::ADVANCE ? m_kayit.ADVANCE
        : alan == Tutar::CREDIT            ? m_kayit.CREDIT
        : alan == Tutar::A001              ? m_kayit.A001
        : alan == Tutar::A002              ? m_kayit.A002
                                           : m_kayit.A003;
    m_kaydedilmemis |= hedef != *tutar;
    hedef = *tutar;
    return true;
}

bool KasaKapama::dovizGir(int row, bool teslimat, const QString &text)
{
    // The lira row is refused because it is derived from the closing; its values are entered
    // through the counts, the deliveries and the advance.
    if (row < 0 || row >= m_dovizler.size() || m_dovizler.at(row).lira())
        return false;
    KasaDovizSatiri &satir = m_dovizler[row];
    const auto tutar
        = m_girdi.tutar((teslimat ? u"Ara Teslimat "_s : u"Sayılan "_s) + satir.CURRENCY, text);
    if (!tutar)
        return false;
    double &hedef = teslimat ? satir.DELIVERED : satir.COUNTED;
    m_kaydedilmemis |= hedef != *tutar;
    hedef = *tutar;
    // Gives the person the new difference before anything is stored: 80 counted and 20 delivered
    // against 95.50 expected give 4.50. Without an expected amount there is nothing to compare
    // with.
    if (satir.EXPECTED)
        satir.DIFFERENCE = kurus(satir.COUNTED + satir.DELIVERED - *satir.EXPECTED);
    return true;
}

QStringList KasaKapama::eklenebilirDovizler() const
{
    QSqlQuery q = m_state.connections.DB.execute(u"SELECT CODE3 FROM STDCURCODE"_s
        + m_state.connections.DB.dialect().tableHint() + u" ORDER BY CODE3"_s);
    QStringList kodlar;
    while (q.next()) {
        const QString kod = q.value(0).toString().trimmed();
        const bool varolan = std::any_of(m_dovizler.cbegin(), m_dovizler.cend(),
            [&kod](const KasaDovizSatiri &s) { return s.CURRENCY == kod; });
        if (!varolan)
            kodlar << kod;
    }
    return kodlar;
}

// Checks the code against the list again, which refuses unknown codes and a second row of the same
// currency.
bool KasaKapama::dovizEkle(const QString &kod)
{
    if (!eklenebilirDovizler().contains(kod))
        return false;
    KasaDovizSatiri satir;
    satir.CURRENCY = kod;
    m_dovizler.append(satir);
    // Marked even without an amount, because the row itself is something to store. It stands last
    // until the next load sorts the currencies by code.
    m_kaydedilmemis = true;
    bildir();
    return true;
}

bool KasaKapama::Hesapla()
{
    if (m_userId == 0)
        return false;
    Connection &db = m_state.connections.DB;
    // kaydet() changes ID and CLOSEDATE in m_kayit before the commit. After a failure this copy
    // takes them back, or the next save would update a row that was never stored.
    const KasaKapamaKaydi once = m_kayit;
    WaitCursor wait(m_state.prompt);
    // Done before the transaction, so that a refusal writes nothing and keeps the entries.
    if (!toplamlarSigiyor(db))
        return false;
    // The order matters: kaydet() gives a new row the ID that the currency rows carry as CLOSEID,
    // and dovizleriKaydet() comes before the expected amounts so that a currency counted without
    // sales gets 0 as its expected amount.
    try {
        Transaction transaction(db);
        kaydet(db);
        dovizleriKaydet(db);
        zTutarlariniHesapla(db);
        beklenenDovizleriHesapla(db);
        transaction.commit();
    } catch (const Cakisma &) {
        m_state.prompt.message(cakismaMesaji());
        yukle();
        bildir();
        return false;
    } catch (const DbError &) {
        m_kayit = once;
        // A new row refused because another booth stored the same day first.
        QSqlQuery q = db.execute(u"SELECT COUNT(*) FROM "_s + kapamaTablosu
                + u" WHERE CAST(TANSACTIONDATE AS DATE) = ? AND CREATORID = ? AND PORTALID = ?"_s,
            {m_tarih, m_userId, m_kayit.PORTALID});
        // Only an unstored closing can fail this way; for a stored one kaydet() reports the
        // conflict as Cakisma. Any other database error goes on to the caller with the entries
        // kept.
        if (once.ID == 0 && q.next() && q.value(0).toInt() > 0) {
            q.finish();
            m_state.prompt.message(cakismaMesaji());
            yukle();
            bildir();
            return false;
        }
        throw;
    }
    // Brings in the amounts and totals set by the database and clears the unsaved mark.
    yukle();
    bildir();
    return true;
}

// Each amount fits its column, but the lira row of the drawer holds sums of them in columns
// as wide as one amount; a sum beyond them is named by its box instead of being left to the
// database's overflow error.
bool KasaKapama::toplamlarSigiyor(Connection &db)
{
    const KasaKapamaKaydi &k = m_kayit;
    QSqlQuery q
        = db.execute(u"SELECT SUM(Nakit) FROM VW_TOUR_SALES_KASA"_s + db.dialect().tableHint()
                + u" WHERE PORTALID = ? AND KullaniciId = ? AND SatisTarihi = ?"_s,
            {k.PORTALID, m_userId, m_tarih});
    const double zNakit = q.next() ? q.value(0).toDouble() : 0;
    q.finish();
    // The counts cannot overflow: all eleven at their largest stay below the limit.
    const std::pair<QString, double> toplamlar[] = {
        {u"Ara Teslimat Toplamı: ara teslimatlar birlikte"_s, kurus(k.A001 + k.A002 + k.A003)},
        {u"Kasa Avansı: avans ile Z nakit tutarı birlikte"_s, kurus(k.ADVANCE + zNakit)},
    };
    // An advance of 999999999999.99 alone passes, but with 0.01 of Z cash the sum is
    // 1000000000000.00 and is refused. The first sum beyond the limit ends the check.
    for (const auto &[alan, toplam] : toplamlar) {
        if (toplam > KasaGirdisi::AzamiTutar) {
            m_state.prompt.message(alan + u" en fazla "_s
                + QLocale(QLocale::Turkish, QLocale::Turkey)
                      .toString(KasaGirdisi::AzamiTutar, 'f', 2)
                + u" olabilir."_s);
            return false;
        }
    }
    return true;
}

// A new row is inserted; a stored one is updated only while it still carries the save time we
// read, so that a save of another booth in between is never overwritten.
void KasaKapama::kaydet(Connection &db)
{
    KasaKapamaKaydi &k = m_kayit;
    QDateTime simdi = QDateTime::currentDateTime();
    // The save time also serves as the row's version, so it must grow with each save even if the
    // clock stands still or runs behind: with 10:00:00.500 stored and a clock at 10:00:00.200,
    // 10:00:00.501 is written.
    if (k.CLOSEDATE.isValid() && simdi <= k.CLOSEDATE)
        simdi = k.CLOSEDATE.addMSecs(1);
    const QStringList alanlar = yazilanAlanlar();
    if (k.ID == 0) {
        // Five fixed columns and the 16 of yazilanAlanlar() need 21 placeholders, bound in the
        // same order below.
        const QString insert = u"INSERT INTO "_s + kapamaTablosu
            + u" (PORTALID, TANSACTIONDATE, CREATORID, BOOTHNO, CLOSEDATE, "_s
            + alanlar.join(u", "_s) + u") VALUES (?, ?, ?, ?, ?"_s
            + QString(u", ?"_s).repeated(alanlar.size()) + u')';
        QSqlQuery q = db.execute(db.dialect().insertReturningIdentity(insert, u"ID"_s),
            QVariantList {k.PORTALID, k.TANSACTIONDATE.date(), k.CREATORID, k.BOOTHNO, simdi}
                + yazilanDegerler(k));
        if (!q.next())
            throw NeskError(u"Kasa kapanışı kaydedildi, numarası okunamadı."_s);
        k.ID = q.value(0).toInt();
    } else {
        QStringList atamalar {u"CLOSEDATE = ?"_s};
        for (const QString &alan : alanlar)
            atamalar << alan + u" = ?"_s;
        // Bound by position: the new save time, the 16 values, the ID, and last the save time that
        // was read, if there was one.
        QVariantList values = QVariantList {simdi} + yazilanDegerler(k);
        values << k.ID;
        QString where = u" WHERE ID = ?"_s;
        // In SQL a comparison with NULL is never true, so a row without a save time needs IS NULL
        // to be found.
        if (k.CLOSEDATE.isValid()) {
            where += u" AND CLOSEDATE = ?"_s;
            values << k.CLOSEDATE;
        } else {
            where += u" AND CLOSEDATE IS NULL"_s;
        }
        QSqlQuery q = db.execute(
            u"UPDATE "_s + kapamaTablosu + u" SET "_s + atamalar.join(u", "_s) + where, values);
        // No row matched: it was saved elsewhere and carries another time, or it is gone. The
        // exception leaves the transaction before its commit.
        if (q.numRowsAffected() != 1)
            throw Cakisma();
    }
    // Set only now, because the WHERE above still needed the time that was read.
    k.CLOSEDATE = simdi;
}

// Updates each foreign currency and inserts it when no row was there. It makes no version check of
// its own: kaydet() has already made it for the whole closing in the same transaction.
void KasaKapama::dovizleriKaydet(Connection &db)
{
    for (const KasaDovizSatiri &satir : std::as_const(m_dovizler)) {
        if (satir.lira())
            continue;
        QSqlQuery q = db.execute(u"UPDATE "_s + dovizTablosu
                + u" SET COUNTED = ?, DELIVERED = ? WHERE CLOSEID = ? AND CURRENCY = ?"_s,
            {satir.COUNTED, satir.DELIVERED, m_kayit.ID, satir.CURRENCY});
        if (q.numRowsAffected() == 0)
            db.execute(u"INSERT INTO "_s + dovizTablosu
                    + u" (CLOSEID, CURRENCY, COUNTED, DELIVERED) VALUES (?, ?, ?, ?)"_s,
                {m_kayit.ID, satir.CURRENCY, satir.COUNTED, satir.DELIVERED});
    }
}

// The Z amounts of the lira drawer. They start from 0, so that a day whose sales are gone
// keeps no amounts of an earlier calculation.
void KasaKapama::zTutarlariniHesapla(Connection &db)
{
    db.execute(
        u"UPDATE "_s + kapamaTablosu + u" SET ZCASH = 0, ZCREDIT = 0 WHERE ID = ?"_s, {m_kayit.ID});
    const SqlDialect dialect = db.dialect();
    // The syntax of an update with a join differs between databases, so the parts are handed to
    // the dialect to put together.
    SqlDialect::JoinedUpdate update;
    update.table = kapamaTablosu;
    update.alias = u"PCC"_s;
    update.set = u"ZCASH =Nakit, ZCREDIT = KrediKarti"_s;
    // The grouping leaves one row per portal, cashier and day, so a closing gets the sum of its
    // sales. Without sales the inner join finds nothing and the zeros set above stay.
    update.from = kapamaTablosu
        + u" PCC INNER JOIN (SELECT PORTALID, KullaniciId, SatisTarihi AS TARIH,"
          " SUM(SI.Nakit) AS Nakit, SUM(SI.KKarti) AS KrediKarti FROM VW_TOUR_SALES_KASA SI"_s
        + dialect.tableHint()
        + u" WHERE SI.PORTALID = ? GROUP BY PORTALID, KullaniciId,SatisTarihi ) QVR"
          " ON PCC.PORTALID = QVR.PORTALID AND PCC.CREATORID = QVR.KullaniciId"
          " AND CAST(PCC.TANSACTIONDATE AS DATE) = QVR.TARIH"_s;
    update.where = u"PCC.CREATORID = ? AND CAST(PCC.TANSACTIONDATE AS DATE) = ?"_s;
    // The values follow the placeholders in the text: the portal inside the joined query, then the
    // cashier and the day in the condition.
    db.execute(dialect.joinedUpdate(update), {m_kayit.PORTALID, m_userId, m_tarih});
}

// What each foreign currency's cash should have left: its sales net of the change given in it,
// less its refunds and payouts. A currency whose sales are gone goes back to 0.
void KasaKapama::beklenenDovizleriHesapla(Connection &db)
{
    db.execute(u"UPDATE "_s + dovizTablosu
            + u" SET EXPECTED = 0 WHERE CLOSEID = ? AND CURRENCY <> 'TRY'"_s,
        {m_kayit.ID});
    QSqlQuery q = db.execute(u"SELECT DOVIZ, SUM(DovizNakit) FROM VW_TOUR_SALES_KASA"_s
            + db.dialect().tableHint()
            + u" WHERE PORTALID = ? AND KullaniciId = ? AND SatisTarihi = ? AND DOVIZ <> 'TRY'"
              " GROUP BY DOVIZ"_s,
        {m_kayit.PORTALID, m_userId, m_tarih});
    // The sums are collected and the query is finished before the updates begin, so that no open
    // result is in their way.
    QList<std::pair<QString, double>> beklenenler;
    while (q.next())
        beklenenler.append({q.value(0).toString().trimmed(), kurus(q.value(1).toDouble())});
    q.finish();
    for (const auto &[kod, tutar] : std::as_const(beklenenler)) {
        QSqlQuery guncelle = db.execute(
            u"UPDATE "_s + dovizTablosu + u" SET EXPECTED = ? WHERE CLOSEID = ? AND CURRENCY = ?"_s,
            {tutar, m_kayit.ID, kod});
        // A currency that was sold but not entered by the cashier has no row yet and gets one
        // here.
        if (guncelle.numRowsAffected() == 0)
            db.execute(u"INSERT INTO "_s + dovizTablosu
                    + u" (CLOSEID, CURRENCY, EXPECTED) VALUES (?, ?, ?)"_s,
                {m_kayit.ID, kod, tutar});
    }
}

// Tells the listener to redraw. The check is needed because calling an empty std::function throws.
void KasaKapama::bildir()
{
    if (degisti)
        degisti();
}
