/*
 * Builds sales in the park database for the tests and reads back what they left. ticketLine
 * prepares a SaleLine with a fresh basket profile and the shared session, complete turns it into a
 * call of the completion procedure, and completion runs that call and marks the reservation as
 * paid. storeSale joins several lines into one operation within one transaction. The helpers use
 * m_db unless a connection is passed in, so SetUp has to give it the connection string first.
 */
#include "db/ParkFixture.h"

#include "data/Transaction.h"
#include "sale/SatisTamamlama.h"
#include "support/TestDatabases.h"

#include <QUuid>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString xmlValue(const QString &text)
{
    QString escaped = text;
    // The ampersand goes first, or the ones that begin the entities written after it would be
    // escaped again. Double quotes can stay, since the value is wrapped in apostrophes.
    escaped.replace(u'&', u"&amp;"_s).replace(u'\'', u"&apos;"_s).replace(u'<', u"&lt;"_s);
    // A literal tab or line break would reach the server as a blank (attribute values are
    // normalised by the XML parser); character references keep them.
    escaped.replace(u'\t', u"&#9;"_s).replace(u'\n', u"&#10;"_s).replace(u'\r', u"&#13;"_s);
    return u'\'' + escaped + u'\'';
}

QString amountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

// An invalid QVariant has no type to bind, so it becomes a null of type int; a valid one, null or
// not, passes unchanged.
QVariant orNull(const QVariant &value)
{
    return value.isValid() ? value : QVariant(QMetaType::fromType<int>());
}

} // namespace

QString ParkFixture::parkConnectionString()
{
    return TestDatabases::instance().parkConnectionString();
}

void ParkFixture::SetUp()
{
    m_db.setConnectionString(parkConnectionString());
}

QString ParkFixture::newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

ParkFixture::Person ParkFixture::guest(const QString &type)
{
    Person p;
    p.uid = newUid();
    p.type = type;
    p.name = u"Misafir"_s;
    p.surname = type;
    return p;
}

// Writes card holders first and the others after them, so a list of ticket A and card B gives B,
// then A; SORTORDER carries the order the test set. An empty list gives a null string, not an
// empty PEOPLE element.
QString ParkFixture::peopleXml(const QList<Person> &people)
{
    if (people.isEmpty())
        return {};
    QString xml = u"<PEOPLE>"_s;
    for (const Person &p : people) {
        if (!p.card)
            continue;
        xml += u"<PERSON UID="_s + xmlValue(p.uid) + u"        TYPE="_s + xmlValue(p.type)
            + u"        NAME="_s + xmlValue(p.name) + u"        DEPART="_s + xmlValue(p.depart)
            + u"        AUTHOR="_s + xmlValue(p.author) + u"        IDNO="_s + xmlValue(p.idNo)
            + u"        EMAIL="_s + xmlValue(p.email) + u"        PHONE="_s + xmlValue(p.phone)
            + u"        SURNAME="_s + xmlValue(p.surname) + u"        CARDNO="_s
            + xmlValue(p.cardNo) + u"        PERSON_TOTAL_AMOUNT="_s
            + xmlValue(amountText(p.amount));
        if (p.validEnd.isValid())
            xml += u" VALIDEND="_s + xmlValue(p.validEnd.toString(u"yyyy-MM-dd"_s));
        xml += u"        SORTORDER="_s + xmlValue(QString::number(p.sortOrder))
            + u"        BIRTHDATE="_s
            + xmlValue(
                p.birthDate.isValid() ? p.birthDate.toString(u"yyyy-MM-dd"_s) : u"1899-12-30"_s)
            + u"></PERSON>"_s;
    }
    for (const Person &p : people) {
        if (p.card)
            continue;
        // XML allows blanks before the equals sign, so these attribute names read the same as
        // those above.
        xml += u"<PERSON         UID    ="_s + xmlValue(p.uid) + u"        TYPE   ="_s
            + xmlValue(p.type) + u"        NAME   ="_s + xmlValue(p.name) + u"        DEPART ="_s
            + xmlValue(p.depart) + u"        AUTHOR ="_s + xmlValue(p.author)
            + u"        PERSON_TOTAL_AMOUNT="_s + xmlValue(amountText(p.amount));
        if (p.validEnd.isValid())
            xml += u" VALIDEND="_s + xmlValue(p.validEnd.toString(u"yyyy-MM-dd"_s));
        xml += u"        SORTORDER="_s + xmlValue(QString::number(p.sortOrder))
            + u"        SURNAME="_s + xmlValue(p.surname) + u"></PERSON>"_s;
    }
    return xml + u"</PEOPLE>"_s;
}

