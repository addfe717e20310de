/*
 * Prints sold tickets and cards again from report templates, for a person's choice on the page or
 * for a kiosk's list of guest row ids. Both entry points fill a Baski with a WHERE condition, its
 * parameters, a template and an output kind; ac turns that into the rows of live holders and bas
 * into pages. The log entry and the print counters are written only after bas has returned true,
 * so a print that did not go out leaves no trace. Counting goes by the PNR column of the same rows
 * that were printed.
 */
#include "finder/YenidenYazdir.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/RecordSet.h"
#include "finder/DegisiklikGirdisi.h"
#include "report/PageList.h"
#include "report/RecordSetDataSource.h"
#include "report/ReportOutput.h"
#include "report/ReportRunner.h"
#include "report/ReportTable.h"
#include "sale/KaraListe.h"
#include "tickets/BiletKartBaskisi.h"

#include <QSet>

using namespace Qt::StringLiterals;

// The three references are kept, not copied, so the state, the finder and the output must outlive
// this object.
YenidenYazdir::YenidenYazdir(MainState &state, KartBul &bul, ReportOutput &output)
    : m_state(state)
    , m_bul(bul)
    , m_output(output)
{
}

// The column aliases are a contract: ISLEMONYAKODU is read back by name for the log and the
// counters, so renaming it breaks more than the templates.
QString YenidenYazdir::temelSorgu(const SqlDialect &dialect)
{
    const bool t = dialect.isTSql();
    const QString h = dialect.tableHint();
    const QString metin = t ? u"NVARCHAR(150)"_s : u"VARCHAR(150)"_s;
    // Each name part is replaced by an empty string when null, because joining text with NULL
    // would otherwise empty the whole name.
    const QString duzenleyen = t ? u"ISNULL(U.FIRSTNAME,'') + ' ' + ISNULL(U.LASTNAME,'')"_s
                                 : u"COALESCE(U.FIRSTNAME,'') || ' ' || COALESCE(U.LASTNAME,'')"_s;
    // The inner joins drop a guest row without a reservation or product, while the left joins keep
    // a ticket that has no creator, seller, photo, campaign or market. GECERLILIK is the guest's
    // own VALIDEND and falls back to the reservation's TOURSTART when that is null. The price
    // comes from the reservation row's TOTAL, so guests of one reservation row show the same
    // FIYATI.
    return u"SELECT G.ID GUESTID, T.NAME URUNADI, T.PLU, R.PNR ISLEMONYAKODU, "_s + duzenleyen
        + u" DUZENLEYEN, CAST(G.NAME AS "_s + metin + u") AD, CAST(G.SURNAME AS "_s + metin
        + u") SOYAD, R.TOTAL FIYATI, CASE  G."_s + dialect.quoteIdentifier(u"TYPE"_s)
        + u" WHEN 'ADULT' THEN 'Yetişkin' WHEN 'BABY' THEN 'Bebek' WHEN 'CHILD' THEN 'Çocuk' "
          "WHEN 'CHILDREN' THEN 'Çocuk' ELSE '' END KISITIPACIKLAMA, PS.COMPANYNAME KURUMADI, "
          "CAST(G.UID AS "_s
        + (t ? u"NVARCHAR(50)) [GUID]"_s : u"VARCHAR(50)) GUID"_s) + u", CAST(G.BIRTHDATE AS "_s
        + (t ? u"DATETIME"_s : u"TIMESTAMP"_s)
        + u") DOGUMTARIHI, TD.PHOTO RESIM, '' GORUNEN_FIRMAADI, R.PRINTEDNAME GORUNEN_URUNADI, "
          "R.PRINTEDPRICE GORUNEN_FIYAT, "_s
        + dialect.isNull(u"G.VALIDEND"_s, u"R.TOURSTART"_s)
        + u" GECERLILIK, HM.MARKET MISAFIRTIPACIKLAMA, '' BILETTIPI, G.SORTORDER SIRANO, "
          "C.NAME KAMPANYAADI, G.DEPART BILETTIPISECENEK, G.CARDNO KARTID "_s
        + u"FROM "_s
        + (t ? u"[dbo].[PACKAGETOUR_RESERVATION_GUEST]"_s : u"PACKAGETOUR_RESERVATION_GUEST"_s)
        + u" G"_s + h + u" INNER JOIN PACKAGETOUR_RESERVATION R"_s + h + u" ON R.ID = G.RESID"_s
        + u" INNER JOIN PACKAGETOUR T"_s + h + u" ON T.ID = R.PACKAGETOURID"_s
        + u" LEFT JOIN STDUSER U"_s + h + u" ON U.ID = R.CREATORID"_s
        + u" LEFT JOIN PORTAL_SELLER PS"_s + h + u" ON PS.ID = R.PORTALSELLERID"_s
        + u" LEFT JOIN PACKAGETOUR_RESERVATION_TEMPDATA TD"_s + h + u" ON TD.GUESTUID = G.UID"_s
        + u" LEFT JOIN "_s + (t ? u"[dbo].[PACKAGETOUR_CAMPAIGN]"_s : u"PACKAGETOUR_CAMPAIGN"_s)
        + u" C"_s + h + u" ON C.ID = R."_s + dialect.quoteIdentifier(u"CAMPAIGNID"_s)
        + u" LEFT JOIN HOTEL_MARKET HM"_s + h + u" ON HM.ID = R.MARKETID"_s
        + u" WHERE   R.PORTALID = ? AND "_s;
}

