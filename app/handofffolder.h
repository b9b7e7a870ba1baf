#pragma once

#include <QString>

// The folder of the hand-off's key files: the user's own runtime folder (XDG_RUNTIME_DIR) when
// it is a folder of the user's that nobody else may enter, else a folder "kestrova-<uid>" of
// the user's (made 0700) in the temporary folder. The key files name the block and its
// semaphores, so they must be where another account cannot make or replace them. `error`
// says why there is none (the folder in the temporary folder belongs to someone else, or is
// open to others); the hand-off is then off.
struct HandoffFolder
{
    QString path;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

HandoffFolder handoffFolder();

// Why an IPC object with this owner and creator and these permission bits is not the user's
// alone; empty when it is (owner and creator the user, no access for group or others).
QString foreignReason(unsigned owner, unsigned creator, unsigned mode);