std::unique_ptr<RecordSet> ParkFixture::open(const QString &sql, const QVariantList &parameters)
{
    auto set = std::make_unique<RecordSet>();
    set->open(m_db, sql, parameters);
    return set;
}

// No row gives an invalid QVariant, which toInt turns into 0, so a test that must tell a missing
// row from a stored 0 has to look at the QVariant itself.
QVariant ParkFixture::scalar(const QString &sql, const QVariantList &parameters)
{
    auto set = open(sql, parameters);
    return set->isEmpty() ? QVariant() : set->value(0);
}

qint64 ParkFixture::count(const QString &table, const QString &condition)
{
    // Both texts go into the statement unbound. The two-argument arg fills them in a single pass,
    // so a percent sign in the condition, as in LIKE 'BOOL-%', is left alone.
    return scalar(u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(table, condition)).toLongLong();
}

QString ParkFixture::login(const QString &email, const QString &password)
{
    const QString sql = m_db.dialect().procedureCall(
        u"SP_PORTAL_LOGIN"_s, {u"@EMAIL"_s, u"@PASSORRESID"_s, u"@ISCORP"_s, u"@PORTALID"_s});
    auto set = open(sql, {email, password, true, u"282"_s});
    if (set->isEmpty()) {
        // Marks the test failed but lets it run on; m_session stays empty, so session tries the
        // login again on its next call.
        ADD_FAILURE() << "demo login refused for " << email.toStdString();
        return {};
    }
    return set->value(u"SESSION"_s).toString().remove(u'{').remove(u'}');
}

QString ParkFixture::session()
{
    if (m_session.isEmpty())
        m_session = login();
    return m_session;
}

QString ParkFixture::basketProfile()
{
    const QString uid = QUuid::createUuid().toString();
    m_db.execute(u"INSERT INTO BASKET_PROFILE (UID, CREATEDATE, PORTALID, STATUS, BASKETTOTAL, "
                 "BASKETTOTALCURRENCYID, BASKETNAME, HOTELID, LANGUAGE) "
                 "VALUES (?, LOCALTIMESTAMP, 282, 3, 0, 142, 'test', 0, 'TR')"_s,
        {uid});
    return uid;
}

// The key comes back through RETURNING, and the price row has to follow because it names the
// product by that key. With an adult price of 100, SP1 costs 50, while babies and SP2 cost 0.
qint64 ParkFixture::makeProduct(int quota, int plu, bool card, double adultPrice, double childPrice)
{
    const qint64 id = scalar(u"INSERT INTO PACKAGETOUR (PORTALID, NAME, VALIDPERIOD, PLU, "
                             "ISCARDREQUIRED, CURRENCYID, QUOTA, RESCOUNT) "
                             "VALUES (282, ?, ?, ?, ?, 142, ?, 0) RETURNING ID"_s,
        {u"Test ürünü "_s + newUid().left(8), card ? 365 : 1, plu, card ? 1 : 0, quota})
                          .toLongLong();
    m_db.execute(u"INSERT INTO PACKAGETOUR_EXCURSIONRATES (PORTALID, PACKAGETOURID, ADULTPRICE, "
                 "CHILDPRICE, BABYPRICE, SP1PRICE, SP2PRICE) VALUES (282, ?, ?, ?, 0, ?, 0)"_s,
        {id, adultPrice, childPrice, adultPrice / 2});
    return id;
}

// The people's amounts add up to the line's total: 2 adults at 100 give 200 and two people of 100
// each, numbered 1 and 2. The call itself writes to the database, as it inserts a basket profile.
ParkFixture::SaleLine ParkFixture::ticketLine(qint64 productId, int adults, double unitPrice)
{
    SaleLine line;
    line.basketProfileUid = basketProfile();
    line.session = session();
    line.productId = productId;
    line.adults = adults;
    line.total = adults * unitPrice;
    for (int i = 0; i < adults; ++i) {
        Person p;
        p.uid = newUid();
        p.name = u"Misafir"_s;
        p.surname = QString::number(i + 1);
        p.amount = unitPrice;
        p.sortOrder = i + 1;
        line.people << p;
    }
    return line;
}

