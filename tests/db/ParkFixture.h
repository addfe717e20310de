#pragma once

#include "data/Connection.h"
#include "data/RecordSet.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// A test on the park database of this binary (a clone of the demo park), reached through the
// program's own connection code. Helpers make the rows a test needs and call the server
// objects the way the booth calls them.
class ParkFixture : public ::testing::Test
{
public:
    // One guest of a sale line, written into the people list the way the booth writes it.
    struct Person
    {
        QString uid;
        QString type = QStringLiteral("ADULT");
        QString name;
        QString surname;
        QString depart;
        QString author;
        double amount = 0;
        int sortOrder = 1;
        bool card = false;
        QString idNo;
        QString cardNo;
        QString email;
        QString phone;
        QDate validEnd;
        QDate birthDate;
    };

    // The parameters the booth passes to the completion procedure for one sale line.
    struct SaleLine
    {
        QString basketProfileUid;
        QList<Person> people;
        QDate visitDate = QDate::currentDate();
        QString session;
        qint64 productId = 0;
        int adults = 0;
        int children = 0;
        int babies = 0;
        int sp1 = 0;
        int sp2 = 0;
        // Counts the booth never passes ("@SP3", "@SENIORCOUNT", "@STUDENTCOUNT"), as another
        // caller of the park database may; when set, the line is passed as such a caller
        // passes it, without the booth's sale details.
        QMap<QString, QVariant> otherCounts;
        double total = 0;
        QVariant agencyId;
        QVariant ticketTypeId;
        int marketId = 1444;
        QVariant campaignId;
        QString campaignCode;
        int saleChannel = 1;
        QString printedName;
        double printedPrice = 0;
        int incomeType = 2;
        QString boothNo = QStringLiteral("12");
        bool domestic = true;
        // Sent instead of the list built from `people` when set.
        QString rawPeopleXml;
        // Sent instead of `visitDate` when set.
        QVariant visitValue;
    };

    struct Completion
    {
        QString message;
        qint64 resId = 0;
        QString pnr;
    };

    static QString parkConnectionString();
    static QString nullText() { return {}; }

    // The people list of the completion procedure: card holders first, then tickets, each
    // attribute quoted and escaped as the booth writes it.
    static QString peopleXml(const QList<Person> &people);
    static QString newUid();
    // A person of the given type with a new UID, to add to a line's people.
    static Person guest(const QString &type = QStringLiteral("ADULT"));

    // The session of the level-5 demo user, logged in once per test.
    QString session();
    // A session of a demo user, as the login leaves it.
    QString login(const QString &email = QStringLiteral("seviye5@kavrupol.demo"),
        const QString &password = QStringLiteral("Kavrupol-5"));
    // A basket profile row as the booth writes one per sale line; returns its UID.
    QString basketProfile();
    // A product of the demo portal with its own quota and a public price list.
    qint64 makeProduct(
        int quota, int plu = 1, bool card = false, double adultPrice = 100, double childPrice = 60);
    // A sale line of `adults` adult tickets of the product, with one person per guest.
    SaleLine ticketLine(qint64 productId, int adults, double unitPrice);

    // One call of the completion procedure; the reservation it makes is an operation of its own
    // paid in cash (in a transaction of its own unless the connection is in one).
    static Completion complete(Connection &connection, const SaleLine &line);
    Completion complete(const SaleLine &line) { return complete(m_db, line); }
    // A sale of several lines stored as the booth stores it: the first reservation is the
    // operation and carries the payments.
    qint64 storeSale(const QList<SaleLine> &lines, double cash, double card, double open);
    // The booth's refund (SP_CANCEL_PACKAGETOUR_RESERVATION) of a guest or a reservation row;
    // its MSJ.
    QString refund(const QVariant &ticket, const QVariant &reservation, const QString &reason,
        int user = 4);

    QVariant scalar(const QString &sql, const QVariantList &parameters = {});
    qint64 count(const QString &table, const QString &condition = QStringLiteral("1=1"));
    std::unique_ptr<RecordSet> open(const QString &sql, const QVariantList &parameters = {});

protected:
    void SetUp() override;

    Connection m_db {QStringLiteral("DB")};
    QString m_session;

private:
    static Completion completion(
        Connection &connection, const QString &call, const QVariantList &values);
};
