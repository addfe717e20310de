/*
 * Carries out the login window's two actions on the shared MainState. The login fills in the
 * session and user fields there, and the connection dialog is followed by a rebuild of the
 * connections that later logins use. A NeskError from either is shown through the prompt and does
 * not reach the caller.
 */
#include "app/LoginFlow.h"

#include "app/MainState.h"
#include "data/AccessCode.h"
#include "data/NeskError.h"
#include "data/PortalLogin.h"
#include "data/Prompt.h"

using namespace Qt::StringLiterals;

bool LoginFlow::Giris(const QString &email, const QString &password)
{
    std::optional<PortalLogin::Session> session;
    try {
        // The wait cursor lives only inside the try block, so it is gone before a message is
        // shown.
        WaitCursor wait(m_state.prompt);
        session = PortalLogin(m_state.connections.DB).login(m_state.FPortalId, email, password);
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
        return false;
    }
    if (!session) {
        m_state.prompt.message(u"Kullanıcı adı veya şifresi yanlış!"_s);
        return false;
    }
    // Reached only with a session, so a failed attempt leaves these fields as they were.
    m_state.FSession = session->FSession;
    m_state.FUserName = session->FUserName;
    m_state.FUserId = session->FUserId;
    m_state.FAdminLevel = session->FAdminLevel;
    return true;
}

void LoginFlow::DbBaglantisi(const std::function<void()> &showConnectionDialog)
{
    const auto code = m_state.prompt.input(u"Yetkilendirme"_s, u"Lütfen yetki şifrenizi girin"_s,
                                           {}, true);
    try {
        const QString stored = m_state.config.ReadDatabaseIni(
            QString::fromUtf16(AccessCodeSection), QString::fromUtf16(AccessCodeKey), {});
        if (code && AccessCode::matches(*code, stored))
            showConnectionDialog();
        m_state.BuildConnections();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
}
