#pragma once

#include <QString>

class MainState;

// The start-up steps of the main window that read settings and the database, in their order.
// The window applies what they leave in the state (title bar, captions, visibility).
class StartUp
{
public:
    explicit StartUp(MainState &state) : m_state(state) {}

    enum class Outcome { Continue, Terminate };

    // Settings, connections and the booth. A setting that cannot be read ends start-up with
    // a message naming it; a database that cannot be reached is reported and start-up goes
    // on, so that the connection can be defined from the login window.
    Outcome FormCreate();
    // What follows a successful login: the booth and its settings when the database could
    // not be reached at start-up (Terminate when the booth is still unknown), then reader,
    // sale and receipt settings, the report connection, the user's folder and the operation
    // log.
    Outcome AfterLogin();

    // "Zentrivo Nesk #" + booth number, marked in a test executable.
    QString firmaIsim() const;
    static QString photoFolderDefault();
    static QString boothMissing();

private:
    // The booth lookup and the booth's settings; a database error is shown and leaves
    // BoothSettingsRead false. Throws NeskError for a setting that cannot be read.
    void readBooth();
    void readBoothSettings();
    void loadCardReader();

    MainState &m_state;
};
