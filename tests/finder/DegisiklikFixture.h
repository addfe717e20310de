/*
 * Writes the reservation rows that tests of ticket and card changes start from, and reads back
 * what those changes left behind. SetUp puts the booth, the user and the log connection into the
 * shared state. rezervasyon then stores one reservation with its guests in a single transaction
 * and returns the ids and uids a test needs to address them. Afterwards guest and reservation read
 * single columns of those rows, while log and logCount query the log database, which works once
 * SetUp has given dbLog its connection string.
 */
#pragma once

#include "data/SqlText.h"
#include "data/Transaction.h"
#include "finder/FinderFixture.h"

#include <QUuid>

// The finder's changes on rows of their own: reservation rows with the guests a test needs,
// the action log of this binary, and a fixed day to count validity from.
class DegisiklikFixture : public FinderFixture
{
protected:
    struct Misafir
    {
        // `Misafir {}` is thus an adult at 100. The flags and numbers are not constructor
        // arguments, so a test sets them on a named guest before passing it on.
        Misafir(const QString &tip = QStringLiteral("ADULT"), double tutar = 100)
            : tip(tip)
            , tutar(tutar)
        {
        }
        QString tip;
        double tutar;
        bool pasif = false;
        bool silindi = false; // refunded or deleted
        bool kullanildi = false; // has a turnstile passage
        QString kartNo;
        QString tcNo;
    };
    struct Rezervasyon
    {
        qint64 id = 0;
        QString pnr;
        // Both lists follow the order of the guests passed in, deleted ones included, so one index
        // names the same guest in each.
        QList<qint64> misafirler;
        QStringList uidler;
    };

    static constexpr qint64 BiletUrunu = 4906;
    static constexpr qint64 KartUrunu = 4925;
    static constexpr qint64 Satici = 504;

    void SetUp() override
    {
        FinderFixture::SetUp();
        MainState &s = state();
        s.connections.dbLog.setConnectionString(
            TestDatabases::instance().connectionString(TestDatabases::instance().logCatalog()));
        s.tLog.setUser(s.FUserName);
        s.tLog.setComputerName(QStringLiteral("GISE-TEST"));
        s.FNeskNo = QStringLiteral("12");
        s.FNeskID = 12;
        s.TicketTemplateName = QStringLiteral("Bilet.Fr3");
        s.FKartFotoYaz = QStringLiteral("0");
    }

    static QDate gun() { return QDate(2031, 5, 5); }

