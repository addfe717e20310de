#pragma once

#include "data/ddset/TDDSet.h"

#include <QDate>

class Connection;

// The four lists of the transfer window for one date: the park's booth and web sales
// (tNeskOrv, tWebORV) and what the ERP's staging tables hold of them (tNeskNetsis, only this
// program's rows, and tWebNetsis).
class AktarimListeleri
{
public:
    AktarimListeleri(Connection &park, Connection &erp);

    TDDSet tNeskOrv;
    TDDSet tWebORV;
    TDDSet tNeskNetsis;
    TDDSet tWebNetsis;

    // Reopens the four lists for the date, in this order. Raises DbError when one cannot open.
    void yenile(const QDate &tarih);
};