QString YenidenYazdir::sayacSorgusu(const SqlDialect &dialect)
{
    // A null counter is taken as 0, so the first reprint stores 1. T-SQL changes at most one row
    // for the PNR; the other dialect has no such limit.
    return u"UPDATE "_s + (dialect.isTSql() ? u"TOP (1) "_s : QString())
        + u"PACKAGETOUR_RESERVATION SET PRINTED_COUNT = "_s
        + dialect.isNull(u"PRINTED_COUNT"_s, u"0"_s) + u" + 1, PRINTED_DATE = "_s
        + dialect.currentDateTime() + u", PRINTED_BOOTHID = ?, PRINTED_USERID = ? WHERE PNR = ?"_s;
}

QString YenidenYazdir::kartSablonAdi(KartSablonu sablon) const
{
    switch (sablon) {
    case KartSablonu::KartBilet:
        return u"KartBilet.fr3"_s;
    case KartSablonu::KartVip:
        return u"KartVip.fr3"_s;
    case KartSablonu::Kart:
        // Leaves the switch for the common return, which therefore also serves a value outside the
        // enum.
        break;
    }
    return u"Kart.fr3"_s;
}

const QString YenidenYazdir::CanliKartYok
    = u"Yazdırılacak kart yok: kart pasife alınmış ya da silinmiş."_s;
const QString YenidenYazdir::CanliBiletYok
    = u"Yazdırılacak bilet yok: biletler pasife alınmış ya da silinmiş."_s;

