#pragma once

#include "data/Prompt.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// The person at the screen, played from a script: answers are taken in order, everything
// shown is recorded. An unexpected question fails loudly instead of guessing.
class ScriptedPrompt : public Prompt
{
public:
    QStringList messages; // message() and error() texts, in order
    QStringList questions;
    QQueue<bool> answers;
    QQueue<std::optional<QString>> inputs;
    QQueue<std::optional<QString>> files;

    void message(const QString &text) override { messages << text; }
    void error(const QString &text) override { messages << text; }
    bool question(const QString &text) override;
    std::optional<QString> input(const QString &title, const QString &label,
                                 const QString &initial, bool secret) override;
    std::optional<QString> chooseFile(const QString &title, const QString &filter,
                                      bool forSaving) override;
};
