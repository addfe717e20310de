/*
 * Compares the statements that the finder's change classes build for the T-SQL dialect with
 * literal texts, without opening a connection, so a changed space, bracket or line break is enough
 * to fail. One table pairs each builder with its expected text and one loop checks them. The bulk
 * row set is built once and serves three checks: its own text, the tail of the bulk validity
 * update, and the values to bind. The long reprint query is checked by selected fragments and by
 * its ending.
 */
#include "data/SqlDialect.h"
#include "finder/BiletIade.h"
#include "finder/BiletTarihi.h"
#include "finder/EskiSatisFisi.h"
#include "finder/KartDegistirme.h"
#include "finder/PasifYapma.h"
#include "finder/RezervasyonSayimi.h"
#include "finder/TopluDegisiklik.h"
#include "finder/YenidenYazdir.h"
#include "finder/YetiskinCocuk.h"
#include "support/BoothClockSql.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The statements the finder's changes send to the park's SQL Server, values bound.
TEST(DegisiklikSqlTest, TheParksServerGetsTheseStatements)
{
    const SqlDialect t(SqlDialect::Kind::TSql);
    TopluDegisiklik::Filtre filtre;
    filtre.saticiId = 504;
    filtre.urunId = 4906;
    filtre.skTarihi = QDate(2031, 5, 5);
    const TopluDegisiklik::SatirKumesi kume = TopluDegisiklik::satirKumesi(t, filtre, true);
    // The left outer join with `PL.ID IS NULL` keeps the guests without a passage: a single
    // passage row gives PL.ID a value and the guest drops out. The bulk validity case reuses this
    // text on a copy, because replace edits in place, with the line break before WHERE turned into
    // a space.
    const QString s = u"FROM PACKAGETOUR_RESERVATION PR WITH(NOLOCK) inner join "
                      "PACKAGETOUR_RESERVATION_GUEST PRG on PR.ID = PRG.RESID left outer join "
                      "PACKAGETOUR_RESERVATION_GUEST_PASSLOG PL WITH(NOLOCK) on PL.RESGUESTID = "
                      "PRG.ID\r\nWHERE PR.PORTALSELLERID = ?\r\nAND PRG.VALIDEND = ?\r\nAND "
                      "PR.PACKAGETOURID = ?\r\nAND PL.ID IS NULL\r\nAND ISNULL(PRG.ISDELETED, 0)=0 "
                      "AND ISNULL(PRG.ISDISABLED, 0)=0\r\nAND ISNULL(PR.RESSTATEID, 0)=0\r\nAND "
                      "ISNULL(PR.ISDELETED, 0)=0\r\nAND 1=1\r\nAND PR.CLONEDFROMID IS NULL"_s;
    // Some statements have effects worth knowing before they are changed. The adult/child switch
    // turns every type but ADULT into ADULT, so a BABY becomes ADULT and, on a second run, CHILD.
    // The recount skips deleted guests but still counts disabled ones. The bulk price statements
    // add a difference, so running them twice adds it twice, and ISNULL makes an empty open
    // account start from 0.
    const struct
    {
        // Printed on failure, to tell apart statements whose texts begin alike.
        const char *name;
        QString actual;
        QString expected;
    } cases[] = {
        {"re-date, reservation row", BiletTarihi::sorgular(t).value(0),
            u"UPDATE TOP (1) [PACKAGETOUR_RESERVATION] SET TOURSTART=? WHERE ID = ?"_s},
        {"re-date, guests", BiletTarihi::sorgular(t).value(1),
            u"UPDATE [PACKAGETOUR_RESERVATION_GUEST] SET VALIDEND=? WHERE RESID = ?"_s},
        {"card number taken", KartDegistirme::kartTanimliSorgusu(t),
            u"SELECT TOP 1 1 FROM PACKAGETOUR_RESERVATION_GUEST WITH(NOLOCK) WHERE ISDISABLED=0 "
            "AND CARDNO = ?"_s},
        {"card number", KartDegistirme::kartNoSorgusu(t),
            u"UPDATE [PACKAGETOUR_RESERVATION_GUEST] SET CARDNO = ? WHERE UID = ?"_s},
        {"disable", PasifYapma::sorgu(t),
            u"UPDATE [PACKAGETOUR_RESERVATION_GUEST] SET ISDISABLED = 1,DISABLE_REASON=? WHERE "
            "UID = ?"_s},
        {"refund", BiletIade::sorgu(t),
            u"SET NOCOUNT ON; EXEC [SP_CANCEL_PACKAGETOUR_RESERVATION] @TICKETID=?, @REASON=?, "
            "@STDUSERID=?, @BOOTHNO=?"_s},
        {"adult/child", YetiskinCocuk::tipSorgusu(t),
            u"UPDATE TOP(1) PACKAGETOUR_RESERVATION_GUEST SET [TYPE]= CASE WHEN [TYPE]='ADULT' "
            "THEN 'CHILD' ELSE 'ADULT' END  WHERE ID=?"_s},
        {"recount", RezervasyonSayimi::sayimSorgusu(t),
            u"UPDATE PACKAGETOUR_RESERVATION SET ADULT = (SELECT COUNT(*) FROM "
            "PACKAGETOUR_RESERVATION_GUEST QVR WITH(NOLOCK) WHERE QVR.RESID = "
            "PACKAGETOUR_RESERVATION.ID AND QVR.ISDELETED = 0 AND QVR.[TYPE] = 'ADULT'), CHILD = "
            "(SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST QVR WITH(NOLOCK) WHERE QVR.RESID "
            "= PACKAGETOUR_RESERVATION.ID AND QVR.ISDELETED = 0 AND QVR.[TYPE] = 'CHILD'), BABY = "
            "(SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST QVR WITH(NOLOCK) WHERE QVR.RESID "
            "= PACKAGETOUR_RESERVATION.ID AND QVR.ISDELETED = 0 AND QVR.[TYPE] = 'BABY'), SP1 = "
            "(SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST QVR WITH(NOLOCK) WHERE QVR.RESID "
            "= PACKAGETOUR_RESERVATION.ID AND QVR.ISDELETED = 0 AND QVR.[TYPE] = 'DISABLED'), SP2 "
            "= (SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST QVR WITH(NOLOCK) WHERE "
            "QVR.RESID = PACKAGETOUR_RESERVATION.ID AND QVR.ISDELETED = 0 AND QVR.[TYPE] = "
            "'GUIDE') WHERE ID = ?"_s},
        {"bulk price, row total", TopluDegisiklik::toplamFarkiSorgusu(t),
            u"UPDATE PACKAGETOUR_RESERVATION SET TOTAL = TOTAL + ?, UPDATEUSER = ?, "
            "LASTUPDATE_DATE = GETDATE() WHERE ID = ?"_s},
        {"bulk price, open account", TopluDegisiklik::acikHesapFarkiSorgusu(t),
            u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTOPEN = ISNULL(PAYMENTOPEN, 0) + ?, "
            "UPDATEUSER = ?, LASTUPDATE_DATE = GETDATE() WHERE ID = ?"_s},
        {"receipt of an earlier sale", EskiSatisFisi::sorgu(t),
            u"UPDATE [PACKAGETOUR_RESERVATION] SET REPRINT_RECEIPT = 0 FROM "
            "[PACKAGETOUR_RESERVATION] PR  INNER JOIN PACKAGETOUR_RESERVATION_GUEST PRG  "
            "WITH(NOLOCK) ON PR.ID = PRG.RESID WHERE PRG.UID = ?"_s},
        {"bulk row set", kume.text(), s},
        {"bulk validity", TopluDegisiklik::guncelleme(t, kume, u"VALIDEND = ?"_s),
            u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET LASTUPDATE = GETDATE(), LASTUPUSERID= ?, "
            "VALIDEND = ? "_s
                + QString(s).replace(u"PRG.ID\r\nWHERE"_s, u"PRG.ID WHERE"_s)},
        {"print counter", YenidenYazdir::sayacSorgusu(t),
            u"UPDATE TOP (1) PACKAGETOUR_RESERVATION SET PRINTED_COUNT = ISNULL(PRINTED_COUNT, 0) "
            "+ 1, PRINTED_DATE = GETDATE(), PRINTED_BOOTHID = ?, PRINTED_USERID = ? WHERE PNR = "
            "?"_s},
    };
    // The expected text alone passes through withBoothClock; the built statement is compared as it
    // comes. EXPECT_EQ lets the loop go on, so one run reports all the statements that differ.
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, withBoothClock(c.expected)) << c.name;
    // The placeholders are positional, so the values must come in the order of the conditions:
    // seller, validity, product. That differs from the order in which the filter was filled, and
    // swapping two conditions means swapping their values too.
    EXPECT_EQ(kume.parameters, (QVariantList {qint64(504), QDate(2031, 5, 5), qint64(4906)}));

    const QString print = YenidenYazdir::temelSorgu(t);
    for (const QString &part : {u"SELECT G.ID GUESTID, T.NAME URUNADI, T.PLU, R.PNR ISLEMONYAKODU, "
                                "ISNULL(U.FIRSTNAME,'') + ' ' + ISNULL(U.LASTNAME,'') DUZENLEYEN"_s,
             u"CAST(G.UID AS NVARCHAR(50)) [GUID]"_s,
             u"FROM [dbo].[PACKAGETOUR_RESERVATION_GUEST] G WITH(NOLOCK)"_s,
             u"LEFT JOIN [dbo].[PACKAGETOUR_CAMPAIGN] C WITH(NOLOCK) ON C.ID = R.[CAMPAIGNID]"_s})
        EXPECT_TRUE(print.contains(part)) << part.toStdString();
    // The base query stops after an open AND. Its user has to append a condition, and to bind the
    // portal id ahead of that condition's values.
    EXPECT_TRUE(print.endsWith(u" WHERE   R.PORTALID = ? AND "_s));
}

} // namespace
