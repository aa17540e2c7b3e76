#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "codecs/atomic_file.h"
#include "codecs/registry.h"
#include "core/error.h"

// The save pipeline that the window and the batch tool share, and the
// writers streaming into it.
namespace qm::codecs {
namespace {

using testing::TempDir;

std::size_t entriesIn(const std::filesystem::path& folder) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// Takes `capacity` bytes, then fails as a full disk does.
class FullSink final : public ByteSink {
public:
    explicit FullSink(std::uint64_t capacity) : capacity_(capacity) {}
    void write(std::span<const std::uint8_t> bytes) override {
        if (position_ + bytes.size() > capacity_) throw Error("cannot write the file: the disk is full");
        position_ += bytes.size();
    }
    using ByteSink::write;
    std::uint64_t position() const override { return position_; }
    void seek(std::uint64_t offset) override { position_ = offset; }

private:
    std::uint64_t capacity_, position_ = 0;
};

// Writers that seek back (TIFF, JPEG 2000, Photoshop) and those that only
// append give the same file through the pipeline as in memory; a sink
// that fails part way stops every writer with the sink's reason.
TEST(AtomicFile, EveryWriterStreamsToTheFileAndStopsWhenTheDiskIsFull) {
    TempDir dir;
    Image picture = testing::patternImage(300, 200);
    for (const Format& format : formats()) {
        if (!format.encode) continue;
        SCOPED_TRACE(format.name);
        const std::vector<std::uint8_t> inMemory = encodeToBytes(format, picture);
        const auto file = dir / ("picture." + format.extensions.front());
        writeImage(picture, file);
        EXPECT_EQ(testing::readBytes(file), inMemory);
        for (std::uint64_t capacity : {std::uint64_t(0), std::uint64_t(100), std::uint64_t(inMemory.size() / 2)}) {
            FullSink full(capacity);
            try {
                format.encode(picture, {}, full);
                ADD_FAILURE() << "wrote into a full sink of " << capacity;
            } catch (const Error& error) {
                EXPECT_STREQ(error.what(), "cannot write the file: the disk is full") << capacity;
            }
        }
    }
}

TEST(AtomicFile, AFailedWriteLeavesThePreviousFileAndNoTemporaryFile) {
    TempDir dir;
    const auto target = dir / "keep.bin";
    testing::writeBytes(target, {1, 2, 3});
    EXPECT_THROW(writeFileAtomically(target,
                                     [](ByteSink& sink) {
                                         sink.write("abc", 3);
                                         throw Error("the writer gave up");
                                     }),
                 Error);
    EXPECT_EQ(testing::readBytes(target), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace qm::codecs
