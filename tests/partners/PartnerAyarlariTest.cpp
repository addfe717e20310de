#include "partners/PartnerAyarlari.h"
#include "app/ConfigStore.h"
#include "data/Connection.h"
#include "data/NeskError.h"
#include "support/TestDatabases.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void portalSetting(const QString &key, const QString &value)
{
    TestDatabases::run(TestDatabases::instance().parkCatalog(),
        u"INSERT INTO PORTAL_CONFIG (PORTALID, KEYSTR, VALUESTR) VALUES (282, '%1', "
        "'%2')"_s.arg(key, value));
}

void forgetPartnerSettings()
{
    TestDatabases::run(TestDatabases::instance().parkCatalog(),
        u"DELETE FROM PORTAL_CONFIG WHERE KEYSTR LIKE 'Kuponix%' OR KEYSTR LIKE "
        "'Turk Telekom%' OR KEYSTR = 'Miles And Smiles Api Adresi'"_s);
}

} // namespace

class PartnerAyarlariTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        forgetPartnerSettings();
    }
    void TearDown() override { forgetPartnerSettings(); }

    ConfigStore store()
    {
        return ConfigStore(dir.filePath(u"Config.ini"_s), dir.filePath(u"Database.ini"_s), db);
    }

    QTemporaryDir dir;
    Connection db {u"partner-settings"_s};
};

TEST_F(PartnerAyarlariTest, DefaultsLeaveAddressesAndAccountsEmpty)
{
    ConfigStore config = store();
    const PartnerAyarlari a = PartnerAyarlari::oku(config);
    for (const QString &value :
        {a.loginUrl, a.kodKontrolUrl, a.kodKullanimiUrl, a.serviceId, a.servUser, a.servPass,
            a.userEmail, a.password, a.telekomNamespace, a.telekomProdUrl, a.telekomTestUrl,
            a.telekomSecurityCode, a.telekomDestekEposta, a.milesHost, a.caSertifikaDosyasi})
        EXPECT_TRUE(value.isEmpty()) << value.toStdString();
    EXPECT_EQ(a.dealId, 119307);
    EXPECT_EQ(a.dealId2, 120111);
    EXPECT_EQ(a.campaignId, 31);
    EXPECT_EQ(a.campaignId2, 37);
    EXPECT_FALSE(a.isSubDeal);
    EXPECT_EQ(a.zamanAsimiMs, 60000);
}

TEST_F(PartnerAyarlariTest, ReadsTheInstallationsValuesAndTheCampaignOfEachDeal)
{
    portalSetting(
        u"Kuponix Login Url"_s, u"https://deal.example/WCF/YakalaAPIServices.svc/LoginXML"_s);
    portalSetting(u"Kuponix dealID"_s, u"500"_s);
    portalSetting(u"Kuponix dealID2"_s, u"600"_s);
    portalSetting(u"Kuponix DealID:500 CampaignId"_s, u"2"_s);
    portalSetting(u"Kuponix DealID:600 CampaignId"_s, u"4"_s);
    portalSetting(u"Kuponix isSubDeal"_s, u"1"_s);
    portalSetting(u"Turk Telekom Servis Url"_s,
        u"https://avantaj.example/AveaAvantaj/WS/PROD/Avantaj.asmx"_s);
    portalSetting(u"Turk Telekom Security Code"_s, u"1A2B-3C4D-5E6F-7A8B"_s);
    ConfigStore config = store();
    config.ReadConfigString(
        u"Web Servis"_s, u"Ek Guvenilir Sertifikalar (PEM)"_s, u"/etc/nesk/ca.pem"_s);
    const PartnerAyarlari a = PartnerAyarlari::oku(config);
    EXPECT_EQ(a.loginUrl, u"https://deal.example/WCF/YakalaAPIServices.svc/LoginXML"_s);
    EXPECT_EQ(a.dealId, 500);
    EXPECT_EQ(a.dealId2, 600);
    EXPECT_EQ(a.campaignId, 2);
    EXPECT_EQ(a.campaignId2, 4);
    EXPECT_TRUE(a.isSubDeal);
    EXPECT_EQ(a.telekomProdUrl, u"https://avantaj.example/AveaAvantaj/WS/PROD/Avantaj.asmx"_s);
    EXPECT_EQ(a.telekomSecurityCode, u"1A2B-3C4D-5E6F-7A8B"_s);
}

TEST_F(PartnerAyarlariTest, ANonNumericIntegerSettingNamesItsKey)
{
    const struct
    {
        QString key;
        QString value;
    } cases[] = {{u"Kuponix dealID"_s, u"12a"_s}, {u"Kuponix dealID2"_s, QString()},
        {u"Kuponix DealID:119307 CampaignId"_s, u"otuz bir"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        forgetPartnerSettings();
        portalSetting(c.key, c.value);
        ConfigStore config = store();
        try {
            PartnerAyarlari::oku(config);
            FAIL() << "no error raised";
        } catch (const NeskError &error) {
            EXPECT_TRUE(error.text().contains(u'"' + c.key + u'"')) << error.text().toStdString();
        }
    }
}
