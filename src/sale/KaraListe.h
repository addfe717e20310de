#pragma once

#include <QString>

class Connection;

// Whether a national id number is on the park's blacklist: a blacklisted guest master with
// that number, or a blacklisted guest master of a reservation guest with that number. An
// empty number is never blacklisted and costs no query. Database errors propagate.
bool KaraListe(Connection &db, const QString &tcKimlikNo);

// The refusal for a blacklisted number, as the sale and the finder show it.
QString KaraListeMesaji(const QString &tcKimlikNo);
