#pragma once

#include "finder/KartBul.h"

#include <QString>

class MainState;
class SqlDialect;

// "Kart İade" and "Bilet İade": one guest row refunded through the park's refund procedure,
// which decides and words the outcome (MSJ); the program shows it as it comes.
class BiletIade
{
public:
    BiletIade(MainState &state, KartBul &bul);

    // Refunds the focused card's or ticket's guest row; false when the person gave no reason.
    bool IadeEt(KartBul::Liste liste);

    // Binds the guest row id, the reason, the user's id and the booth number.
    static QString sorgu(const SqlDialect &dialect);

private:
    MainState &m_state;
    KartBul &m_bul;
};
