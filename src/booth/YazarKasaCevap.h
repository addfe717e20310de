#pragma once

#include <QJsonObject>
#include <QString>

// The register's answer to one call. The booth reads the flag and the message; the code
// tells a failing register call (a positive code from the register service) from a failure
// of the link itself (a negative code set by the proxy).
struct YazarKasaCevap
{
    int Kod = 0;
    bool Basarili = false;
    QString Mesaj;
    // What else the service answered (DurumKontrol tells the register's state this way);
    // services that send nothing more stay compatible.
    QJsonObject ekAlanlar;
};
