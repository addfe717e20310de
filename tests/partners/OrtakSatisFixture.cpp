/*
 * Sets up a logged-in booth with its sale page and stores partner settings that point at the
 * simulator's HTTPS server. A test then calls ortakBagla(), which builds the services from those
 * settings, kodGir() to enter a code and, for a whole sale, biletEkleVeOde(). Settings and codes
 * live in the park database and would outlast a test, so the settings are deleted before and after
 * it, and the codes named through kodKaldir() after it. The remaining helpers take values out of
 * journal entries and query results for comparison.
 */
#include "OrtakSatisFixture.h"

#include "support/TestDatabases.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
namespace K = PartnerAyarAnahtari;

namespace {

// Doubles each apostrophe and adds the outer ones, so O'x becomes 'O''x'. Needed because the
// statements below are put together as text, without bound parameters.
QString sqlMetni(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\'';
}

// Doesn't use the booth's connection, so it also works before the booth has started.
void parkta(const QString &sql)
{
    TestDatabases::run(TestDatabases::instance().parkCatalog(), sql);
}

} // namespace

void OrtakSatisFixture::SetUp()
{
    PartnerFixture::SetUp();
    // A fatal assertion in the base SetUp() only leaves that function, so its failure has to be
    // asked for here.
    if (HasFatalFailure())
        return;
    // Removes settings that an interrupted run may have left, before the booth starts.
    ortakAyarlariniSil();
    booth.prepareBooth12();
    ASSERT_TRUE(booth.startAndLogIn()) << booth.prompt.messages.join(u'\n').toStdString();
    m_sale = std::make_unique<SaleLogic>(booth.state());

    const QString root = simulator().httpsBase();
    portalAyari(K::LoginUrl, root + LoginPath);
    portalAyari(K::KodKontrolUrl, root + CheckPath);
    portalAyari(K::KodKullanimiUrl, root + RedeemPath);
    portalAyari(u"Kuponix serviceID"_s, u"4711"_s);
    portalAyari(u"Kuponix servUser"_s, u"gise servis"_s);
    portalAyari(u"Kuponix servPass"_s, u"p&ss=1?"_s);
    portalAyari(u"Kuponix userEmail"_s, u"kasa+1@kavrupol.demo"_s);
    portalAyari(u"Kuponix password"_s, u"Şifre 9"_s);
    portalAyari(K::TelekomNamespace, u"http://avantaj.example/"_s);
    portalAyari(K::TelekomProdUrl, root + ProdPath);
    portalAyari(K::TelekomTestUrl, root + TestPath);
    portalAyari(K::TelekomSecurityCode, u"1A2B-3C4D-5E6F-7A8B"_s);
    portalAyari(K::TelekomDestekEposta, u"destek@avantaj.example"_s);
    portalAyari(K::MilesHost, root);
    booth.writeConfig(K::WebServisBolumu, K::ZamanAsimi, u"5000"_s);
    // The tests compare the complete message list, so a message left over from the set-up would
    // shift all of them.
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
}

void OrtakSatisFixture::TearDown()
{
    // The sale page holds the services; it goes first.
    m_sale.reset();
    m_ortak.reset();
    for (const QString &code : std::as_const(m_kodlar))
        parkta(u"DELETE FROM PACKAGETOUR_CAMPAIGN_CODE WHERE CODE = "_s + sqlMetni(code));
    ortakAyarlariniSil();
}

void OrtakSatisFixture::portalAyari(const QString &key, const QString &value)
{
    // A second write of the same key replaces the value, so a test can override a setting. Both
    // texts go into one arg() call, which fills the markers in a single pass, so a "%2" inside a
    // key would not be taken for a marker.
    parkta(u"INSERT INTO PORTAL_CONFIG (PORTALID, KEYSTR, VALUESTR) VALUES (282, %1, %2) "
           "ON CONFLICT (PORTALID, KEYSTR) DO UPDATE SET VALUESTR = EXCLUDED.VALUESTR"_s.arg(
               sqlMetni(key), sqlMetni(value)));
}

void OrtakSatisFixture::ortakAyarlariniSil()
{
    // The prefixes also catch settings that a single test adds, such as "Kuponix DealID:120111
    // CampaignId".
    parkta(u"DELETE FROM PORTAL_CONFIG WHERE KEYSTR LIKE 'Kuponix%' OR KEYSTR LIKE "
           "'Turk Telekom%' OR KEYSTR = 'Miles And Smiles Api Adresi'"_s);
}

void OrtakSatisFixture::ortakBagla(bool guvenilir)
{
    booth.writeConfig(
        K::WebServisBolumu, K::CaSertifikaDosyasi, guvenilir ? simulator().caPath() : QString());
    MainState &s = state();
    m_ortak = std::make_unique<YakalaCo>(
        PartnerAyarlari::oku(s.config), s.connections.DB, s.prompt, s.FPortalId.toInt());
    // The page gets a bare pointer; the fixture keeps ownership, so m_ortak must outlive the
    // page's use of it.
    kod().setOrtak(m_ortak.get());
}

void OrtakSatisFixture::kodGir(int webServis, const QString &code)
{
    kod().setWebServis(webServis);
    satis().setKampanyaKodu(code);
    // Leaving the box starts the check, so partner and code must both be set by now.
    kod().txtKampanyaExit();
}

void OrtakSatisFixture::biletEkleVeOde()
{
    if (state().secim.urunGrubu != 1)
        m_sale->satis.setUrunGrubu(1);
    m_sale->satis.urunSec(4901);
    m_sale->satis.sepet.btnKisiSec(0);
    // ASSERT_TRUE only leaves this function; a caller has to test HasFatalFailure() before it goes
    // on.
    ASSERT_TRUE(m_sale->satis.btnSatisClick(1)) << messages().join(u'\n').toStdString();
    m_sale->kayitlar.sayfayaGirildi();
    // The total is read last, once the ticket is in the basket, so the cash matches it exactly.
    m_sale->satis.odeme.setAlan(Odeme::Alan::Nakit, state().FSepetToplam);
}

QVariant OrtakSatisFixture::deger(const QString &sql, const QVariantList &parameters)
{
    // No row gives an invalid QVariant, which callers can tell from a stored 0 with isValid().
    QSqlQuery q = state().connections.DB.execute(sql, parameters);
    return q.next() ? q.value(0) : QVariant();
}

QStringList OrtakSatisFixture::katilim(const QJsonObject &entry)
{
    const QStringList names {u"Msisdn"_s, u"KeyText"_s, u"ConfirmSale"_s};
    // Three fixed places in the order of names: an element that is absent stays an empty string
    // and doesn't shift the others. A malformed body ends the loop, as atEnd() is also true after
    // a parse error.
    QStringList values(names.size());
    QXmlStreamReader xml(entry.value(u"body"_s).toString());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // name() is the local name without its prefix, so the namespace prefix of the request
        // doesn't matter.
        const qsizetype at = names.indexOf(xml.name().toString());
        if (at >= 0)
            values[at] = xml.readElementText();
    }
    return values;
}

QString OrtakSatisFixture::parametre(const QJsonObject &entry, const QString &name)
{
    for (const auto &[key, value] : query(entry)) {
        if (key == name)
            return value;
    }
    return u"<yok>"_s;
}

QStringList OrtakSatisFixture::yollar()
{
    QStringList paths;
    for (const QJsonObject &entry : simulator().journal())
        paths << entry.value(u"path"_s).toString();
    return paths;
}
