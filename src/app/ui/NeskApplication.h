#pragma once

#include <QApplication>

class Prompt;

// The program's application object. An exception that a slot or an event handler lets out
// would otherwise unwind through Qt's event loop, which does not survive it: every event is
// delivered here, and whatever escapes is logged and shown to the person, and the program goes
// on with the next event.
class NeskApplication : public QApplication
{
    Q_OBJECT

public:
    NeskApplication(int &argc, char **argv);

    // Where escaped errors are shown; without one they are only logged.
    void setPrompt(Prompt *prompt) { m_prompt = prompt; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void report(const QString &text);

    Prompt *m_prompt = nullptr;
};
