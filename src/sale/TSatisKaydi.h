#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// One sale line of the completion (TSatis): the basket rows of one SEPETANAHTARI, with guest
// counts per type and the line amount in lira.
struct TSatisKaydi
{
    int URUNID = 0;
    int YETISKIN = 0;
    int COCUK = 0;
    int BEBEK = 0;
    int SP1 = 0;
    int SP2 = 0;
    double FIYAT = 0;
    int MISAFIRTIPI = 1;
    QString KAMPANYAKODU;
    std::optional<int> KAMPANYAID;
    std::optional<int> BILETTIPIID;
    bool KARTMI = false;
    QDateTime TARIH;
    QString GORUNEN_URUNADI;
    double GORUNEN_FIYAT = 0;
    int GELIRLESTIRME_SEKLI = 0;
    QString SEPETANAHTARI;
    int RESID = 0;
    QString KAMPANYAADI;
    QString PROMOCODE;
};