bool YenidenYazdir::Yazdir(Istek istek)
{
    // A kiosk is forced onto the ticket page, so the card branch below is never reached there.
    if (m_state.runMode.KioskMode)
        istek.sayfa = KartBul::Liste::Bilet;
    if (istek.tasarla)
        m_state.gates.require(AuthorityGates::Gate::FinderBulkChange, m_state.FAdminLevel);
    // Designing wins over the kiosk mode: a kiosk request with tasarla set opens the designer
    // instead of printing.
    const Cikti cikti = istek.tasarla ? Cikti::Tasarim
        : m_state.runMode.KioskMode   ? Cikti::Yazici
                                      : Cikti::Onizleme;

    Baski baski;
    baski.cikti = cikti;
    QString recId;
    if (istek.sayfa == KartBul::Liste::Bilet) {
        // Only the focused ticket's status is checked here. When a whole sale or PNR is printed,
        // its other tickets are sifted by the live condition in ac. The designer skips the check.
        if (!istek.tasarla && m_bul.tBilet2.odakDegeri(u"BILETDURUMU"_s).toString() != u"Aktif"_s) {
            m_state.prompt.message(u"Sadece Aktif Biletleri Yazdırabilirsiniz."_s);
            return false;
        }
        // The whole sale comes before the single-print box when both are set; with neither, all
        // tickets of the PNR are taken. recId, which goes to the log, is the guest row id for a
        // single ticket and the PNR in the other two cases.
        if (istek.bagliSatislar) {
            baski.kosul = u"  R.OPERATIONID=?"_s;
            baski.parametreler = {m_bul.GetBiletOperationID()};
            recId = m_bul.GetBiletPNR();
        } else if (istek.tekBilet) {
            baski.kosul = u"  G.ID=?"_s;
            baski.parametreler = {m_bul.GetBiletID()};
            recId = QString::number(m_bul.GetBiletID());
        } else {
            baski.kosul = u"  R.PNR=?"_s;
            baski.parametreler = {m_bul.GetBiletPNR()};
            recId = m_bul.GetBiletPNR();
        }
        baski.sablon = m_state.TicketTemplateName;
    } else {
        const QString tcNo = m_bul.GetKartTCNo();
        // Also refuses the designer, because the check does not look at tasarla.
        if (KaraListe(m_state.connections.DB, tcNo)) {
            m_state.prompt.message(KaraListeMesaji(tcNo));
            return false;
        }
        if (istek.tekKart) {
            baski.kosul = u" G.ID=?"_s;
            baski.parametreler = {m_bul.GetKartID()};
            recId = QString::number(m_bul.GetKartID());
        } else {
            baski.kosul = u"  R.PNR=?"_s;
            baski.parametreler = {m_bul.GetKartPNR()};
            recId = m_bul.GetKartPNR();
        }
        baski.kart = true;
        baski.sablon = kartSablonAdi(istek.kartSablonu);
    }

    std::unique_ptr<RecordSet> satirlar = ac(baski);
    // Disabled and deleted holders are not printed; with none left the person is told,
    // instead of nothing happening.
    if (satirlar->isEmpty() && cikti != Cikti::Tasarim) {
        m_state.prompt.message(baski.kart ? CanliKartYok : CanliBiletYok);
        return false;
    }
    // The designer leaves here with true and is neither logged nor counted; a preview or print
    // that returned false leaves with false.
    if (!bas(baski, *satirlar) || cikti == Cikti::Tasarim)
        return cikti == Cikti::Tasarim;
    DegisiklikGirdisi::kaydet(m_state, baski.kart ? u"KartYazdir"_s : u"BiletYazdir"_s, recId);
    if (!baski.kart)
        sayaclariArtir(*satirlar);
    return true;
}

bool YenidenYazdir::kioskYazdir(const QList<qint64> &biletIdleri)
{
    // An empty list would build "G.ID IN ()", which is not valid SQL.
    if (biletIdleri.isEmpty())
        return false;
    Baski baski;
    baski.cikti = Cikti::Yazici;
    baski.sablon = m_state.TicketTemplateName;
    QStringList yerler;
    // One placeholder per id keeps text and parameters in step: three ids give "G.ID IN (?, ?, ?)"
    // and three bound values.
    for (qint64 id : biletIdleri) {
        yerler << u"?"_s;
        baski.parametreler << id;
    }
    baski.kosul = u"  G.ID IN ("_s + yerler.join(u", "_s) + u')';
    std::unique_ptr<RecordSet> satirlar = ac(baski);
    // bas also returns false when none of the ids is live, so the caller gets false without a
    // message from here.
    if (!bas(baski, *satirlar))
        return false;
    QStringList pnrler;
    for (int row = 0; row < satirlar->recordCount(); ++row) {
        const QString pnr
            = satirlar->valueAt(row, satirlar->fieldIndex(u"ISLEMONYAKODU"_s)).toString();
        // Guests of one reservation share a PNR; it is logged once, in the order of first
        // appearance.
        if (!pnrler.contains(pnr))
            pnrler << pnr;
    }
    for (const QString &pnr : pnrler)
        DegisiklikGirdisi::kaydet(m_state, u"BiletYazdir"_s, pnr);
    sayaclariArtir(*satirlar);
    return true;
}

