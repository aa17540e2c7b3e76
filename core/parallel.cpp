/*
 * Keeps one process-wide worker count and splits an index range into bands run side by side. The
 * count sits in a function-local atomic seeded on first use, so any thread reads and sets the same
 * value. parallelBands sizes the bands from that count and the minimum band, runs band 0 on the
 * caller and the rest on jthreads, and rethrows the first captured exception after all of them
 * have joined.
 */
#include "core/parallel.h"

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace qm {
namespace {

// hardware_concurrency may report 0 when unknown, so the floor of 1 keeps a usable count.
int defaultThreads() { return std::max(1, int(std::thread::hardware_concurrency())); }

std::atomic<int>& threadSetting() {
    static std::atomic<int> threads = defaultThreads();
    return threads;
}

}  // namespace

int workerThreads() { return threadSetting().load(); }

void setWorkerThreads(int count) { threadSetting() = std::max(1, count); }

void parallelBands(int count, int minimumBand, const std::function<void(int from, int to)>& work) {
    if (count <= 0) return;
    // Example: count 100, minimumBand 16, eight threads gives 100/16 = 6 bands; count 10 gives 0,
    // clamped to 1, so the work runs inline.
    const int bands = std::clamp(count / std::max(1, minimumBand), 1, workerThreads());
    if (bands == 1) {
        work(0, count);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto band = [&](int index) {
        try {
            // The 64-bit product cannot overflow for large counts; band 1 of 6 over 100 covers 16
            // to 33.
            work(int(std::int64_t(count) * index / bands), int(std::int64_t(count) * (index + 1) / bands));
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    {
        // Each jthread joins when the vector is destroyed, so closing this block waits for every
        // band before failure is read.
        std::vector<std::jthread> helpers;
        helpers.reserve(std::size_t(bands - 1));
        for (int index = 1; index < bands; ++index) {
            try {
                helpers.emplace_back(band, index);
            } catch (const std::system_error&) {
                band(index);  // no thread to be had: this one does the band
            }
        }
        band(0);
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace qm
