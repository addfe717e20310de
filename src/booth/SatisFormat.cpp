#include "booth/SatisFormat.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

double SatisFormat::sonlu(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

QString SatisFormat::toplam(double value)
{
    const double v = sonlu(value);
    // Rounds half away from zero, and a value that rounds to zero shows without a sign.
    const double cents = std::round(v * 100.0) / 100.0;
    return QLocale().toString(cents == 0 ? 0.0 : cents, 'f', 2);
}

QString SatisFormat::odeme(double value)
{
    return toplam(value) + u' ';
}

QString SatisFormat::tamKisim(double value)
{
    const double whole = std::trunc(sonlu(value));
    return QLocale().toString(whole == 0 ? 0.0 : whole, 'f', 0);
}

QString SatisFormat::kusurat(double value)
{
    const double v = sonlu(value);
    const double fraction = std::fabs(v - std::trunc(v));
    int cents = int(std::lround(fraction * 100.0));
    // 0.999 rounds to a hundred cents; the whole part shows the truncated figure, so keep .99.
    if (cents > 99)
        cents = 99;
    return QLocale().decimalPoint() + u"%1"_s.arg(cents, 2, 10, QLatin1Char('0'));
}

double SatisFormat::kurus(double value)
{
    return std::round(sonlu(value) * 100.0) / 100.0;
}
