#include "app/LocalTimeZone.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Restores the process's TZ after a case changed it.
class TzGuard
{
public:
    TzGuard()
        : m_set(qEnvironmentVariableIsSet("TZ"))
        , m_value(qgetenv("TZ"))
    {
    }
    ~TzGuard()
    {
        if (m_set)
            qputenv("TZ", m_value);
        else
            qunsetenv("TZ");
    }

private:
    bool m_set;
    QByteArray m_value;
};

// The pin names the machine's own zone file and never overrides a zone the user chose; Qt
// still sees the machine's zone through it.
TEST(LocalTimeZoneTest, PinsTheMachinesZoneOnlyWhenNoneIsSet)
{
    TzGuard guard;
    qunsetenv("TZ");
    const QByteArray systemZone = QTimeZone::systemTimeZoneId();

    pinLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), systemZone);

    qputenv("TZ", "Asia/Tokyo");
    pinLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
}

} // namespace
