/*
 * Turns what is typed for a drawer closing into a count or an amount. A refused entry shows its
 * message here and returns nothing, so the caller need not report it again. Typed amounts are
 * parsed first and then pass through the same checks as numeric ones.
 */
#include "closing/KasaGirdisi.h"

#include "data/Prompt.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Numbers as the booth's Turkish locale writes them ("1.250,50"), a point alone as the
// decimal separator also taken.
std::optional<double> sayiOku(QString text)
{
    text = text.trimmed();
    // An empty box counts as zero, not as an error.
    if (text.isEmpty())
        return 0.0;
    const QLocale turkce(QLocale::Turkish, QLocale::Turkey);
    bool ok = false;
    // Turkish must be tried first: "1.250" is 1250 there but would be 1.25 in the C locale. "12.5"
    // is no valid Turkish grouping and so reaches the second attempt.
    double value = turkce.toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // Qt also parses texts such as "inf" and "nan", which are refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> KasaGirdisi::sayim(const QString &alan, const QString &text) const
{
    const std::optional<double> value = sayiOku(text);
    if (!value) {
        m_prompt.message(alan + u": geçerli bir sayı giriniz."_s);
        return std::nullopt;
    }
    if (*value < 0) {
        m_prompt.message(alan + u": sayım eksi olamaz."_s);
        return std::nullopt;
    }
    if (*value != std::floor(*value)) {
        m_prompt.message(alan + u": sayım tam sayı olmalıdır."_s);
        return std::nullopt;
    }
    if (*value > double(AzamiSayim)) {
        m_prompt.message(alan + u": sayım en fazla "_s
            + QLocale(QLocale::Turkish, QLocale::Turkey).toString(AzamiSayim) + u" olabilir."_s);
        return std::nullopt;
    }
    // The earlier checks leave a whole number within the limits, so the cast drops nothing.
    return qint64(*value);
}

std::optional<double> KasaGirdisi::tutar(const QString &alan, const QString &text) const
{
    const std::optional<double> value = sayiOku(text);
    if (!value) {
        m_prompt.message(alan + u": geçerli bir tutar giriniz."_s);
        return std::nullopt;
    }
    return tutar(alan, *value);
}

std::optional<double> KasaGirdisi::tutar(const QString &alan, double value) const
{
    if (value < 0) {
        m_prompt.message(alan + u": tutar eksi olamaz."_s);
        return std::nullopt;
    }
    if (value > AzamiTutar) {
        m_prompt.message(alan + u": tutar en fazla "_s
            + QLocale(QLocale::Turkish, QLocale::Turkey).toString(AzamiTutar, 'f', 2)
            + u" olabilir."_s);
        return std::nullopt;
    }
    const double kurus = value * 100;
    // Binary fractions miss slightly: 0.29 * 100 gives 28.999999999999996 and must pass, while
    // 1.005 gives about 100.5 and is refused. The tolerance grows with the amount, as the rounding
    // error does.
    if (std::abs(kurus - std::round(kurus)) > 1e-6 * std::max(1.0, kurus)) {
        m_prompt.message(alan + u": tutar en fazla iki ondalık basamak alabilir."_s);
        return std::nullopt;
    }
    return std::round(kurus) / 100;
}
