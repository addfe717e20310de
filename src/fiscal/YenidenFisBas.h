#pragma once

#include "data/RecordSet.h"

#include <QString>

class FisIslemleri;
class MainState;
class SqlDialect;

// The rules of the reprint dialog TFFisBas: the query of one guest's sale, whether the reprint
// is allowed, and issuing the receipt again (FisiYenidenBas). The card and ticket finder opens
// the query with the guest's UID before it shows the dialog.
class YenidenFisBas
{
public:
    YenidenFisBas(MainState &state, FisIslemleri &fis);

    // The rows of the guest's operation, one per product: OPERATIONID, BOOTHNO,
    // REPRINT_RECEIPT, CASH, CCARD, ISCARD, PLU, CNT, TOTAL.
    RecordSet &q() { return m_q; }
    static QString sorgu(const SqlDialect &dialect);
    // Opens the query for the guest's UID (text).
    void ac(const QString &uid);

    // Set when the query opens from its first row: a supervisor has allowed the reprint.
    bool tamamEnabled() const { return m_izinli; }
    // The red notice asking for that permission.
    bool uyariVisible() const { return !m_izinli; }

    // The amounts of the current row.
    double CASH() const;
    double CCARD() const;

    // Issues the receipt of the rows again; false (the dialog stays open) when the register
    // cannot be reached, the sum is zero or the payments do not match it (the started receipt
    // is voided), or the register refused a step.
    bool FisiYenidenBas();

    // The refusal when the payments and the receipt's sum differ.
    static QString farkMesaji(double fark);

private:
    MainState &m_state;
    FisIslemleri &m_fis;
    RecordSet m_q;
    bool m_izinli = false;
};
