#pragma once
#include <functional>

namespace qm {

// How many threads an operation may share its work among. The window uses
// every core; the batch tool sets its own share (one per file in flight).
int workerThreads();
void setWorkerThreads(int count);

// Runs work(from, to) over bands that split [0, count), side by side on up
// to workerThreads() threads, the calling thread taking one band; returns
// when all are done. Bands hold at least `minimumBand` items, so small jobs
// stay on the calling thread. The first error a band throws is rethrown
// here once every band has stopped.
void parallelBands(int count, int minimumBand, const std::function<void(int from, int to)>& work);

}  // namespace qm
