#include "codecs/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace qm::codecs {

namespace {

// A slot is claimed (Filling), given its path, then published (Listed); a
// handler only reads Listed slots, whose path no longer changes.
enum SlotState : int { Free, Filling, Listed };

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

constexpr int kSlots = 64;
Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free atomics");

void removeAndReraise(int signal) {
    TemporaryFiles::removeAllListed();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

int TemporaryFiles::add(const char* path) {
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(slots[i].path, path, length + 1);
        slots[i].state.store(Listed);
        return i;
    }
    return -1;
}

void TemporaryFiles::remove(int slot) {
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(Free);
}

void TemporaryFiles::removeAllListed() {
    for (Slot& slot : slots)
        if (slot.state.load() == Listed) ::unlink(slot.path);
}

void TemporaryFiles::removeOnTerminatingSignals() {
    struct sigaction action {};
    action.sa_handler = removeAndReraise;
    sigemptyset(&action.sa_mask);
    // The other two wait while one of them cleans up.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        // A signal the caller's parent told us to ignore stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace qm::codecs
