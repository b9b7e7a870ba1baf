#pragma once

#include <QString>

struct HandoffSendResult
{
    bool ok = false;
    QString error; // empty on success
    // A helper thread is still blocked in the block's lock (held by another process). It
    // will write nothing; a program should end without running static destructors under it.
    bool helperRunning = false;
};

// Hands `name` to a running viewer through the hand-off block and waits until a viewer has
// taken it, for at most timeoutMs (>= 0) in all. On failure nothing is left in flight: the name is
// taken back and the block's Free unit returned (see the comments in the source).
HandoffSendResult sendHandoffName(const QString &name, int timeoutMs);
