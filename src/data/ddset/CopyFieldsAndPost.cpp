/*
 * Fills the target's record from the source's current one, walking the target's fields and
 * matching by name, and posts it once at the end.
 */
#include "data/ddset/CopyFieldsAndPost.h"

#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/RecordSet.h"

using namespace Qt::StringLiterals;

void CopyFieldsAndPost(const RecordSet &source, RecordSet &target, Prompt &prompt)
{
    // Declared outside the try block so that the handler can read it. If post() itself fails, it
    // names the target's last field, whichever field was at fault.
    QString reached;
    try {
        for (int i = 0; i < target.fieldCount(); ++i) {
            const FieldDef &f = target.field(i);
            reached = f.name;
            if (f.has(FieldDef::Calculated))
                continue;
            const int from = source.fieldIndex(f.name);
            if (from < 0)
                continue;
            // Skipping a null leaves what the target already holds; it does not clear the field.
            const QVariant v = source.value(from);
            if (v.isNull() || !v.isValid() || f.has(FieldDef::AutoIncrement)
                || f.has(FieldDef::ReadOnly))
                continue;
            target.setValue(i, v);
        }
        target.post();
    } catch (const NeskError &e) {
        prompt.error(e.text() + u'\n' + reached);
    }
}
