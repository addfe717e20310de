#pragma once

#include <QtGlobal>

class Connection;

// The money rule every stored sale keeps: the payments standing on an operation's rows (cash
// net of change, card, open account) equal the totals of its rows plus what its refunds paid
// back. Read straight from the park database, whatever the program believes.
class LedgerBalance
{
public:
    // Payments − totals − refunds of the operation, in lira; 0 when the rule holds.
    static double imbalance(Connection &db, qint64 operationId);
    // The rule to the kuruş, as the park database checks it at commit.
    static bool holds(Connection &db, qint64 operationId)
    {
        return qAbs(imbalance(db, operationId)) < 0.005;
    }
};
