/*
 * Stores the basket as a sale. CompleteSale groups the basket into sale lines, checks the payments
 * and any sale still waiting for its receipt, then runs kaydet. Inside one transaction that locks
 * the products, retires extended cards, calls the stored procedure for each call of each line and
 * writes payments, operation number and photos. LastOperationId ties the reservations together:
 * the first one's ID becomes the number of them all. A conflict is tried again from restored guest
 * records, and FRezOlusturudu is set only after the commit.
 */
#include "sale/SatisTamamlama.h"

#include "app/MainState.h"
#include "booth/CanliKartNumarasi.h"
#include "booth/SatisFormat.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Prompt.h"
#include "data/Transaction.h"
#include "sale/BekleyenSatis.h"
#include "sale/KisiListesiXml.h"
#include "sale/ResimKaydet.h"
#include "sale/SatisEkrani.h"
#include "sale/SatisKilidi.h"

#include <QCoreApplication>
#include <QImage>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A null that still has the type int, so that it is bound as an integer parameter and not as an
// untyped value.
QVariant nullInt()
{
    return QVariant(QMetaType::fromType<int>());
}

// Zero and negative IDs count as no choice and become null, like an empty optional.
QVariant pozitifVeyaNull(const std::optional<int> &value)
{
    return value && *value >= 1 ? QVariant(*value) : nullInt();
}

// " 12 " gives 12, while an empty text or "12a" gives null instead of a misleading 0.
QVariant sayiVeyaNull(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? QVariant(value) : nullInt();
}

} // namespace

SatisTamamlama::SatisTamamlama(MainState &state, SatisEkrani &satis, BiletKartListeleri &kayitlar)
    : m_state(state)
    , m_satis(satis)
    , m_kayitlar(kayitlar)
{
    // The callback keeps a reference to satis, which must therefore outlive this object.
    partnerTamamlama = [&satis] { satis.kod.partnerTamamla(); };
}

void SatisTamamlama::bildir()
{
    // The listener is optional, and calling an empty std::function would throw.
    if (ilerleme)
        ilerleme();
}

// Rows with the same SEPETANAHTARI become one line: the first row gives the descriptive fields,
// and each row adds its quantity and amount. Two adults and one child in two rows under one key
// make a line with YETISKIN 2 and COCUK 1. TSatis is rebuilt from nothing, so calling this again
// does not double the counts.
void SatisTamamlama::BuildSaleLines()
{
    TSatis.clear();
    for (const TSepetKaydi &row : std::as_const(m_state.TSepet)) {
        auto it = std::find_if(TSatis.begin(), TSatis.end(),
            [&](const TSatisKaydi &s) { return s.SEPETANAHTARI == row.SEPETANAHTARI; });
        if (it == TSatis.end()) {
            TSatisKaydi s;
            s.SEPETANAHTARI = row.SEPETANAHTARI;
            s.TARIH = row.TARIH;
            s.URUNID = row.URUNID;
            s.MISAFIRTIPI = row.MISAFIRTIPI;
            s.BILETTIPIID = row.BILETTIPIID;
            s.KAMPANYAID = row.KAMPANYAID;
            s.KAMPANYAKODU = row.KAMPANYAKODU;
            s.KAMPANYAADI = row.KAMPANYAADI;
            s.KARTMI = row.KARTMI;
            s.GORUNEN_URUNADI = row.GORUNEN_URUNADI;
            s.GORUNEN_FIYAT = row.GORUNEN_FIYAT;
            s.GELIRLESTIRME_SEKLI = row.GELIRLESTIRME_SEKLI;
            s.PROMOCODE = row.PROMOCODE;
            TSatis.append(s);
            // The append may move the list's memory and leaves the old iterator invalid, so it is
            // taken anew.
            it = TSatis.end() - 1;
        }
        switch (row.KISITIPI) {
        case 0:
            it->YETISKIN += row.MIKTAR;
            break;
        case 1:
            it->COCUK += row.MIKTAR;
            break;
        case 2:
            it->BEBEK += row.MIKTAR;
            break;
        case 3:
            it->SP1 += row.MIKTAR;
            break;
        case 4:
            it->SP2 += row.MIKTAR;
            break;
        default:
            break;
        }
        it->FIYAT += row.TUTAR();
    }
}

