#pragma once

#include <QString>

class MainState;

// A sale that was stored is closed for changes: its guests, quantities, products, codes,
// coupons and payments are what the database and the register must agree on. Only its
// document (receipt or invoice) may be tried again.
class SatisKilidi
{
public:
    // True when the sale in the basket is already stored.
    static bool kilitli(const MainState &state);
    // True when the sale may still change; otherwise tells the cashier why not.
    static bool degistirilebilir(MainState &state);
    static QString mesaj();
};
