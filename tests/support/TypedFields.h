#pragma once

#include <QList>
#include <QString>

#include <functional>

class ScriptedPrompt;

// A place where typed text enters: what typing it there does (true when it was taken), and
// whether what the place held is still as it was.
struct TypedField
{
    const char *name;
    QString caption;
    std::function<bool()> enter;
    std::function<bool()> unchanged;
};

// Each field refuses `input`, with the typed-text check's message naming its caption as the
// only message, and keeps what it held.
void expectEachFieldRefuses(
    const QList<TypedField> &fields, const QString &input, ScriptedPrompt &prompt);