QString SatisTamamlama::completeResCall(const SqlDialect &dialect)
{
    // Values are bound by position, so this order must match the value list in kaydet entry for
    // entry. A parameter added here needs its value at the same place there.
    static const QStringList parametreler {u"@BASKETPROFILEID"_s, u"@_PEOPLEXML"_s, u"@FORDATE"_s,
        u"@SESSION"_s, u"@TOURID"_s, u"@ADULT"_s, u"@CHILDCOUNT"_s, u"@BABYCOUNT"_s, u"@SP1"_s,
        u"@SP2"_s, u"@CHARGED_AMOUNT"_s, u"@PORTALSELLERID"_s, u"@PORTALID"_s,
        u"@CHARGED_CURCODE"_s, u"@SALETOTAL"_s, u"@SALECURRENCY"_s, u"@TCCITIZEN"_s,
        u"@TICKETTYPEID"_s, u"@MARKETID"_s, u"@CAMPAIGNID"_s, u"@CAMPAIGNCODE"_s, u"@SALECHANNEL"_s,
        u"@PRINTEDNAME"_s, u"@PRINTEDPRICE"_s, u"@INCOMETYPE"_s, u"@BOOTHNO"_s};
    return dialect.procedureCall(u"SP_PORTAL_TOUR_COMPLETERES"_s, parametreler);
}

QString SatisTamamlama::bekleyenSatisMesaji(qint64 operationId)
{
    return u"Bu kasada fişi kesilmemiş bir satış var (İşlem No: %1). Yeni satış kaydedilmeden "
           "önce onun fişi kesilmeli."_s.arg(operationId);
}

QString SatisTamamlama::bosSepetMesaji()
{
    return u"Sepette adedi sıfırdan büyük ürün yok; kaydedilecek satış yok."_s;
}

// Changes the basket itself and must run before BuildSaleLines, so that a line made only of such
// rows never arises and an empty TSatis means there is nothing to store.
void SatisTamamlama::sifirAdetliSatirlariCikar()
{
    m_state.TSepet.removeIf([](const TSepetKaydi &row) { return row.MIKTAR <= 0; });
}

SatisTamamlama::Odemeler SatisTamamlama::odemeleriOku() const
{
    const OdemeDurumu &o = m_state.odeme;
    Odemeler p {o.txtNakit, o.txtCurrNakit, o.txtKKarti, o.txtDiger, 0};
    // An empty currency code means lira. The currency ID stays 0 when the table is closed or has
    // no row with the code.
    const QString kod = o.dovizKodu.isEmpty() ? u"TRY"_s : o.dovizKodu;
    const TDDSet &kurlar = m_satis.kurlar.tStdCurCode;
    if (kurlar.isActive()) {
        for (int row = 0; row < kurlar.recordCount(); ++row) {
            if (kurlar.valueAt(row, kurlar.fieldIndex(u"CODE3"_s)).toString().trimmed() == kod)
                p.dovizId = kurlar.valueAt(row, kurlar.fieldIndex(u"ID"_s)).toInt();
        }
    }
    // The stored cash is net of the change given back: in lira, what the cash paid of the
    // total once card and open account took their part (to the kuruş, so that the payments add
    // up to the stored lines exactly); in the guest's currency, what was handed over less the
    // change the payment page shows.
    const double paraUstu = std::min(o.txtParaUstu, 0.0);
    // With a total of 100, 40 on the card and 100 handed over in cash, this is -40, so the cash
    // stored is 100 - 40 = 60. Rounding to whole kuruş keeps a tiny floating-point remainder from
    // looking like an unpaid rest. In a foreign currency the change is a negative number: 20
    // handed over with -5 change stores 15.
    const double kalan = m_state.FSepetToplam - (o.txtNakit + o.txtKKarti + o.txtDiger);
    if (p.nakit > 0 && std::round(kalan * 100.0) <= 0)
        p.nakit = SatisFormat::kurus(m_state.FSepetToplam - o.txtKKarti - o.txtDiger);
    // Lira cash is one amount, whichever of the two lira fields the cashier typed it in.
    p.dovizNakit = kod == u"TRY"_s ? p.nakit : paraUstu + p.dovizNakit;
    return p;
}

