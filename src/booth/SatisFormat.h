#pragma once

#include <QString>

// Display formats of the sale screen, in the workstation's locale. A value that is not a
// finite number is shown as zero: a price or amount never reads "nan" or "inf".
class SatisFormat
{
public:
    // "#,##0.00": totals.
    static QString toplam(double value);
    // ",0.00 ;-,0.00 ": payment fields (grouped, two decimals, a trailing blank).
    static QString odeme(double value);
    // "#,##0" of the truncated whole part: the big figure of a basket row.
    static QString tamKisim(double value);
    // "''.00" of what truncation left: the decimal separator and two digits.
    static QString kusurat(double value);
    // The value, or 0 when it is not finite.
    static double sonlu(double value);
    // The value rounded to whole kuruş (cents of any currency), 0 when it is not finite.
    static double kurus(double value);
};
