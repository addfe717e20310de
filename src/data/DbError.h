#pragma once

#include "data/NeskError.h"

// An error raised by the database layer. Its text carries the driver's or the server's own
// wording so that a supervisor can act on it.
class DbError : public NeskError
{
public:
    // Conflict: the server chose this transaction as the victim of a deadlock or of a
    // serialization failure; the same work may succeed when it is tried again from the start.
    enum class Kind { Statement, Connection, Configuration, Conflict };

    explicit DbError(const QString &text, Kind kind = Kind::Statement)
        : NeskError(text), m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
