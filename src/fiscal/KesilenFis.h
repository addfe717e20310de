#pragma once

#include <QtGlobal>

// A receipt the register closed: which receipt of which operation, and what it carried.
struct KesilenFis
{
    qint64 operationId = 0;
    // Its place among the operation's receipts, from 1.
    int sira = 1;
    double toplam = 0;
    double nakit = 0;
    double kart = 0;
    double acik = 0;

    bool operator==(const KesilenFis &) const = default;
};
