#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The person in front of the screen, as the logic sees them. The windows supply message boxes;
// tests supply a scripted stand-in.
class Prompt
{
public:
    virtual ~Prompt() = default;

    // A modal message with an OK button.
    virtual void message(const QString &text) = 0;
    // A modal error box for an error that ended an action.
    virtual void error(const QString &text) = 0;
    // A Yes/No confirmation; true only for Yes.
    virtual bool question(const QString &text) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &title, const QString &label,
                                         const QString &initial = {}, bool secret = false)
        = 0;
    // A file chosen to open (or to save when forSaving); nullopt when cancelled.
    virtual std::optional<QString> chooseFile(const QString &title, const QString &filter,
                                              bool forSaving = false)
        = 0;
    // Shows a waiting cursor while a database call runs; the counterpart restores it.
    virtual void beginWait() {}
    virtual void endWait() {}
};

// Confirmation dialog with Yes and No; true only for Yes.
bool AskYesNo(Prompt &prompt, const QString &question);

// Shows the waiting cursor for its lifetime.
class WaitCursor
{
public:
    explicit WaitCursor(Prompt &prompt) : m_prompt(prompt) { m_prompt.beginWait(); }
    ~WaitCursor() { m_prompt.endWait(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    Prompt &m_prompt;
};
