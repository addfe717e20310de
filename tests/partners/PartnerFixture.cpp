#include "PartnerFixture.h"

#include "support/TestDatabases.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

PartnerSimulator *PartnerFixture::s_simulator = nullptr;
QString PartnerFixture::s_startError;

void PartnerFixture::SetUpTestSuite()
{
    if (s_simulator)
        return;
    s_simulator = new PartnerSimulator;
    if (!s_simulator->start(&s_startError)) {
        delete s_simulator;
        s_simulator = nullptr;
    }
}

void PartnerFixture::TearDownTestSuite()
{
    delete s_simulator;
    s_simulator = nullptr;
}

void PartnerFixture::SetUp()
{
    ASSERT_NE(s_simulator, nullptr) << s_startError.toStdString();
    db.setConnectionString(TestDatabases::instance().parkConnectionString());
    s_simulator->setScript({});
    s_simulator->clearJournal();
}

PartnerAyarlari PartnerFixture::ayarlar(const QString &base)
{
    const QString root = base.isEmpty() ? s_simulator->httpBase() : base;
    PartnerAyarlari a;
    a.loginUrl = root + LoginPath;
    a.kodKontrolUrl = root + CheckPath;
    a.kodKullanimiUrl = root + RedeemPath;
    a.serviceId = u"4711"_s;
    a.servUser = u"gise servis"_s;
    a.servPass = u"p&ss=1?"_s;
    a.userEmail = u"kasa+1@kavrupol.demo"_s;
    a.password = u"Şifre 9"_s;
    a.telekomNamespace = u"http://avantaj.example/"_s;
    a.telekomProdUrl = root + ProdPath;
    a.telekomTestUrl = root + TestPath;
    a.telekomSecurityCode = u"1A2B-3C4D-5E6F-7A8B"_s;
    a.telekomDestekEposta = u"destek@avantaj.example"_s;
    a.milesHost = root;
    a.zamanAsimiMs = 5000;
    return a;
}

std::unique_ptr<YakalaCo> PartnerFixture::yakalaCo(const PartnerAyarlari &a)
{
    return std::make_unique<YakalaCo>(a, db, prompt, 282);
}

int PartnerFixture::codeRows(int campaignId, const QString &code)
{
    QSqlQuery q = db.execute(
        u"SELECT COUNT(*) FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CAMPAIGNID = ? AND CODE = ?"_s,
        {campaignId, code});
    return q.next() ? q.value(0).toInt() : -1;
}

int PartnerFixture::codeRowsAnyCampaign(const QString &code)
{
    QSqlQuery q
        = db.execute(u"SELECT COUNT(*) FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CODE = ?"_s, {code});
    return q.next() ? q.value(0).toInt() : -1;
}

QList<QJsonObject> PartnerFixture::requests(const QString &path)
{
    QList<QJsonObject> found;
    for (const QJsonObject &entry : s_simulator->journal()) {
        if (entry.value(u"path"_s).toString() == path)
            found << entry;
    }
    return found;
}

QList<QPair<QString, QString>> PartnerFixture::query(const QJsonObject &entry)
{
    QList<QPair<QString, QString>> items;
    for (const QJsonValue &pair : entry.value(u"query"_s).toArray())
        items.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
    return items;
}
