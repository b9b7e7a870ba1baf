#pragma once

#include "app/handoffsemaphore.h"

#include <QString>

// The hand-off block: the shared-memory segment "Kestrova_Viewer_Import_Shared", keyed (as
// QSharedMemory keys it) by a file in the user's hand-off folder, with a lock of its own. The
// segment and its lock are used only when they are the user's alone, like the semaphores. The
// lock is taken with undo, so a process that dies holding it does not keep it; waiting for it
// has a time limit. The segment outlives the processes that use it, so a name written by a
// sender that has ended can still be read.
class HandoffSegment
{
public:
    HandoffSegment(); // opens the segment, creating it when there is none
    ~HandoffSegment();
    HandoffSegment(const HandoffSegment &) = delete;
    HandoffSegment &operator=(const HandoffSegment &) = delete;

    bool isValid() const { return m_data != nullptr; }
    QString errorString() const { return m_error; }

    char *data() const { return m_data; }
    int size() const { return m_size; }

    HandoffSemaphore::Wait lock(int timeoutMs);
    bool unlock();

    // Deletes the segment, its lock and their key files (for clean-up by the tests).
    bool remove();

    // The file whose identity names the segment.
    static QString keyFileName();

    // How many processes are attached to the segment, without making it: 0 when there is no
    // segment (a viewer stays attached for as long as it runs), -1 when that cannot be told.
    static int attachedProcesses();

private:
    HandoffSemaphore m_lock;
    int m_id = -1;
    char *m_data = nullptr;
    int m_size = 0;
    QString m_error;
};