// Writes one basket profile row and returns its UID, which the procedure calls of a sale line pass
// on as their basket profile. The amount is the total of the whole basket, not of the line.
QString SatisTamamlama::sepetProfiliYaz()
{
    const MainState &s = m_state;
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDateTime simdi = QDateTime::currentDateTime();
    QStringList sutunlar {u"UID"_s, u"CREATEDATE"_s, u"PORTALID"_s, u"STATUS"_s, u"BASKETTOTAL"_s,
        u"BASKETTOTALCURRENCYID"_s, u"BASKETNAME"_s, u"HOTELID"_s, u"LANGUAGE"_s};
    QVariantList degerler {uid, simdi, s.FPortalId.toInt(), 3, s.FSepetToplam, 142,
        s.FUserName + u" - "_s + simdi.toString(u"dd.MM.yyyy HH:mm"_s), 0, u"TR"_s};
    // Columns and values grow in pairs from here on, since each value is bound to the column at
    // the same position.
    if (s.odeme.taksitSayisi) {
        sutunlar << u"INSTALLMENT"_s;
        degerler << *s.odeme.taksitSayisi;
    }
    if (s.TFatura) {
        for (const auto &[sutun, deger] : s.TFatura->sepetProfiliAlanlari()) {
            sutunlar << sutun;
            degerler << deger;
        }
    }
    // One question mark per column, so the optional fields above need no further change to the
    // statement.
    const QString yerler = QStringList(sutunlar.size(), u"?"_s).join(u", "_s);
    m_state.connections.DB.execute(u"INSERT INTO BASKET_PROFILE ("_s + sutunlar.join(u", "_s)
            + u") VALUES ("_s + yerler + u')',
        degerler);
    return uid;
}

void SatisTamamlama::resimYaz(const QString &guid, const QByteArray &resim)
{
    Connection &db = m_state.connections.DB;
    QSqlQuery q = db.execute(
        u"SELECT ID, GUESTUID, PHOTO FROM PACKAGETOUR_RESERVATION_TEMPDATA WHERE GUESTUID = ?"_s,
        {guid});
    if (q.next()) {
        // The ID is copied out before finish() closes the result it comes from; the update then
        // runs on the same connection.
        const QVariant id = q.value(0);
        q.finish();
        db.execute(
            u"UPDATE PACKAGETOUR_RESERVATION_TEMPDATA SET PHOTO = ? WHERE ID = ?"_s, {resim, id});
    } else {
        q.finish();
        db.execute(
            u"INSERT INTO PACKAGETOUR_RESERVATION_TEMPDATA (GUESTUID, PHOTO) VALUES (?, ?)"_s,
            {u'{' + guid + u'}', resim});
    }
    // The result is not used: a failed file write shows its message and the sale goes on, with the
    // photo already in the row written above.
    ResimKaydet(m_state.prompt, QImage::fromData(resim), guid, m_state.PhotoFolder);
}

