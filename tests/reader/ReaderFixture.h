#pragma once

#include "support/BoothFixture.h"

#include <QString>

// The card reader simulator (tools/card-reader-sim) installed into a folder, and the state
// file through which a test lays a card on it or pulls it.
class SimulatedReader
{
public:
    // Copies the simulator library into the folder (the program folder of a booth).
    static void installInto(const QString &folder);
    // Writes the reader's state: connected or not, the card on it (empty: none), and whether
    // it is pulled between the connection check and the read.
    static void set(
        const QString &folder, bool connected, const QString &card = {}, bool pulled = false);
};
