#pragma once

#include <chrono>
#include <functional>

class Connection;

// A long read the person may stop. Qt's SQL connections belong to the thread that opened them,
// so the read runs in a worker thread on a connection of its own, opened like the one it would
// have used (same connection string, same read-only session); the calling thread keeps the
// window answering through `waiting`, and stopping sends the server a cancel request for the
// statement under way. Through ODBC (SQL Server) there is no such request here: a stopped read
// ends with its statement, or its time-out, and is dropped then.
class CancellableRead
{
public:
    // How often `waiting` is called while the read goes on.
    static constexpr std::chrono::milliseconds Step {100};

    // Called on the calling thread while the read goes on; false stops the read.
    using Waiting = std::function<bool()>;

    // Runs read(Connection &) in the worker. Returns true when it ended and false when
    // `waiting` stopped it; then whatever it read, or failed on, is dropped. The read's own
    // exception (DbError, NeskError) is rethrown here. `read` must not touch anything the
    // calling thread uses until run() returns.
    static bool run(const Connection &like, const std::function<void(Connection &)> &read,
        const Waiting &waiting);
};
