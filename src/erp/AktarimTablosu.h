#pragma once

#include <QString>

// One of the two copies the ERP transfer makes each day: which park view feeds which staging
// table, and how the rows of a day are told apart in that table.
struct AktarimTablosu
{
    // The view on the park database.
    QString kaynak;
    // The staging table on the ERP database.
    QString hedef;
    // When set, the day's rows are only those with this UYGULAMA_ADI: other programs write
    // booth rows into the same table.
    QString uygulamaAdi;
    // Empty texts become NULL and null numbers whose name holds no "ID" become 0, as the
    // table dataset does before it posts (the web table); otherwise values go as read.
    bool bosDegerleriDuzelt = false;

    static AktarimTablosu nesk();
    static AktarimTablosu web();
};
