#pragma once

#include "data/Connection.h"
#include "data/Transaction.h"

#include <QList>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

// A small stored booth sale written straight into the park database: one basket profile and a
// reservation row per line, the first line being the operation that carries the payments, and
// one guest per line (a card holder on product 4925). PNRs are fresh for every sale.
struct OrnekSatis
{
    struct Satir
    {
        qint64 id = 0;
        QString pnr;
        qint64 guestId = 0;
        QString guestUid;
    };
    qint64 basketProfileId = 0;
    QList<Satir> satirlar;
    qint64 operationId() const { return satirlar.first().id; }

    // Lines with these totals; the first carries card, cash and open account.
    static OrnekSatis yaz(Connection &db, const QList<double> &totals, double card, double cash,
        double open = 0, int boothNo = 12, int saleChannel = 1, const QVariant &cashCurrency = 142,
        const QString &promoCode = {})
    {
        OrnekSatis s;
        // One transaction, so that the sale is stored whole with its payments, as a booth does.
        Transaction tx(db);
        QSqlQuery b = db.execute(QStringLiteral("INSERT INTO BASKET_PROFILE (UID, PORTALID, "
                                                "INSTALLMENT) VALUES (gen_random_uuid(), 282, 0)"
                                                " RETURNING ID"));
        b.next();
        s.basketProfileId = b.value(0).toLongLong();
        for (int i = 0; i < totals.size(); ++i) {
            Satir satir;
            satir.pnr = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
            const bool first = i == 0;
            QSqlQuery r = db.execute(
                QStringLiteral("INSERT INTO PACKAGETOUR_RESERVATION (PORTALID, PNR, "
                               "BASKETPROFILEID, PACKAGETOURID,"
                               " SALECHANNEL, BOOTHNO, CREATORID, TOURSTART, ADULT, TOTAL, "
                               "PAYMENTCARD, PAYMENTCASH,"
                               " PAYMENTCASH_CURR, PAYMENTCASH_CURRAMOUNT, PAYMENTOPEN, PROMOCODE)"
                               " VALUES (282, ?, ?, 4925, ?, ?, 4, CURRENT_DATE, 1, ?, ?, ?, ?, ?, "
                               "?, ?) RETURNING ID"),
                {satir.pnr, s.basketProfileId, saleChannel, boothNo, totals.at(i),
                    first ? card : 0.0, first ? cash : 0.0,
                    first ? cashCurrency : QVariant(QMetaType(QMetaType::Int)), first ? cash : 0.0,
                    first ? open : 0.0,
                    promoCode.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : promoCode});
            r.next();
            satir.id = r.value(0).toLongLong();
            satir.guestUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            QSqlQuery g = db.execute(
                QStringLiteral("INSERT INTO PACKAGETOUR_RESERVATION_GUEST (RESID, PORTALID, UID, "
                               "TYPE, NAME, SURNAME,"
                               " IDNO, EMAIL, PHONE, BIRTHDATE, CARDNO, TCCITIZEN, PERSON_AMOUNT)"
                               " VALUES (?, 282, ?, 'ADULT', 'Ayşe', 'Yılmaz', '12345678901', "
                               "'ayse@ornek.com',"
                               " '05321234567', '1990-05-17', ?, 1, ?) RETURNING ID"),
                {satir.id, satir.guestUid, QStringLiteral("K") + satir.pnr, totals.at(i)});
            g.next();
            satir.guestId = g.value(0).toLongLong();
            s.satirlar << satir;
        }
        db.execute(
            QStringLiteral("UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ? WHERE ID IN (%1)")
                .arg([&s] {
                    QStringList ids;
                    for (const Satir &r : s.satirlar)
                        ids << QString::number(r.id);
                    return ids.join(u',');
                }()),
            {s.operationId()});
        tx.commit();
        return s;
    }
};