std::unique_ptr<RecordSet> YenidenYazdir::ac(const Baski &baski)
{
    Connection &db = m_state.connections.DB;
    // A null flag counts as 0, so rows whose flags were never set are still live.
    const QString canli = u" AND "_s + db.dialect().isNull(u"G.ISDISABLED"_s, u"0"_s) + u"=0 AND "_s
        + db.dialect().isNull(u"G.ISDELETED"_s, u"0"_s) + u"=0"_s;
    // The portal id must be bound first, since its placeholder stands in the base statement ahead
    // of the condition's.
    return m_state.queries.QRun(
        temelSorgu(db.dialect()) + baski.kosul + canli + u" ORDER BY G.SORTORDER"_s,
        QVariantList {m_state.FPortalId} + baski.parametreler);
}

bool YenidenYazdir::bas(const Baski &baski, RecordSet &satirlar)
{
    // The designer goes on without rows, so a template can be opened even when nothing matches.
    if (satirlar.isEmpty() && baski.cikti != Cikti::Tasarim)
        return false;
    ReportRunner runner(m_state.AppDizin + u"NeskFr3"_s);
    runner.setPrompt(&m_state.prompt);
    runner.setConnections(&m_state.connections.DB, &m_state.connections.uniDb);
    runner.setUser(m_state.FUserName, m_state.FUserId);
    runner.setBooth(m_state.FNeskNo, m_state.FPortalId);
    const ReportTemplate sablon = runner.load(baski.sablon);

    const RecordSetDataSource veri(satirlar);
    const ReportTable bos;
    // Both data names are handed over on every run, the unused one as an empty table, so a
    // template that mentions either name finds it.
    const QString ad = baski.kart ? u"frKart"_s : u"frBilet"_s;
    const QString diger = baski.kart ? u"frBilet"_s : u"frKart"_s;
    // Captures local variables by reference, so it may be called only while bas is still running.
    // The designer receives it as a callback and can prepare a template again with the same rows.
    const auto hazirla = [&](const ReportTemplate &report) {
        PreparedReport hazir = runner.prepare(report, {{ad, &veri}, {diger, &bos}});
        // The print dialog is asked for with cards only; tickets are prepared without it.
        hazir.showPrintDialog = baski.kart;
        return hazir;
    };
    if (baski.cikti == Cikti::Tasarim) {
        m_output.design(sablon, hazirla);
        return true;
    }
    const PreparedReport hazir = hazirla(sablon);
    // The card pages are chosen from the number of rows and the photo setting, then parsed against
    // the real page count. Tickets pass an empty list.
    const QList<int> sayfalar = baski.kart
        ? PageList::parse(BiletKartBaskisi::KartSayfa(satirlar.recordCount(), m_state.FKartFotoYaz),
            hazir.pageCount())
        : QList<int> {};
    return baski.cikti == Cikti::Yazici ? m_output.print(hazir, sayfalar)
                                        : m_output.preview(hazir, sayfalar);
}

void YenidenYazdir::sayaclariArtir(const RecordSet &satirlar)
{
    // The reprint is out; a counter that cannot be written is reported and nothing else.
    try {
        Connection &db = m_state.connections.DB;
        QSet<QString> sayilan;
        const int pnrAlani = satirlar.fieldIndex(u"ISLEMONYAKODU"_s);
        for (int row = 0; row < satirlar.recordCount(); ++row) {
            const QString pnr = satirlar.valueAt(row, pnrAlani).toString();
            // Three guests under one PNR give three rows but raise the counter by one.
            if (sayilan.contains(pnr))
                continue;
            sayilan.insert(pnr);
            // An error here ends the loop, so the remaining PNRs stay uncounted, while those
            // already written are not undone by this method.
            db.execute(sayacSorgusu(db.dialect()), {m_state.FNeskID, m_state.FUserId, pnr});
        }
    } catch (const NeskError &e) {
        m_state.prompt.message(e.text());
    }
}
