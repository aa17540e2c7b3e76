/*
 * Adapts libtiff's client I/O to a byte span for reading or to a ByteSink for writing. Every
 * callback gets the same heap State, which openClient passes both as the client handle and as the
 * argument of the error and warning handlers. A non-null writer in that State means writing, and
 * the read, size, seek and map callbacks branch on it. Both open functions fill the State before
 * opening, so callbacks fired during TIFFClientOpenExt already see it. When opening fails, the
 * first libtiff error is folded into the thrown message. The State sits behind a unique_ptr, so
 * its address stays fixed when the handle is moved.
 */
#include "codecs/tiff_memory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/error.h"

namespace qm::codecs {

// Reached by every callback through the void pointer libtiff hands back: reader serves handles
// opened for reading, while writer, sinkFailure and written serve handles opened for writing.
struct TiffHandle::State {
    MemoryReader reader;
    ByteSink* writer = nullptr;
    SinkFailure sinkFailure;
    // Holds the largest sink position seen, because a seek back leaves the current position below
    // the end.
    std::uint64_t written = 0;  // the end of the file so far
    // Only the first error is kept; error() and explain() report it.
    std::string firstError;
    std::vector<std::string> warnings;
};

namespace {

// No single buffer libtiff allocates for one file may exceed this; a strip
// claiming more is a damaged or hostile file.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(2) << 30;
// Caps the list, so a damaged file that repeats one complaint cannot grow it without bound.
constexpr std::size_t kMaxWarningsKept = 64;

std::string format(const char* text, va_list args) {
    // Longer messages are cut to 511 characters; vsnprintf always ends the text with a zero.
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, text, args);
    return buffer;
}

int onError(TIFF*, void* user, const char*, const char* text, va_list args) {
    auto* state = static_cast<TiffHandle::State*>(user);
    if (state->firstError.empty()) state->firstError = format(text, args);
    // Returning 1 tells libtiff the message was handled, so it is not also printed.
    return 1;
}

int onWarning(TIFF*, void* user, const char*, const char* text, va_list args) {
    auto* state = static_cast<TiffHandle::State*>(user);
    if (state->warnings.size() < kMaxWarningsKept) state->warnings.push_back(format(text, args));
    return 1;
}

tmsize_t readProc(thandle_t handle, void* out, tmsize_t count) {
    auto* state = static_cast<TiffHandle::State*>(handle);
    // A writer never reads back what it wrote.
    if (state->writer) return 0;
    return tmsize_t(state->reader.read(out, std::size_t(count)));
}

tmsize_t writeProc(thandle_t handle, void* in, tmsize_t count) {
    auto* state = static_cast<TiffHandle::State*>(handle);
    if (!state->writer) return 0;
    ByteSink& sink = *state->writer;
    // attempt returns false when the sink's write fails, and the failure stays kept for
    // rethrowSinkFailure; -1 tells libtiff the write failed.
    if (!state->sinkFailure.attempt([&] { sink.write(in, std::size_t(count)); })) return -1;
    // Uses the maximum rather than the position, so a rewrite after a seek back does not shrink
    // the recorded end.
    state->written = std::max(state->written, sink.position());
    return count;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* state = static_cast<TiffHandle::State*>(handle);
    // For writers the end is the bytes written so far, not anything the sink reports, so SEEK_END
    // lands just past the last byte libtiff wrote.
    const std::uint64_t size = state->writer ? state->written : state->reader.data.size();
    const std::uint64_t current = state->writer ? state->writer->position() : state->reader.position;
    std::uint64_t target = offset;
    if (whence == SEEK_CUR) target = current + offset;
    if (whence == SEEK_END) target = size + offset;
    if (state->writer) {
        if (target > (std::uint64_t(1) << 32) * 4) return toff_t(-1);
        ByteSink& sink = *state->writer;
        if (!state->sinkFailure.attempt([&] { sink.seek(target); })) return toff_t(-1);
        return target;
    }
    // Reading past the end is how a truncated file shows; libtiff then
    // gets short reads and reports them.
    state->reader.position = std::size_t(std::min(target, size));
    return target;
}

// The span and the sink belong to the caller, so nothing is released here.
int closeProc(thandle_t) { return 0; }

toff_t sizeProc(thandle_t handle) {
    auto* state = static_cast<TiffHandle::State*>(handle);
    return state->writer ? state->written : state->reader.data.size();
}

// Handles opened for reading map the span directly, so libtiff can take data from it without
// copying; writers return 0 to refuse mapping.
int mapProc(thandle_t handle, void** base, toff_t* size) {
    auto* state = static_cast<TiffHandle::State*>(handle);
    if (state->writer) return 0;
    *base = const_cast<std::uint8_t*>(state->reader.data.data());
    *size = state->reader.data.size();
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

TIFF* openClient(TiffHandle::State* state, const char* mode) {
    // The options are only needed by the open call itself, so they are freed right after it.
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, state);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, state);
    TIFF* tiff = TIFFClientOpenExt("memory", mode, state, readProc, writeProc, seekProc, closeProc, sizeProc,
                                   mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

}  // namespace

TiffHandle TiffHandle::openForReading(std::span<const std::uint8_t> data) {
    TiffHandle handle;
    handle.state_ = std::make_unique<State>();
    handle.state_->reader.data = data;
    handle.tiff_ = openClient(handle.state_.get(), "r");
    // explain adds libtiff's first error when it reported one.
    if (!handle.tiff_) throw Error(handle.explain("damaged TIFF file"));
    return handle;
}

TiffHandle TiffHandle::openForWriting(ByteSink& sink) {
    TiffHandle handle;
    handle.state_ = std::make_unique<State>();
    handle.state_->writer = &sink;
    handle.tiff_ = openClient(handle.state_.get(), "w");
    if (!handle.tiff_) {
        // A sink failure is the more precise cause, so it is raised before the generic error; when
        // the sink did not fail, the call returns and the generic error follows.
        handle.rethrowSinkFailure();
        throw Error(handle.explain("cannot start a TIFF file"));
    }
    return handle;
}

// The moved-from handle is left with null state_ and tiff_, so its destructor's close does
// nothing.
TiffHandle::TiffHandle(TiffHandle&& other) noexcept
    : state_(std::move(other.state_)), tiff_(std::exchange(other.tiff_, nullptr)) {}

TiffHandle::~TiffHandle() { close(); }

void TiffHandle::close() {
    // For writers, TIFFClose writes out what is pending through writeProc and seekProc. Resetting
    // to null makes a second close, including the one in the destructor, do nothing.
    if (tiff_) TIFFClose(tiff_);
    tiff_ = nullptr;
}

void TiffHandle::rethrowSinkFailure() const {
    if (state_) state_->sinkFailure.rethrow();
}

std::string TiffHandle::explain(const std::string& ours) const {
    // An empty fallback makes an empty result mean that libtiff said nothing.
    const std::string theirs = error("");
    return theirs.empty() ? ours : ours + " (libtiff: " + theirs + ")";
}

std::string TiffHandle::error(const std::string& fallback) const {
    return state_ && !state_->firstError.empty() ? state_->firstError : fallback;
}

const std::vector<std::string>& TiffHandle::warnings() const { return state_->warnings; }

}  // namespace qm::codecs
