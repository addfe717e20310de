#pragma once

#include <QString>
#include <QStringList>

class Connection;

// A card number opens the turnstile for one holder only: a live (not disabled) guest row of
// any sale that carries it keeps every other card from taking it. The database enforces the
// same with the unique index UX_PACKAGETOUR_RESERVATION_GUEST_LIVE_CARDNO.
class CanliKartNumarasi
{
public:
    // Whether a live guest row other than those with the given UIDs holds the number. Run it
    // inside the transaction that writes the number.
    static bool baskasindaMi(
        Connection &db, const QString &kartNo, const QStringList &haricUidler = {});
};
