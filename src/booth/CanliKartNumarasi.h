#pragma once

#include <QString>
#include <QStringList>

class Connection;
class SqlDialect;

// A card number opens the turnstile for one holder only: a live (not disabled) guest row of
// any sale that carries it keeps every other card from taking it. The database enforces the
// same with the unique index UX_PACKAGETOUR_RESERVATION_GUEST_LIVE_CARDNO.
//
// A number is one number however it arrives: typed in lower case, read by the reader in upper
// case, with blanks around it. It is stored trimmed and upper-cased, and compared so, also
// against rows stored before that.
class CanliKartNumarasi
{
public:
    // The number as it is stored: without control characters and surrounding blanks, upper
    // case (the same for every locale, so that "i" stays "I").
    static QString duzenle(const QString &text);
    // The condition that a row's CARDNO is the one bound number (given as duzenle makes it).
    // The park's server compares without regard to case and trailing blanks by itself, so its
    // index on CARDNO serves; PostgreSQL compares the stored form, which the unique index of
    // live numbers holds.
    static QString ayniNumara(const SqlDialect &dialect);

    // Whether a live guest row other than those with the given UIDs holds the number. Run it
    // inside the transaction that writes the number.
    static bool baskasindaMi(
        Connection &db, const QString &kartNo, const QStringList &haricUidler = {});
};
