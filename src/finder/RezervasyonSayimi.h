#pragma once

#include <QList>
#include <QString>

class Connection;
class SqlDialect;

// The counts of reservation rows taken again from their live guests (a refunded or deleted
// guest is ISDELETED), after a change of a guest's type or existence. TOTAL is money and is
// left alone: it stays what the sale's payments took. Runs on the caller's transaction.
namespace RezervasyonSayimi {

// ADULT, CHILD, BABY, SP1 (disabled/elderly) and SP2 (guide) of one row (binds its id).
QString sayimSorgusu(const SqlDialect &dialect);

void say(Connection &db, const QList<qint64> &resIds);

} // namespace RezervasyonSayimi
