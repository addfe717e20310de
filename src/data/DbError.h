#pragma once

#include "data/NeskError.h"

// An error raised by the database layer. Its text carries the driver's or the server's own
// wording so that a supervisor can act on it.
class DbError : public NeskError
{
public:
    enum class Kind { Statement, Connection, Configuration };

    explicit DbError(const QString &text, Kind kind = Kind::Statement)
        : NeskError(text), m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
