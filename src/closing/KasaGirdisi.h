#pragma once

#include <QString>

#include <optional>

class Prompt;

// What the cashier types into the closing: note and coin counts (whole, not negative, within
// an integer column) and amounts (not negative, at most two decimals, within the columns that
// hold them). A refused text is named to the person and gives nullopt.
class KasaGirdisi
{
public:
    static constexpr qint64 AzamiSayim = 2147483647;
    static constexpr double AzamiTutar = 999999999999.99;

    explicit KasaGirdisi(Prompt &prompt)
        : m_prompt(prompt)
    {
    }

    std::optional<qint64> sayim(const QString &alan, const QString &text) const;
    std::optional<double> tutar(const QString &alan, const QString &text) const;
    // The same checks for a value that is already a number.
    std::optional<double> tutar(const QString &alan, double value) const;

private:
    Prompt &m_prompt;
};
