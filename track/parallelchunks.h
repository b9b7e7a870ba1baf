#pragma once

#include <functional>

// Work on the samples of a track that each step does per sample, spread over a small pool of
// threads. Each index is handled by the same code whatever the thread count, so the results
// are the same to the last bit; only the order in which the chunks run differs.

// Below this many items a thread is not worth its start: small tracks stay on the caller's
// thread.
constexpr int MinParallelCount = 4096;
// The smallest chunk; there are a few chunks per thread, so that a thread that is held up
// (by other programs on a busy machine) leaves its share to the others.
constexpr int MinParallelChunk = 512;

// The threads to use for `requested`: 0 means one per core this process may use; at least 1.
int workerThreads(int requested);

// The number of chunks forEachChunk cuts `count` items into for `threads` (as workerThreads
// reads it) with chunks of at least minChunk items; 1 means the caller does it all alone.
int chunkCount(int count, int threads, int minChunk = MinParallelChunk);

// Calls work(task) once for every task in 0 .. tasks - 1 on up to `threads` threads (the
// caller's among them), each thread taking the next task not yet taken, and returns when all
// are done. Safe to nest: the caller takes whatever tasks no pool thread has started, so it
// never waits on queued work.
void forEachTask(int tasks, int threads, const std::function<void(int task)> &work);

// Calls work(chunk, begin, end) once for every chunk of [0, count), the chunks contiguous and
// in order of their index, on up to `threads` threads (the caller's among them), and returns
// when all are done (by forEachTask). work must touch only what belongs to its own range.
void forEachChunk(int count, int threads, const std::function<void(int chunk, int begin, int end)> &work,
                  int minChunk = MinParallelChunk);
