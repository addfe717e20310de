/*
 * Records each prompt before taking the next scripted reply, so an unexpected one is listed in
 * questions too.
 */
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

bool ScriptedPrompt::question(const QString &text)
{
    questions << text;
    // ADD_FAILURE fails the test without stopping it, so the caller still needs a reply: false
    // stands for no.
    if (answers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    return answers.dequeue();
}

std::optional<QString> ScriptedPrompt::input(const QString &title, const QString &label,
                                             const QString &, bool)
{
    questions << title + QStringLiteral(": ") + label;
    if (inputs.isEmpty()) {
        ADD_FAILURE() << "unexpected input box: " << label.toStdString();
        return std::nullopt;
    }
    // A queued nullopt comes back like any other reply, without a failure.
    return inputs.dequeue();
}

std::optional<QString> ScriptedPrompt::chooseFile(const QString &title, const QString &, bool)
{
    questions << title;
    if (files.isEmpty()) {
        ADD_FAILURE() << "unexpected file choice: " << title.toStdString();
        return std::nullopt;
    }
    return files.dequeue();
}