void SatisTamamlama::bekle()
{
    // A zero or negative wait skips the sleep, but the window is still repainted.
    if (bekleme.count() > 0)
        QThread::msleep(static_cast<unsigned long>(bekleme.count()));
    // Repaints only: a click now could start a second completion or change the basket.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool SatisTamamlama::CompleteSale(Belge belge)
{
    // bekle processes events in the middle of a sale, so this method can be entered again before
    // the first run has ended.
    if (m_calisiyor)
        return false;
    MainState &s = m_state;
    // A stored sale is stored once, whichever button asks again.
    if (SatisKilidi::kilitli(s))
        return true;
    m_calisiyor = true;
    m_denemeler = 0;
    // Runs on every way out, exceptions included. The flag is cleared before bildir, so the
    // listener already sees the completion as ended.
    const auto bitti = qScopeGuard([this] {
        m_calisiyor = false;
        bildir();
    });

    sifirAdetliSatirlariCikar();
    BuildSaleLines();
    if (TSatis.isEmpty()) {
        s.prompt.message(bosSepetMesaji());
        return false;
    }
    if (m_satis.odeme.tutarlariKontrolEt() != Odeme::Kontrol::Tamam)
        return false;
    // Checked before anything is written, so a sale that still waits for its receipt is dealt with
    // before another is stored.
    if (const auto bekleyen = BekleyenSatis(s).bul()) {
        s.prompt.message(bekleyenSatisMesaji(bekleyen->operationId));
        return false;
    }
    const Odemeler odeme = odemeleriOku();
    // rezervasyonuYaz writes PNRs, operation numbers and guest IDs into these records while the
    // transaction is still open. Without the copies a retry would find tickets with a non-zero
    // OPERATIONID and leave them with the number of the failed attempt.
    const QList<TKartKaydi> kartlarOnce = m_kayitlar.TKart;
    const QList<TBiletKaydi> biletlerOnce = m_kayitlar.TBilet;
    // Nothing of a failed attempt stays in memory, so that a retry stores and prints its own
    // values.
    const auto geriAl = [&] {
        m_kayitlar.TKart = kartlarOnce;
        m_kayitlar.TBilet = biletlerOnce;
        for (TSatisKaydi &satir : TSatis)
            satir.RESID = 0;
        s.LastOperationId = 0;
    };

    QString mesaj;
    // Only a conflict is tried again, up to AzamiDeneme attempts, with a wait that grows from 100
    // ms to 200 ms and so on. Any other error ends the loop with its text.
    for (int deneme = 1;; ++deneme) {
        m_denemeler = deneme;
        try {
            mesaj = kaydet(odeme, belge);
        } catch (const DbError &e) {
            if (e.kind() == DbError::Kind::Conflict && deneme < AzamiDeneme) {
                geriAl();
                // The other booth finishes its sale meanwhile.
                QThread::msleep(100UL * deneme);
                continue;
            }
            mesaj = e.text();
        } catch (const NeskError &e) {
            mesaj = e.text();
        }
        break;
    }
    // An empty text alone is no proof of success, since an error may come without one; the flag
    // set after the commit decides.
    if (!mesaj.isEmpty() || !s.FRezOlusturudu) {
        geriAl();
        s.prompt.message(mesaj.isEmpty() ? u"Rezervasyon oluşturulamadı."_s : mesaj);
        return false;
    }
    // Reached only once the sale is committed, so the partner's side is not completed for a sale
    // that failed.
    if (partnerTamamlama)
        partnerTamamlama();
    return true;
}

// Returns an empty text on success and the reason when the procedure refuses. Such a return, like
// a thrown error, leaves before commit(), and CompleteSale then restores the records in memory.
QString SatisTamamlama::kaydet(const Odemeler &odeme, Belge belge)
{
    MainState &s = m_state;
    // Zero means that this attempt has no reservation yet; rezervasyonuYaz recognises the first
    // one by it.
    s.LastOperationId = 0;
    // The basket's coupon is on every line it was applied to; the first line carrying one
    // names the sale's.
    QString promoKodu;
    for (const TSepetKaydi &row : std::as_const(s.TSepet)) {
        if (!row.PROMOCODE.isEmpty()) {
            promoKodu = row.PROMOCODE;
            break;
        }
    }
    const int sbAdet = s.secim.sbAdet;
    // Splitting needs both counts equal and above one: 3 and 3 splits, while 3 and 2 or 1 and 1
    // does not.
    const bool bolunmus = sbAdet == s.secim.biletAdet && sbAdet > 1;
    Connection &db = s.connections.DB;
    const QString cagriMetni = completeResCall(db.dialect());

    Transaction transaction(db);
    // The product locks come before the first write, so booths selling the same products queue
    // here and not halfway through their sales.
    urunleriKilitle();
    uzatilanKartlariKapat();
    for (qsizetype satirNo = 0; satirNo < TSatis.size(); ++satirNo) {
        TSatisKaydi &satir = TSatis[satirNo];
        // One profile per sale line, shared by all calls of that line.
        const QString profilUid = sepetProfiliYaz();
        lblSatisCompleteVisible = sbAdet > 1 && !satir.KARTMI;
        const QList<SatisCagrisi> cagrilar
            = SatisCagrisi::satirCagrilari(satir, m_kayitlar.TKart, m_kayitlar.TBilet, bolunmus);
        // This is the index of the last call, not their number: three calls give 2, and PNRi runs
        // from 0 to 2.
        s.pnrAdedi = int(cagrilar.size()) - 1;
        for (s.PNRi = 0; s.PNRi <= s.pnrAdedi; ++s.PNRi) {
            const SatisCagrisi &cagri = cagrilar[s.PNRi];
            // Same order as the parameter names in completeResCall. The amount appears twice, as
            // charged amount and as sale total, each with lira as its currency. MISAFIRTIPI 1 sets
            // the citizen flag and also selects FYerli instead of FYabanci as the market.
            const QVariantList degerler {profilUid,
                KisiListesiXml::olustur(m_kayitlar.TKart, m_kayitlar.TBilet, cagri, sbAdet),
                satir.TARIH, s.FSession, qint64(satir.URUNID), cagri.YETISKIN, cagri.COCUK,
                cagri.BEBEK, cagri.SP1, cagri.SP2, cagri.tutar, pozitifVeyaNull(s.secim.acenteId),
                s.FPortalId.toInt(), u"TRY"_s, cagri.tutar, u"TRY"_s, satir.MISAFIRTIPI == 1,
                pozitifVeyaNull(satir.BILETTIPIID),
                sayiVeyaNull(satir.MISAFIRTIPI == 1 ? s.FYerli : s.FYabanci),
                pozitifVeyaNull(satir.KAMPANYAID), satir.KAMPANYAKODU,
                s.gates.saleChannel(s.FAdminLevel), satir.GORUNEN_URUNADI, satir.GORUNEN_FIYAT,
                satir.GELIRLESTIRME_SEKLI, sayiVeyaNull(s.FNeskNo)};
            QSqlQuery sonuc = db.execute(cagriMetni, degerler);
            if (!sonuc.next())
                throw NeskError(u"SP_PORTAL_TOUR_COMPLETERES sonuç döndürmedi."_s);
            const qint64 resId = sonuc.value(u"RESID"_s).toLongLong();
            const QString procPnr = sonuc.value(u"PNR"_s).toString();
            const QString procMesaj = sonuc.value(u"MESSAGE"_s).toString();
            // The values are copied and the result closed before the pause and before
            // rezervasyonuYaz uses the same connection.
            sonuc.finish();
            bekle();
            lblSatisComplete
                = QString::number(s.PNRi + 1) + u'/' + QString::number(cagrilar.size());
            bildir();
            // An empty refusal must still stop the sale.
            if (resId < 1)
                return procMesaj.isEmpty() ? u"Rezervasyon oluşturulamadı."_s : procMesaj;
            // On a split line each call overwrites this, so the line ends up with the ID of its
            // last reservation.
            satir.RESID = int(resId);
            rezervasyonuYaz(cagri, satir, resId, procPnr, odeme, promoKodu, bolunmus);
        }
        lblRecNoVisible = TSatis.size() > 10;
        lblRecNo = QString::number(satirNo + 1) + u'/' + QString::number(TSatis.size());
        bildir();
    }
    // Comes before commit(), so an error thrown here still keeps the sale from being committed.
    if (belge == Belge::Fis)
        BekleyenSatis(s).ekle(s.LastOperationId, s.FSepetToplam);
    transaction.commit();
    // Set only after commit() has returned. From here on SatisKilidi refuses changes, and another
    // CompleteSale returns true without storing again.
    s.FRezOlusturudu = true;
    s.FBelgeBekliyor = belge == Belge::Fis;
    return {};
}

// An extended card carries its earlier card's number; the earlier card goes out of service in
// the same transaction, before the new holder row takes the number.
void SatisTamamlama::uzatilanKartlariKapat()
{
    Connection &db = m_state.connections.DB;
    for (const TKartKaydi &kart : std::as_const(m_kayitlar.TKart)) {
        // Only a record with both an earlier UID and a card number is an extension; the rest have
        // no row to retire.
        if (kart.UZATILAN_UID.isEmpty() || kart.KARTID.isEmpty())
            continue;
        // The row must match by UID, still be in service and hold the same number, so a card
        // already disabled or given another number is left alone. The UID is bound first because
        // its placeholder stands before the one in the number condition.
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET ISDISABLED = 1"
                   " WHERE UID = ? AND ISDISABLED = 0 AND "_s
                + CanliKartNumarasi::ayniNumara(db.dialect()),
            {kart.UZATILAN_UID, kart.KARTID});
    }
}

