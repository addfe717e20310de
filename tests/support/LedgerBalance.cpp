/*
 * Sums payments minus totals over an operation's rows and subtracts its refunds, all in one query.
 */
#include "support/LedgerBalance.h"

#include "data/Connection.h"

#include <QSqlQuery>

double LedgerBalance::imbalance(Connection &db, qint64 operationId)
{
    // Refunds are summed in a subquery because joining them would count a reservation with two
    // refunds twice; both placeholders take operationId.
    QSqlQuery q = db.execute(
        QStringLiteral(
            "SELECT COALESCE(SUM(COALESCE(R.PAYMENTCASH, 0) + COALESCE(R.PAYMENTCARD, 0)"
            " + COALESCE(R.PAYMENTOPEN, 0) - R.TOTAL), 0)"
            " - (SELECT COALESCE(SUM(F.AMOUNT), 0) FROM PACKAGETOUR_RESERVATION_REFUND F"
            " JOIN PACKAGETOUR_RESERVATION FR ON FR.ID = F.RESID WHERE FR.OPERATIONID = ?)"
            " FROM PACKAGETOUR_RESERVATION R WHERE R.OPERATIONID = ?"),
        {operationId, operationId});
    return q.next() ? q.value(0).toDouble() : 0.0;
}
