/*
 * Prepares the two test databases for the transfer tests and reads them back. Four connections
 * lead to them: park and erp serve the code under test, the two private ones the checks, so a test
 * can redirect erp and still count rows in the test ERP. Row refusals come from a trigger that
 * counts inserts with a sequence.
 */
#include "ErpFixture.h"

#include "support/TestDatabases.h"

using namespace Qt::StringLiterals;

void ErpFixture::SetUp()
{
    TestDatabases &db = TestDatabases::instance();
    park.setConnectionString(db.parkConnectionString());
    erp.setConnectionString(db.erpConnectionString());
    m_parkKontrol.setConnectionString(db.parkConnectionString());
    m_erpKontrol.setConnectionString(db.erpConnectionString());
    // A run that was cut short never reached TearDown, so a trigger it left is removed here too.
    reddetmeyiKaldir();
    TestDatabases::run(db.erpCatalog(), u"TRUNCATE EBT_KASATONETSIS, EBT_ASISTONETSIS"_s);
}

void ErpFixture::TearDown()
{
    reddetmeyiKaldir();
}

QString ErpFixture::parkDegeri(const QString &sql, const QVariantList &parameters)
{
    QSqlQuery query = m_parkKontrol.execute(sql, parameters);
    // No row and a NULL both give an empty text, which toInt turns into 0.
    return query.next() ? query.value(0).toString() : QString();
}

QString ErpFixture::erpDegeri(const QString &sql, const QVariantList &parameters)
{
    QSqlQuery query = m_erpKontrol.execute(sql, parameters);
    return query.next() ? query.value(0).toString() : QString();
}

int ErpFixture::erpSatir(const QString &tablo, const QDate &gun)
{
    return erpDegeri(u"SELECT COUNT(*) FROM %1 WHERE TARIH = ?"_s.arg(tablo), {metin(gun)}).toInt();
}

int ErpFixture::parkSatir(const QString &gorunum, const QDate &gun)
{
    return parkDegeri(u"SELECT COUNT(*) FROM %1 WHERE TARIH = ?"_s.arg(gorunum), {metin(gun)})
        .toInt();
}

void ErpFixture::satirReddet(const QString &tablo, int n)
{
    const QString erpCatalog = TestDatabases::instance().erpCatalog();
    TestDatabases::run(erpCatalog,
        u"DROP SEQUENCE IF EXISTS test_red_sayaci; "
        "CREATE SEQUENCE test_red_sayaci"_s);
    // nextval is not undone by a rollback: with n = 2 the first insert passes, and the second and
    // later ones fail, retries included, until the trigger is dropped.
    TestDatabases::run(erpCatalog,
        u"CREATE OR REPLACE FUNCTION test_satir_reddi() RETURNS trigger LANGUAGE plpgsql AS $$ "
        "BEGIN IF nextval('test_red_sayaci') >= %1 THEN "
        "RAISE EXCEPTION 'ERP satiri reddetti: %', NEW.TARIH; END IF; RETURN NEW; END $$"_s.arg(n));
    // Fails if the table still has this trigger, so call reddetmeyiKaldir before a second refusal
    // on the same table.
    TestDatabases::run(erpCatalog,
        u"CREATE TRIGGER test_satir_reddi BEFORE INSERT ON %1 "
        "FOR EACH ROW EXECUTE FUNCTION test_satir_reddi()"_s.arg(tablo));
}

void ErpFixture::reddetmeyiKaldir()
{
    const QString erpCatalog = TestDatabases::instance().erpCatalog();
    // The function and the sequence may stay, as they do nothing without the trigger. The message
    // level hides the notice for a trigger that does not exist.
    for (const QString &tablo : {u"EBT_KASATONETSIS"_s, u"EBT_ASISTONETSIS"_s})
        TestDatabases::run(erpCatalog,
            u"SET client_min_messages = warning; DROP TRIGGER IF EXISTS test_satir_reddi ON %1"_s
                .arg(tablo));
}
