#pragma once

#include <QString>
#include <functional>

class MainState;
class SqlDialect;

// "Fiş Kes" on the card and ticket pages: the receipt of an earlier sale through the reprint
// dialog; once it issued the receipt, the sale no longer waits for a reprint.
class EskiSatisFisi
{
public:
    explicit EskiSatisFisi(MainState &state);

    // The reprint dialog for a guest's UID; true when it issued the receipt.
    std::function<bool(const QString &uid)> fisBas;

    // True when the receipt was issued.
    bool FisKes(const QString &uid);

    // REPRINT_RECEIPT of the guest's reservation row back to 0 (binds the UID).
    static QString sorgu(const SqlDialect &dialect);

private:
    MainState &m_state;
};
