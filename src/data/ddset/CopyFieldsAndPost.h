#pragma once

class Prompt;
class RecordSet;

// Copies the values of the source's fields into the target's fields of the same name and
// posts the target, which is being edited or inserted. Null values, calculated targets and
// target fields the server fills (auto-increment, read-only) are passed over. An error is
// shown with the name of the field reached last, and the target stays unposted.
void CopyFieldsAndPost(const RecordSet &source, RecordSet &target, Prompt &prompt);
