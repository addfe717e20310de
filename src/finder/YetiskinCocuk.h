#pragma once

#include <QString>

class MainState;
class SqlDialect;

// "Adult Child Değiştir": an adult becomes a child, any other type an adult; the reservation
// row's counts are then taken again from all its live guests, in the same transaction.
class YetiskinCocuk
{
public:
    explicit YetiskinCocuk(MainState &state);

    // The guest's own reservation row is recounted.
    void Degistir(qint64 guestId);

    // Binds the guest row id.
    static QString tipSorgusu(const SqlDialect &dialect);

private:
    MainState &m_state;
};
