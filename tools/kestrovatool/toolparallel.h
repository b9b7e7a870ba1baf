#pragma once

#include <functional>

// The number of CPUs this process may run on: its affinity mask, so that `taskset` and
// container limits count. At least 1.
int usableCpuCount();

// Runs work(i) for every i in 0..count-1 on up to `threads` threads, and calls done(i) on the
// calling thread in index order, each as soon as work(i) has finished (so output can stream in
// order while later items are still running). work must be safe to run concurrently.
void runInOrder(int count, int threads, const std::function<void(int)> &work,
                const std::function<void(int)> &done);
