/*
 * Checks that views, functions and tables of the park and ERP databases deliver the columns the
 * booth program reads. Each case pairs a statement with a list of column names; one parameterised
 * test runs the statement on the right database and looks up every name in the result. The column
 * check does not look at values or need rows, so several statements select none. A separate test
 * then verifies that the demo data holds the kinds of rows that other work on it depends on.
 */
#include "db/ParkFixture.h"

#include "support/TestDatabases.h"

using namespace Qt::StringLiterals;

namespace {

struct ObjectColumns
{
    // Also becomes the last part of the test name, so it has to be unique and made of letters,
    // digits and underscores.
    const char *name;
    bool erp; // in the ERP database instead of the park database
    // Executed as written, so a column that appears only in its WHERE, GROUP BY or ORDER BY is
    // checked too: the statement fails if it is missing.
    QString statement;
    // Names that must be present. Their order does not matter, and extra columns in the result do
    // not fail the test.
    QStringList columns;
};

class ServerObjectColumnsTest : public ParkFixture,
                                public ::testing::WithParamInterface<ObjectColumns>
{
};

// CREATION_DATE and CREATIONDATE are two separate columns here, and the view has to deliver both.
const QStringList ticketListColumns = {u"ID"_s, u"PORTALID"_s, u"RESID"_s, u"CARDNO"_s, u"PNR"_s,
    u"TOURNAME"_s, u"ISDISABLED"_s, u"VALIDEND"_s, u"NAME"_s, u"SURNAME"_s, u"EMAIL"_s, u"PHONE"_s,
    u"TYPE"_s, u"UID"_s, u"OPERATIONID"_s, u"CREATORID"_s, u"BIRTHDATE"_s, u"CREATION_DATE"_s,
    u"CREATIONDATE"_s, u"KULLANILDI"_s, u"TURNIKE"_s, u"GECISZAMANI"_s, u"FULLNAME"_s,
    u"BILETDURUMU"_s, u"TOPLAMYETISKIN"_s, u"TOPLAMCOCUK"_s, u"SALECHANNEL"_s, u"SERINO"_s,
    u"NAMESURNAME"_s, u"TICKETTYPE"_s, u"HTID"_s, u"KKARTNO"_s, u"MCARDNO"_s, u"PERSON_AMOUNT"_s,
    u"PORTALSELLERID"_s, u"PROMOCODE"_s, u"PACKAGETOURID"_s};

// Not a subset of the ticket list: GUESTID, IDNO, SORTORDER and BLACKLIST are expected from the
// card view alone.
const QStringList cardListColumns = {u"ID"_s, u"PORTALID"_s, u"NAME"_s, u"SURNAME"_s, u"RESID"_s,
    u"PNR"_s, u"SORTORDER"_s, u"TOURNAME"_s, u"CARDNO"_s, u"PHONE"_s, u"BIRTHDATE"_s, u"EMAIL"_s,
    u"GUESTID"_s, u"OPERATIONID"_s, u"CREATORID"_s, u"IDNO"_s, u"TYPE"_s, u"VALIDEND"_s,
    u"CREATION_DATE"_s, u"UID"_s, u"ISDISABLED"_s, u"BLACKLIST"_s};

// Checked against a SELECT *, so a renamed or dropped column in the view shows up here by name
// rather than as an SQL error.
const QStringList salesTotalColumns = {u"PORTALID"_s, u"NeskYeri"_s, u"NeskNo"_s, u"GorunenAdi"_s,
    u"KisiTipi"_s, u"SatisTarihi"_s, u"GelirTarihi"_s, u"TurTarihi"_s, u"GirisTarihi"_s,
    u"SatisSaati"_s, u"GelirSaati"_s, u"GirisSaati"_s, u"GelirAyi"_s, u"GirisAyi"_s, u"Turnike"_s,
    u"Bireysel_Kurumsal"_s, u"Urun"_s, u"Kart_Bilet"_s, u"Grubu"_s, u"Satici"_s, u"Yerli_Yabancı"_s,
    u"SatisKanali"_s, u"BiletTipi"_s, u"Kampanya"_s, u"KampanyaAdi"_s, u"OdemeSekli"_s,
    u"Kullanici"_s, u"TurTipi"_s, u"TurYeri"_s, u"Adet"_s, u"Tutar"_s, u"BiletAdet"_s};

// Shared by the booth sales view of the park and the ERP table EBT_KASATONETSIS, so a name added
// here is required of both. Columns that just one of them has are put in front of this list in its
// own case.
const QStringList boothSalesColumns = {u"TARIH"_s, u"KAYIT_ID"_s, u"KASA_NO"_s, u"ACIKLAMA"_s,
    u"KDV_DAHIL_MI"_s, u"KDV_ORANI"_s, u"KDV_TUTARI"_s, u"TUTAR"_s, u"HAREKET_TURU"_s,
    u"ODEME_SEKLI"_s, u"TAKSIT_SAYISI"_s, u"SATIS_CINSI"_s, u"BIREY_KURUM"_s, u"MARKET"_s,
    u"STOK_TURU"_s, u"UYGULAMA_ADI"_s, u"CARI_KOD"_s};

// Shared in the same way by the web sales view and the ERP table EBT_ASISTONETSIS. TAKSIT_SAYISI
// is not part of it, since it is required of the ERP table only and is added in that case.
const QStringList webSalesColumns = {u"ASIS_ID"_s, u"TARIH"_s, u"MUSTERI_ISMI"_s, u"ADRES"_s,
    u"IL"_s, u"ILCE"_s, u"ULKE_KODU"_s, u"TEL"_s, u"FAX"_s, u"VERGI_DAIRESI"_s, u"VERGI_NUMARASI"_s,
    u"TCKIMLIKNO"_s, u"GIRIS_BEDELI"_s, u"HIZMET_BEDELI"_s, u"TUTAR"_s, u"KDV_ORAN"_s,
    u"KDV_TUTAR"_s, u"ODEME_TURU"_s, u"ODEME_VADESI"_s, u"EFATURA"_s, u"KAYIT_YERI"_s,
    u"MUSTERI_TIPI"_s, u"EMAIL"_s, u"KAYIT_TARIHI"_s, u"SATIS_TIPI"_s, u"EGLENCE_VERGISI"_s,
    u"MIKTAR"_s, u"KDV_DAHIL_TUTAR"_s, u"YABANCI"_s};

// A statement that cannot run fails its case before any column is looked up.
TEST_P(ServerObjectColumnsTest, ObjectDeliversTheColumnsTheBoothReads)
{
    const ObjectColumns &object = GetParam();
    // Made for every case, but the record set is opened on it only when the case asks for the ERP
    // database; the others use the park connection of the fixture.
    Connection erp(u"dbEnt"_s);
    erp.setConnectionString(TestDatabases::instance().erpConnectionString());
    // Declared after the ERP connection so that it is destroyed first, while the connection it was
    // opened on still exists.
    RecordSet set;
    set.open(object.erp ? erp : m_db, object.statement);
    // The check is an EXPECT, so one run reports all the columns an object lacks instead of
    // stopping at the first.
    for (const QString &column : object.columns)
        EXPECT_TRUE(set.hasField(column))
            << object.name << " lacks " << column.toStdString();
}

// Conditions such as 1=0 and LIMIT 100 keep the statements cheap, since an empty result still
// describes its columns. The named function arguments, such as operationid and portalid, are
// checked along the way, because a call with an unknown argument name fails.
INSTANTIATE_TEST_SUITE_P(Views, ServerObjectColumnsTest,
    ::testing::Values(
        ObjectColumns {"VW_TOURTICKETLIST", false,
            u"SELECT * FROM VW_TOURTICKETLIST ORDER BY RESID DESC, SERINO LIMIT 100"_s,
            ticketListColumns},
        ObjectColumns {"VW_TOURCARDLIST", false,
            u"SELECT * FROM VW_TOURCARDLIST ORDER BY RESID DESC LIMIT 100"_s, cardListColumns},
        ObjectColumns {"VW_TOUR_SALES", false,
            u"SELECT DISTINCT USERID AS Id, \"user\" AS Kullanici, BOOTHNO, SALEDATE_, "
            "PORTALID FROM VW_TOUR_SALES WHERE BOOTHNO <> 1024"_s,
            {u"Id"_s, u"Kullanici"_s, u"BOOTHNO"_s, u"SALEDATE_"_s, u"PORTALID"_s}},
        ObjectColumns {"VW_TOUR_SALES_KASA", false,
            u"SELECT SI.PORTALID, SI.KullaniciId, SI.SatisTarihi AS TARIH, "
            "SUM(SI.Nakit) AS Nakit, SUM(SI.KKarti) AS KrediKarti FROM VW_TOUR_SALES_KASA SI "
            "WHERE SI.PORTALID = 282 GROUP BY PORTALID, KullaniciId, SatisTarihi"_s,
            {u"PORTALID"_s, u"KullaniciId"_s, u"TARIH"_s, u"Nakit"_s, u"KrediKarti"_s}},
        ObjectColumns {"VW_TOUR_SALES_TOTAL", false,
            u"SELECT * FROM VW_TOUR_SALES_TOTAL WHERE PORTALID = 282 AND SatisTarihi "
            "BETWEEN CURRENT_DATE - 7 AND CURRENT_DATE"_s,
            salesTotalColumns},
        ObjectColumns {"VW_TOUR_TICKETS_SALESINCOME", false,
            u"SELECT * FROM VW_TOUR_TICKETS_SALESINCOME WHERE PORTALID = 282 AND "
            "SALECHANNELID = 4"_s,
            {u"PORTALSELLER"_s, u"PORTALSELLERGROUP"_s, u"SALEDATE"_s, u"VALIDEND"_s, u"PNR"_s,
                u"SORTORDER"_s, u"PRICE"_s, u"LOGTIME"_s, u"PRINTEDNAME"_s, u"PRINTEDPRICE"_s,
                u"INCOMETYPE"_s, u"PORTALID"_s, u"SALECHANNELID"_s}},
        ObjectColumns {"VKAVRUPOL_NeskSatislari", false,
            u"SELECT * FROM VKAVRUPOL_NeskSatislari WHERE TARIH = "
            "to_char(CURRENT_DATE - 1, 'YYYY-MM-DD')"_s,
            QStringList {u"PORTALID"_s} + boothSalesColumns},
        ObjectColumns {"VKAVRUPOL_WebSatislari", false,
            u"SELECT * FROM VKAVRUPOL_WebSatislari WHERE TARIH = "
            "to_char(CURRENT_DATE - 1, 'YYYY-MM-DD')"_s,
            QStringList {u"PORTALID"_s, u"HESAPLANANBILETADEDI"_s, u"TRANSACTIONID"_s}
                + webSalesColumns},
        ObjectColumns {"EBT_KASATONETSIS", true, u"SELECT * FROM EBT_KASATONETSIS WHERE 1=0"_s,
            QStringList {u"NETSIS_ID"_s, u"TAKSITLI_KREDI_KARTI"_s} + boothSalesColumns},
        ObjectColumns {"EBT_ASISTONETSIS", true, u"SELECT * FROM EBT_ASISTONETSIS WHERE 1=0"_s,
            QStringList {u"NETSIS_ID"_s, u"TAKSIT_SAYISI"_s} + webSalesColumns},
        ObjectColumns {"SP_RES_LIST_RECEIPT", false,
            u"SELECT * FROM sp_res_list_receipt(operationid => 1)"_s,
            {u"PLU"_s, u"RECEIPT_NO"_s, u"KARTMI"_s, u"REPRINT_RECEIPT"_s, u"BOOTHNO"_s,
                u"MIKTAR"_s, u"FIYAT"_s, u"PAYCASH"_s, u"PAYCARD"_s, u"TUTAR"_s, u"PAYOPEN"_s,
                u"PORTALSELLERID"_s, u"GRUP"_s}},
        ObjectColumns {"SP_PORTAL_TOUR_USECAMPAIGN", false,
            u"SELECT * FROM sp_portal_tour_usecampaign(portalid => 282, code => 'YAZ25', "
            "session => '')"_s,
            {u"SUCCESS"_s, u"CAMPAIGNID"_s, u"MAXPAX"_s, u"MINPAX"_s}},
        ObjectColumns {"FN_PORTAL_TOURPRICE", false,
            u"SELECT * FROM FN_PORTAL_TOURPRICE(282, 4901, NULL, CURRENT_DATE, 'TRY', 1, "
            "0, 0, 0, 0, 0, 0, 0, '', NULL, 1444, 0, 0, 0, NULL, NULL)"_s,
            {u"PRICE"_s, u"AGENCY_COMMISSION"_s}},
        ObjectColumns {"PACKAGETOUR_CASHIER_CLOSE", false,
            u"SELECT * FROM PACKAGETOUR_CASHIER_CLOSE WHERE 1=0"_s,
            {u"ID"_s, u"PORTALID"_s, u"TANSACTIONDATE"_s, u"CREATORID"_s, u"BOOTHNO"_s,
                u"CREATEDATE"_s, u"CLOSEDATE"_s, u"ADVANCE"_s, u"B200"_s, u"B100"_s, u"B050"_s,
                u"B020"_s, u"B010"_s, u"B005"_s, u"B001"_s, u"K050"_s, u"K025"_s, u"K010"_s,
                u"K005"_s, u"A001"_s, u"A002"_s, u"A003"_s, u"SUBTOTAL"_s, u"CREDIT"_s, u"ZCASH"_s,
                u"ZCREDIT"_s, u"CASHTOTAL"_s, u"CASHDIFF"_s, u"CREDITDIFF"_s, u"CASHCREDITDIFF"_s,
                u"ZTOTAL"_s}}),
    [](const ::testing::TestParamInfo<ObjectColumns> &info) {
        // The name is used unchanged, so a failure can be traced to its database object directly.
        return std::string(info.param.name);
    });

// The demo park shows every kind of row the finder distinguishes.
TEST_F(ParkFixture, DemoHistoryHasEveryTicketStateAndBlacklistedHolders)
{
    // The three texts are values the view computes or passes on, and a filter compares them
    // literally; 'Kullanıldı' includes the dotless i, so its spelling has to match exactly.
    EXPECT_GT(count(u"VW_TOURTICKETLIST"_s, u"BILETDURUMU = 'Aktif'"_s), 0);
    EXPECT_GT(count(u"VW_TOURTICKETLIST"_s, u"BILETDURUMU = 'Pasif'"_s), 0);
    EXPECT_GT(count(u"VW_TOURTICKETLIST"_s, u"BILETDURUMU = 'Kullanıldı'"_s), 0);
    // A null KKARTNO does not pass this comparison either, so at least one row must have a real,
    // nonblank text there.
    EXPECT_GT(count(u"VW_TOURTICKETLIST"_s, u"HTID > 0 AND KKARTNO <> ''"_s), 0);
    EXPECT_GT(count(u"VW_TOURCARDLIST"_s, u"BLACKLIST = 1"_s), 0);
    // No row of the view carries 0 in ISDISABLED, so a filter for tickets that are not disabled
    // cannot be written as ISDISABLED = 0; it would find nothing.
    EXPECT_EQ(count(u"VW_TOURTICKETLIST"_s, u"ISDISABLED = 0"_s), 0);
    // The rates have to be dated today, not merely present. Together with the sales check below
    // this requires demo data that is laid out relative to the current day.
    EXPECT_GT(count(u"STDEXCHANGERATES"_s, u"PORTALID = 282 AND DATE = CURRENT_DATE"_s), 0);
    EXPECT_GT(count(u"VW_TOUR_SALES"_s, u"SALEDATE_ = CURRENT_DATE"_s), 0);
}

} // namespace