ParkFixture::Completion ParkFixture::complete(Connection &connection, const SaleLine &line)
{
    // These ten values open both kinds of call, in the order of the first ten names below. Raw XML
    // wins over the people list, and a valid visitValue over visitDate.
    const QVariantList common = {
        line.basketProfileUid,
        line.rawPeopleXml.isEmpty() ? peopleXml(line.people) : line.rawPeopleXml,
        line.visitValue.isValid() ? line.visitValue : QVariant(line.visitDate),
        line.session,
        line.productId,
        line.adults,
        line.children,
        line.babies,
        line.sp1,
        line.sp2,
    };
    if (!line.otherCounts.isEmpty()) {
        // Another caller (a web sale, say) names only what it passes.
        QStringList names {u"@BASKETPROFILEID"_s, u"@_PEOPLEXML"_s, u"@FORDATE"_s, u"@SESSION"_s,
            u"@TOURID"_s, u"@ADULT"_s, u"@CHILDCOUNT"_s, u"@BABYCOUNT"_s, u"@SP1"_s, u"@SP2"_s,
            u"@PORTALID"_s};
        QVariantList values = common;
        values << 282;
        for (const auto &[name, value] : line.otherCounts.asKeyValueRange()) {
            names << name;
            values << value;
        }
        return completion(connection,
            connection.dialect().procedureCall(u"SP_PORTAL_TOUR_COMPLETERES"_s, names), values);
    }
    // The order has to follow the parameters of completeResCall; with the ten common values these
    // make 26.
    const QVariantList values = common
        + QVariantList {
            line.total,
            orNull(line.agencyId),
            282,
            u"TRY"_s,
            line.total,
            u"TRY"_s,
            line.domestic,
            orNull(line.ticketTypeId),
            line.marketId,
            orNull(line.campaignId),
            line.campaignCode,
            line.saleChannel,
            line.printedName,
            line.printedPrice,
            line.incomeType,
            line.boothNo,
        };
    return completion(connection, SatisTamamlama::completeResCall(connection.dialect()), values);
}

ParkFixture::Completion ParkFixture::completion(
    Connection &connection, const QString &call, const QVariantList &values)
{
    // A line is a sale of its own, paid in cash as the booth pays it in the same transaction:
    // the park refuses an unpaid reservation at the commit. storeSale joins lines into one.
    std::optional<Transaction> sale;
    // Inside storeSale a transaction is already open, and it must stay open until the lines are
    // joined, so only a lone line gets and commits its own.
    if (!connection.inTransaction())
        sale.emplace(connection);
    Completion result;
    {
        RecordSet set;
        set.open(connection, call, values);
        if (set.isEmpty()) {
            ADD_FAILURE() << "the completion procedure returned no row";
            return result;
        }
        result.message = set.value(u"MESSAGE"_s).toString();
        result.resId = set.value(u"RESID"_s).toLongLong();
        result.pnr = set.value(u"PNR"_s).toString();
    }
    // Without a RESID above 0 there is no reservation to pay; the message still goes back to the
    // caller.
    if (result.resId > 0)
        connection
            .execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = TOTAL, OPERATIONID = ID"
                     " WHERE ID = ?"_s,
                {result.resId})
            .finish();
    if (sale)
        sale->commit();
    return result;
}

// For lines of 200 and 50 paid 200 in cash and 50 by card, complete first stores each row as paid
// in cash. The first row then takes 200 and 50 as the payments of the whole operation, and the
// second joins it with no cash. The sums differ in between, which passes because the balance is
// checked at the commit. An empty list returns 0.
qint64 ParkFixture::storeSale(const QList<SaleLine> &lines, double cash, double card, double open)
{
    Transaction sale(m_db);
    qint64 operation = 0;
    for (const SaleLine &line : lines) {
        const Completion done = complete(line);
        EXPECT_GT(done.resId, 0) << done.message.toStdString();
        if (operation == 0) {
            operation = done.resId;
            m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = ?, PAYMENTCARD = ?, "
                         "PAYMENTOPEN = ? WHERE ID = ?"_s,
                {cash, card, open, operation});
        } else {
            m_db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ?, PAYMENTCASH = NULL"
                         " WHERE ID = ?"_s,
                {operation, done.resId});
        }
    }
    sale.commit();
    return operation;
}

// @OPERATIONID is passed as null, so the refund is chosen by ticket or by reservation, and
// whichever the caller leaves invalid becomes a 64-bit null. Without a row the result is a null
// string.
QString ParkFixture::refund(
    const QVariant &ticket, const QVariant &reservation, const QString &reason, int user)
{
    const QVariant none(QMetaType::fromType<qlonglong>());
    const QString sql = m_db.dialect().procedureCall(u"SP_CANCEL_PACKAGETOUR_RESERVATION"_s,
        {u"@TICKETID"_s, u"@OPERATIONID"_s, u"@RESID"_s, u"@REASON"_s, u"@STDUSERID"_s,
            u"@BOOTHNO"_s});
    auto row = open(sql,
        {ticket.isValid() ? ticket : none, none, reservation.isValid() ? reservation : none,
            reason, user, u"12"_s});
    return row->isEmpty() ? QString() : row->value(u"MSJ"_s).toString();
}
