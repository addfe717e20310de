/*
 * Logs a user in through SP_PORTAL_LOGIN, then reads the authority level from STDUSER with the
 * user id the procedure returned. Both steps run on the connection given to the constructor.
 */
#include "data/PortalLogin.h"

#include "data/Connection.h"
#include "data/NeskError.h"
#include "data/RecordSet.h"

using namespace Qt::StringLiterals;

std::optional<PortalLogin::Session> PortalLogin::login(const QString &portalId,
                                                       const QString &email,
                                                       const QString &password)
{
    bool ok = false;
    const int portal = portalId.toInt(&ok);
    // A portal number that is no integer ends here, before the database is asked.
    if (!ok)
        throw NeskError(u"Portal numarası '%1' bir tamsayı değil"_s.arg(portalId));
    const SqlDialect dialect = m_db.dialect();
    RecordSet spLogin;
    spLogin.open(m_db,
                 dialect.procedureCall(u"SP_PORTAL_LOGIN"_s, {u"@HID"_s, u"@EMAIL"_s,
                                                             u"@PASSORRESID"_s, u"@ISCORP"_s,
                                                             u"@PORTALID"_s}),
                 {QVariant(QMetaType::fromType<int>()), email, password, true,
                  portal});
    // No row and a row with a null ID both count as a refusal.
    if (spLogin.eof() || spLogin.value(u"ID"_s).isNull())
        return std::nullopt;
    Session session;
    // The braces are stripped: "{12AB}" becomes "12AB".
    session.FSession = spLogin.value(u"SESSION"_s).toString().remove(u'{').remove(u'}');
    session.FUserName = spLogin.value(u"NAME"_s).toString();
    session.FUserId = spLogin.value(u"USERID"_s).toInt();

    RecordSet level;
    level.open(m_db, u"SELECT ADMINLEVEL FROM STDUSER%1 WHERE ID=%2"_s.arg(dialect.tableHint())
                         .arg(session.FUserId));
    // A user without a STDUSER row still gets a session, with level 0.
    session.FAdminLevel = level.eof() ? 0 : level.value(0).toInt();
    return session;
}
