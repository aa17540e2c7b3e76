#pragma once

// The temporary files being written at this moment, kept where a signal
// handler can reach them without allocating or locking: when the batch tool
// is interrupted, terminated or hung up, the files it was writing are
// removed before it ends as the signal asks.
namespace qm::codecs {

class TemporaryFiles {
public:
    // Lists `path` (copied); returns a slot for remove(), or -1 when every
    // slot is taken or the path is too long to keep (it then simply stays
    // off the list).
    static int add(const char* path);
    static void remove(int slot);

    // Installs handlers for SIGINT, SIGTERM and SIGHUP that remove every
    // listed file, then end the program the way the signal would have.
    static void removeOnTerminatingSignals();

    // What the handlers do, without ending the program: async-signal-safe.
    static void removeAllListed();
};

}  // namespace qm::codecs
