#pragma once

#include <QString>
#include <functional>

class MainState;

// What the login window does: the portal login and the unlocking of the connection dialog.
class LoginFlow
{
public:
    static constexpr auto AccessCodeSection = u"Sistem";
    static constexpr auto AccessCodeKey = u"DB Baglanti Yetki Kodu Ozeti";

    explicit LoginFlow(MainState &state) : m_state(state) {}

    // True when the portal accepted the user; the session, user and level are then in the
    // state. A refusal or a database error is shown and the window stays open.
    bool Giris(const QString &email, const QString &password);

    // Asks for the access code, shows the connection dialog when it matches, and rebuilds the
    // connections in every case so that a saved definition takes effect.
    void DbBaglantisi(const std::function<void()> &showConnectionDialog);

private:
    MainState &m_state;
};
