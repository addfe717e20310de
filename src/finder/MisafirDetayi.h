#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class Connection;

// One ticket or card holder: the guest row of PACKAGETOUR_RESERVATION_GUEST.
struct MisafirKaydi
{
    qint64 ID = 0;
    int PORTALID = 0;
    qint64 RESID = 0;
    QString NAME;
    QString SURNAME;
    QVariant TCCITIZEN; // NULL, 0 or 1
    QDate BIRTHDATE;
    QString EMAIL;
    QString PHONE;
    QString TYPE;
    QString IDNO;
    QString CARDNO;
    int SORTORDER = 0;
    QString UID; // without braces
    QDateTime VALIDEND;
    int LASTUPUSERID = 0;
    QDateTime LASTUPDATE;
};

// The guest's photo row of PACKAGETOUR_RESERVATION_TEMPDATA.
struct ResimKaydi
{
    qint64 ID = 0;
    QString GUESTUID; // without braces
    QByteArray PHOTO;
};

// The detail of one sold ticket or card: its guest row and, when there is one, its photo row.
// The detail page reads guests through it; the card renewal and extension of the sale screen
// copy a returning holder's name, birth date, e-mail and phone from it.
struct MisafirDetayi
{
    MisafirKaydi misafir;
    std::optional<ResimKaydi> resim;

    // The guest row with this ID (the finder's GetKartID/GetBiletID) and the photo row of its
    // UID; nullopt when no guest row has the ID. Database errors propagate.
    static std::optional<MisafirDetayi> oku(Connection &db, qint64 guestId);
    // The photo row of a guest UID (braces allowed), if there is one.
    static std::optional<ResimKaydi> resimOku(Connection &db, const QString &guestUid);
};