    // A reservation row of the product with its guests, valid until `gecerlilik`: a sale of
    // its own to the seller, paid in lira cash, so that its payments equal its total.
    Rezervasyon rezervasyon(const QList<Misafir> &misafirler, qint64 urun = BiletUrunu,
        const QDate &gecerlilik = gun(), int resState = 0, int silindi = 0)
    {
        Connection &db = state().connections.DB;
        Transaction tx(db);
        Rezervasyon r;
        // Id128 writes the UUID as plain hex digits, without braces or dashes, so the first six
        // characters can serve as a PNR.
        r.pnr = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
        double toplam = 0;
        int adult = 0, child = 0, baby = 0;
        for (const Misafir &m : misafirler) {
            // A deleted guest adds neither price nor head count, although its row is still
            // inserted below. ADULT 100, CHILD 50 and a deleted ADULT 100 give a total of 150 with
            // one adult and one child. A passive guest does count.
            if (m.silindi)
                continue;
            toplam += m.tutar;
            adult += m.tip == QLatin1String("ADULT");
            child += m.tip == QLatin1String("CHILD");
            baby += m.tip == QLatin1String("BABY");
        }
        // The total is bound three times, as TOTAL, PAYMENTCASH and PAYMENTCASH_CURRAMOUNT, which
        // keeps the sale balanced with card and open account at 0.
        QSqlQuery q = db.execute(
            QStringLiteral("INSERT INTO PACKAGETOUR_RESERVATION (PORTALID, PNR, PACKAGETOURID, "
                           "PORTALSELLERID, "
                           "CREATORID, TOURSTART, ADULT, CHILD, BABY, TOTAL, RESSTATEID, "
                           "ISDELETED, SALECHANNEL, BOOTHNO, PAYMENTCASH, PAYMENTCASH_CURR, "
                           "PAYMENTCASH_CURRAMOUNT, PAYMENTCARD, PAYMENTOPEN) "
                           "VALUES (282, ?, ?, ?, 4, ?, ?, ?, ?, ?, ?, ?, 1, 12, ?, 142, ?, 0, 0) "
                           "RETURNING ID"),
            {r.pnr, urun, Satici, gecerlilik, adult, child, baby, toplam, resState, silindi, toplam,
                toplam});
        q.next();
        r.id = q.value(0).toLongLong();
        // The generated ID is known only after the insert. Pointing OPERATIONID at the row itself
        // lets odemeYaz find the row by its operation id.
        db.execute(
            QStringLiteral("UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ID WHERE ID = ?"),
            {r.id});
        int sira = 0;
        for (const Misafir &m : misafirler) {
            // Stays an invalid QVariant, bound as NULL, for a guest without a tcNo. A guest with
            // one gets a HOTEL_GUEST row with BLACKLIST set to 1.
            QVariant guestId;
            if (!m.tcNo.isEmpty()) {
                QSqlQuery hg
                    = db.execute(QStringLiteral("INSERT INTO HOTEL_GUEST (PORTALID, NATIONALIDNO, "
                                                "BLACKLIST) VALUES (282, ?, 1) "
                                                "RETURNING ID"),
                        {m.tcNo});
                hg.next();
                guestId = hg.value(0);
            }
            const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // A braced list is evaluated left to right, so the surname reads sira before `++sira`
            // raises it: the first guest is Misafir1 with SORTORDER 1. A deleted guest is stored
            // as disabled too.
            QSqlQuery g = db.execute(
                QStringLiteral(
                    "INSERT INTO PACKAGETOUR_RESERVATION_GUEST (RESID, PORTALID, UID, TYPE, NAME, "
                    "SURNAME, "
                    "CARDNO, IDNO, VALIDEND, PERSON_AMOUNT, SORTORDER, ISDISABLED, ISDELETED, "
                    "GUESTID) "
                    "VALUES (?, 282, ?, ?, 'Deniz', ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID"),
                {r.id, uid, m.tip, QStringLiteral("Misafir%1").arg(sira + 1),
                    m.kartNo.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                       : QVariant(m.kartNo),
                    m.tcNo, gecerlilik, m.tutar, ++sira, int(m.pasif || m.silindi), int(m.silindi),
                    guestId});
            g.next();
            r.misafirler << g.value(0).toLongLong();
            r.uidler << uid;
            if (m.kullanildi)
                db.execute(QStringLiteral("INSERT INTO PACKAGETOUR_RESERVATION_GUEST_PASSLOG "
                                          "(RESGUESTID, TURNSTILENO) VALUES (?, 3)"),
                    {r.misafirler.last()});
        }
        tx.commit();
        return r;
    }

    // How the sale of an operation row was paid (lira cash, card, open account).
    void odemeYaz(qint64 operationId, double nakit, double kart, double acik)
    {
        // TOTAL is left alone, so the caller picks amounts that add up to it, such as 40, 60 and 0
        // for a sale of 100.
        state().connections.DB.execute(
            QStringLiteral("UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = ?, "
                           "PAYMENTCASH_CURRAMOUNT = ?, PAYMENTCARD = ?, PAYMENTOPEN = ? "
                           "WHERE ID = ?"),
            {nakit, nakit, kart, acik, operationId});
    }

    // The log rows of one action, oldest first: RECID, BEFOREDATA, AFTERDATA.
    QList<QStringList> log(const QString &action)
    {
        QList<QStringList> rows;
        // Each row also carries MODELNAME and IPADDRESS, at indexes 3 and 4.
        QSqlQuery q = state().connections.dbLog.execute(
            QStringLiteral(
                "SELECT RECID, BEFOREDATA, AFTERDATA, MODELNAME, IPADDRESS FROM STDLOGATTEMPT "
                "WHERE ACTION = ? ORDER BY ID"),
            {action});
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString(), q.value(4).toString()});
        return rows;
    }
    qint64 logCount()
    {
        // Counts the rows of all actions, so a test learns what it added by comparing the count
        // before and after.
        QSqlQuery q = state().connections.dbLog.execute(
            QStringLiteral("SELECT COUNT(*) FROM STDLOGATTEMPT"));
        return q.next() ? q.value(0).toLongLong() : 0;
    }

    QVariant guest(qint64 id, const QString &column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text and the id
        // alone is bound.
        return scalar(
            QStringLiteral("SELECT %1 FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?").arg(column),
            {id});
    }
    QVariant reservation(qint64 id, const QString &column)
    {
        return scalar(
            QStringLiteral("SELECT %1 FROM PACKAGETOUR_RESERVATION WHERE ID = ?").arg(column),
            {id});
    }

    ScriptedPrompt &prompt() { return booth.prompt; }
};
