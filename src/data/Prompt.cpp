/*
 * Passes a yes/no question to the prompt and returns its answer.
 */
#include "data/Prompt.h"

bool AskYesNo(Prompt &prompt, const QString &question)
{
    return prompt.question(question);
}
