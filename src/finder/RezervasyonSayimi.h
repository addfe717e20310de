#pragma once

#include <QList>
#include <QString>

class Connection;
class SqlDialect;

// The counts and the total of reservation rows taken again from their live guests (a refunded
// or deleted guest is ISDELETED), after a change of a guest's type, price or existence. Runs
// on the caller's transaction.
namespace RezervasyonSayimi {

// ADULT, CHILD, BABY, SP1 (disabled/elderly) and SP2 (guide) of one row (binds its id).
QString sayimSorgusu(const SqlDialect &dialect);
// TOTAL of one row as the sum of its live guests' PERSON_AMOUNT (binds its id).
QString toplamSorgusu(const SqlDialect &dialect);

void say(Connection &db, const QList<qint64> &resIds);
void toplamiDuzelt(Connection &db, const QList<qint64> &resIds);

} // namespace RezervasyonSayimi
