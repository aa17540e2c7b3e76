#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "codec_test_support.h"
#include "codecs/atomic_file.h"
#include "codecs/registry.h"
#include "codecs/temporary_files.h"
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

std::function<void(ByteSink&)> writes(std::string text) {
    return [text](ByteSink& sink) { sink.write(text.data(), text.size()); };
}

std::string contents(const std::filesystem::path& file) {
    const auto bytes = testing::readBytes(file);
    return {bytes.begin(), bytes.end()};
}

std::filesystem::path withBak(const std::filesystem::path& file) {
    return std::filesystem::path(file).replace_extension(".bak");
}

// The link stays a link; the file it points to gets the new content, and the
// backup is made beside that file, not beside the link.
TEST(AtomicFile, SavingThroughASymbolicLinkReplacesTheFileItPointsTo) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    testing::writeBytes(dir / "real" / "photo.png", {'o', 'l', 'd'});
    std::filesystem::create_symlink("real/photo.png", dir / "link.png");
    writeFileAtomically(dir / "link.png", writes("new"), withBak);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.png"));
    EXPECT_EQ(contents(dir / "real" / "photo.png"), "new");
    EXPECT_EQ(contents(dir / "real" / "photo.bak"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "link.bak"));
    EXPECT_EQ(entriesIn(dir / "real"), 2u);
}

// The temporary name must fit the file system's limit of 255 bytes too.
TEST(AtomicFile, ANameNearTheLengthLimitSaves) {
    TempDir dir;
    for (std::size_t length : {244u, 251u, 255u}) {
        const auto target = dir / (std::string(length - 4, 'n') + ".png");
        writeFileAtomically(target, writes("first"));
        writeFileAtomically(target, writes("second"));
        EXPECT_EQ(contents(target), "second") << length;
        std::filesystem::remove(target);
    }
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

// Root keeps a replaced file's owner, group and set-user-ID bit; a user
// replacing a file of root's in a shared folder gets a file of their own,
// and then the set-user-ID bit must not come along.
TEST(AtomicFile, OwnerIsKeptAndSetIdBitsNeverPassToAnotherOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    TempDir dir;
    constexpr uid_t kNobody = 65534;
    const auto kept = dir / "kept.bin";
    testing::writeBytes(kept, {1});
    ASSERT_EQ(::chown(kept.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(kept.c_str(), 06755), 0);
    writeFileAtomically(kept, writes("new"));
    struct stat info {};
    ASSERT_EQ(::stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 06755u);

    const auto roots = dir / "roots.bin";
    testing::writeBytes(roots, {1});
    ASSERT_EQ(::chmod(roots.c_str(), 06755), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        try {
            writeFileAtomically(roots, writes("mine"));
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(::stat(roots.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

// A writer killed by SIGINT, SIGTERM or SIGHUP in the middle of a file
// removes its temporary file and still ends by that signal.
TEST(AtomicFile, TerminatingSignalsRemoveTheTemporaryFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            TemporaryFiles::removeOnTerminatingSignals();
            writeFileAtomically(dir / "picture.ppm", [&](ByteSink& sink) {
                sink.write(std::vector<std::uint8_t>(3 << 20, 7));
                (void)!::write(ready[1], "x", 1);
                for (;;) ::pause();
            });
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]), ::close(ready[1]);
        EXPECT_EQ(entriesIn(dir.path()), 1u);  // the temporary file, part written
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(entriesIn(dir.path()), 0u);
    }
}

}  // namespace
}  // namespace qm::codecs
