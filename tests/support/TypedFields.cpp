/*
 * Enters refused text into each field in turn and checks the refusal, the message and the kept
 * value.
 */
#include "support/TypedFields.h"

#include "data/MetinGirdisi.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

void expectEachFieldRefuses(
    const QList<TypedField> &fields, const QString &input, ScriptedPrompt &prompt)
{
    for (const TypedField &field : fields) {
        SCOPED_TRACE(field.name);
        prompt.messages.clear();
        EXPECT_FALSE(field.enter());
        // The result is dereferenced, so input must be text uygunsuzKarakter objects to, and the
        // same text enter() types.
        EXPECT_EQ(
            prompt.messages, QStringList {*MetinGirdisi::uygunsuzKarakter(field.caption, input)});
        EXPECT_TRUE(field.unchanged());
    }
}