// Locks each product of the sale once, in ascending ID order. Baskets with products 7, 3, 7 and 3,
// 7 both ask for 3 and then 7, so neither can hold the row the other needs next. It belongs inside
// kaydet's transaction, because row locks last no longer than that.
void SatisTamamlama::urunleriKilitle()
{
    QList<int> urunler;
    for (const TSatisKaydi &satir : std::as_const(TSatis))
        urunler << satir.URUNID;
    std::sort(urunler.begin(), urunler.end());
    // std::unique drops only neighbouring duplicates, so it depends on the sort before it.
    urunler.erase(std::unique(urunler.begin(), urunler.end()), urunler.end());
    QVariantList anahtarlar;
    for (const int id : std::as_const(urunler))
        anahtarlar << qint64(id);
    Connection &db = m_state.connections.DB;
    db.execute(db.dialect().lockRowsInKeyOrder(u"PACKAGETOUR"_s, u"ID"_s, int(anahtarlar.size())),
          anahtarlar)
        .finish();
}

// Completes one stored reservation: gives it the operation number, puts the payments on the sale's
// first one and copies PNR and guest data into the records of this call.
void SatisTamamlama::rezervasyonuYaz(const SatisCagrisi &cagri, const TSatisKaydi &satir,
    qint64 resId, const QString &procPnr, const Odemeler &odeme, const QString &promoKodu,
    bool bolunmus)
{
    MainState &s = m_state;
    Connection &db = s.connections.DB;
    const SqlDialect dialect = db.dialect();
    QSqlQuery rez = db.execute(
        u"SELECT PNR FROM PACKAGETOUR_RESERVATION"_s + dialect.tableHint() + u" WHERE ID = ?"_s,
        {resId});
    if (!rez.next())
        throw NeskError(u"Rezervasyon bulunamadı: "_s + QString::number(resId));
    const QString pnr = rez.value(0).toString();
    rez.finish();
    // The payments cover the whole sale and are therefore stored once. If the calls return
    // reservations 501, 502 and 503, all three get OPERATIONID 501, and only 501 carries the
    // payments and the promo code.
    if (s.LastOperationId == 0) {
        s.LastOperationId = int(resId);
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = ?,"
                   " PAYMENTCASH_CURR = ?, PAYMENTCASH_CURRAMOUNT = ?,"
                   " PAYMENTCARD = ?, PAYMENTOPEN = ?, PROMOCODE = ?,"
                   " OPERATIONID = ? WHERE ID = ?"_s,
            {odeme.nakit, odeme.dovizId, odeme.dovizNakit, odeme.kart, odeme.diger,
                promoKodu.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                    : QVariant(promoKodu),
                qint64(s.LastOperationId), resId});
    } else {
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ? WHERE ID = ?"_s,
            {qint64(s.LastOperationId), resId});
    }

    const QString misafirOku = u"SELECT ID FROM PACKAGETOUR_RESERVATION_GUEST"_s
        + dialect.tableHint() + u" WHERE UID = ?"_s;
    // These are positions in TKart, so the list must not be reordered or shortened between
    // satirCagrilari and this loop.
    for (const qsizetype i : cagri.kartlar) {
        TKartKaydi &k = m_kayitlar.TKart[i];
        k.ISLEMONYAKODU = pnr;
        if (!k.RESIM.isEmpty())
            resimYaz(k.GUID, k.RESIM);
        k.GORUNEN_URUNADI = satir.GORUNEN_URUNADI;
        k.GORUNEN_FIYAT = satir.GORUNEN_FIYAT;
        k.GELIRLESTIRME_BICIMI = satir.GELIRLESTIRME_SEKLI;
        QSqlQuery misafir = db.execute(misafirOku, {k.GUID});
        // A guest row that is not found gives 0 and does not stop the sale.
        k.GUESTID = misafir.next() ? misafir.value(0).toInt() : 0;
    }
    for (const qsizetype i : cagri.biletler) {
        TBiletKaydi &b = m_kayitlar.TBilet[i];
        // Only a ticket without an operation number takes this sale's; one that already has a
        // number keeps it along with its PNR.
        if (b.OPERATIONID == 0) {
            b.ISLEMONYAKODU = pnr;
            b.OPERATIONID = s.LastOperationId;
        }
        // In split mode each ticket has its own reservation and carries the PNR that the procedure
        // returned for that call.
        if (bolunmus)
            b.ISLEMONYAKODU = procPnr;
        if (!b.RESIM.isEmpty())
            resimYaz(b.GUID, b.RESIM);
    }
}

// Stores the sale, then closes the buttons that lead back into it and opens printing and the new
// sale. A refused sale leaves them as they were, so the cashier can correct it and try again.
void SatisTamamlama::btnBiletOlusturClick()
{
    if (!CompleteSale())
        return;
    btnSatisEnabled = false;
    lblTotalEnabled = false;
    btnBiletEnabled = false;
    btnBiletOlusturEnabled = false;
    m_state.secim.yazdirEnabled = true;
    m_state.secim.yeniEnabled = true;
    bildir();
}

// Resets only the buttons, labels and sale lines held here; the basket and the stored-sale flag in
// the shared state are not touched.
void SatisTamamlama::yeniSatis()
{
    btnSatisEnabled = true;
    lblTotalEnabled = true;
    btnBiletEnabled = true;
    btnBiletOlusturEnabled = true;
    lblSatisCompleteVisible = false;
    lblRecNoVisible = false;
    TSatis.clear();
    bildir();
}
