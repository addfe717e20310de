#pragma once

#include <QString>
#include <optional>

class Connection;

// The portal's login procedure and the user's authority level.
class PortalLogin
{
public:
    struct Session
    {
        QString FSession; // GUID without braces
        QString FUserName;
        int FUserId = 0;
        int FAdminLevel = 0;
    };

    explicit PortalLogin(Connection &db) : m_db(db) {}

    // nullopt when the portal refuses the e-mail and password; database errors propagate.
    std::optional<Session> login(const QString &portalId, const QString &email,
                                 const QString &password);

private:
    Connection &m_db;
};
