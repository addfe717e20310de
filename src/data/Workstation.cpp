#include "data/Workstation.h"

#include <QNetworkInterface>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

QString GetWorkstationName()
{
#ifdef Q_OS_WIN
    // The NetBIOS name, as Windows shows it (upper case, at most 15 characters): the portal
    // keys of existing workstations were made with it. Qt's host name is the DNS name.
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(name, &size))
        return QString::fromWCharArray(name, int(size));
#endif
    return QSysInfo::machineHostName().left(256);
}

QString FormatMacAddress(const QString &hardwareAddress)
{
    QString digits;
    for (const QChar c : hardwareAddress)
        if (c.isDigit() || (c.toUpper() >= u'A' && c.toUpper() <= u'F'))
            digits += c.toUpper();
    QString result = u"00-00-00-00-00-00"_s;
    for (int i = 0, at = 0; i < 12 && i < digits.size(); ++i, ++at) {
        if (at % 3 == 2)
            ++at; // skip the dash
        result[at] = digits[i];
    }
    return result;
}

QString GetMacAddress(const QString &)
{
    // A later matching adapter overwrites an earlier one, as the transport list was read.
    QString result = u"00-00-00-00-00-00"_s;
    for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp))
            continue;
        bool hasIp = false;
        for (const QNetworkAddressEntry &entry : nic.addressEntries())
            hasIp = hasIp || entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
        if (!hasIp || nic.hardwareAddress().isEmpty())
            continue;
        result = FormatMacAddress(nic.hardwareAddress());
    }
    return result;
}
