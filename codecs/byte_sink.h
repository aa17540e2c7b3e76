#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

// Where a writer's bytes go: the file being saved (through the atomic save
// pipeline), or memory for the clipboard, tests and benchmarks. Writers
// stream rows into it; a library that produces a whole buffer just writes it.
namespace qm::codecs {

class ByteSink {
public:
    virtual ~ByteSink() = default;

    // Appends at the current position. Throws qm::Error with the reason
    // (full disk...) when the bytes cannot be stored.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    void write(const void* data, std::size_t count) { write({static_cast<const std::uint8_t*>(data), count}); }

    // Random access for the libraries that go back to fill in offsets and
    // lengths (TIFF directories, JPEG 2000 boxes, Photoshop row counts).
    // Seeking past the end leaves a gap that later writes fill.
    virtual std::uint64_t position() const = 0;
    virtual void seek(std::uint64_t offset) = 0;
};

class MemorySink final : public ByteSink {
public:
    void write(std::span<const std::uint8_t> bytes) override;
    using ByteSink::write;
    std::uint64_t position() const override { return position_; }
    void seek(std::uint64_t offset) override;

    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// The C libraries call back into the sink and cannot carry a C++ exception
// through their frames: the callback keeps it here, tells the library that
// writing failed, and the writer rethrows it once the library has returned.
class SinkFailure {
public:
    template <typename Action>
    bool attempt(Action&& action) noexcept {
        try {
            action();
            return true;
        } catch (...) {
            if (!failure_) failure_ = std::current_exception();
            return false;
        }
    }
    bool failed() const { return bool(failure_); }
    // Rethrows the kept failure, if any.
    void rethrow() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
};

}  // namespace qm::codecs
