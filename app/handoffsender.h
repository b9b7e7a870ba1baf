#pragma once

#include <QString>

struct HandoffSendResult
{
    bool ok = false;
    QString error; // empty on success
};

// Hands `name` to a running viewer through the hand-off block and waits until a viewer has
// taken it, for at most timeoutMs (>= 0) in all. On failure nothing is left in flight: the name is
// taken back and the block's Free unit returned (see the comments in the source). A block or
// semaphore that is not the user's alone is refused: the hand-off is then off.
HandoffSendResult sendHandoffName(const QString &name, int timeoutMs);
