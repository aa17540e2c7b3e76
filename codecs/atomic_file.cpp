#include "codecs/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "codecs/temporary_files.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

std::string reason(const char* doing, int error) {
    if (error == ENOSPC || error == EDQUOT) return std::string(doing) + ": the disk is full";
    if (error == EACCES || error == EPERM) return std::string(doing) + ": permission denied";
    if (error == EROFS) return std::string(doing) + ": the disk is read-only";
    return std::string(doing) + ": " + std::strerror(error);
}

bool writeAllAt(int fd, const std::uint8_t* data, std::size_t count, std::uint64_t offset) {
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, data, count, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data += n, count -= std::size_t(n), offset += std::uint64_t(n);
    }
    return true;
}

// Buffered writes into the temporary file; large blocks (whole pictures of
// PNM, the libraries' own buffers) go straight to the file.
class FileSink final : public ByteSink {
public:
    explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

    void write(std::span<const std::uint8_t> bytes) override {
        if (buffer_.size() + bytes.size() > kBufferSize) flush();
        if (bytes.size() >= kBufferSize) {
            store(bytes.data(), bytes.size());
            return;
        }
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
    using ByteSink::write;
    std::uint64_t position() const override { return start_ + buffer_.size(); }
    void seek(std::uint64_t offset) override {
        flush();
        start_ = offset;
    }
    void flush() {
        store(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    static constexpr std::size_t kBufferSize = std::size_t(1) << 20;
    void store(const std::uint8_t* data, std::size_t count) {
        if (!writeAllAt(fd_, data, count, start_)) throw Error(reason("cannot write the file", errno));
        start_ += count;
    }
    int fd_;
    std::uint64_t start_ = 0;  // file offset of the buffer's first byte
    std::vector<std::uint8_t> buffer_;
};

// Cuts `name` to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cutName(std::string name, std::size_t limit) {
    if (name.size() <= limit) return name;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    return name;
}

// A fresh file beside `target` named ".NAME.PID.N.tmp", with NAME cut so the
// whole stays within the folder's limit on name length. It is removed again
// unless kept, and listed for removal should a signal end the program.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        static std::atomic<unsigned> counter{0};
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        const std::size_t nameMax = limit > 0 ? std::size_t(limit) : 255;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string suffix(1, '.');
            suffix.append(std::to_string(::getpid())).append(1, '.').append(std::to_string(counter++)).append(".tmp");
            std::string name(1, '.');
            if (nameMax > suffix.size() + 1) name.append(cutName(target.filename().string(), nameMax - suffix.size() - 1));
            name.append(suffix);
            path_ = target.parent_path() / name;
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                listed_ = TemporaryFiles::add(path_.c_str());
                return;
            }
            if (errno != EEXIST) {
                path_.clear();
                return;
            }
        }
        path_.clear();
        errno = EEXIST;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
        TemporaryFiles::remove(listed_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    // After the rename: the name now belongs to the saved file.
    void keep() {
        path_.clear();
        TemporaryFiles::remove(listed_);
    }

private:
    int fd_ = -1;
    std::filesystem::path path_;
    int listed_ = -1;
};

// The file a save writes: a symbolic link is followed to the file it points
// to (however many links there are), so the link stays a link.
std::filesystem::path resolveLinks(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (ec) {
        if (ec.value() == ELOOP) throw Error(path.string() + ": its symbolic links form a loop");
        throw Error(path.string() + ": " + reason("cannot follow the symbolic link", ec.value()));
    }
    return resolved;
}

// The previous file's owner, group and permissions go to the new one. Only
// root may give a file away; others keep what they can (the group, when
// they belong to it). Set-user-ID and set-group-ID never pass to a file
// whose owner or group is not the one they were granted for.
void carryOver(int fd, const struct stat& previous) {
    if (::fchown(fd, previous.st_uid, previous.st_gid) != 0) (void)::fchown(fd, uid_t(-1), previous.st_gid);
    struct stat now {};
    mode_t mode = previous.st_mode & 07777;
    if (::fstat(fd, &now) == 0) {
        if (now.st_uid != previous.st_uid) mode &= ~mode_t(S_ISUID | S_ISGID);
        if (now.st_gid != previous.st_gid) mode &= ~mode_t(S_ISGID);
    }
    ::fchmod(fd, mode);
}

}  // namespace

bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        throw Error(from.string() + ": " + reason(("cannot rename it to " + to.string()).c_str(), errno));
    // A file system without the no-replace rename: a hard link refuses an
    // existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return false;
        throw Error(from.string() + ": " + reason(("cannot rename it to " + to.string()).c_str(), errno));
    }
    ::unlink(from.c_str());
    return true;
}

void writeFileAtomically(const std::filesystem::path& path, const std::function<void(ByteSink&)>& produce,
                         const BackupName& backup) {
    const std::filesystem::path target = resolveLinks(path);
    struct stat previous {};
    const bool replacing = ::stat(target.c_str(), &previous) == 0;
    if (replacing && S_ISDIR(previous.st_mode)) throw Error(path.string() + ": is a folder");
    if (replacing && !S_ISREG(previous.st_mode)) throw Error(path.string() + ": is not a regular file");

    TemporaryFile temporary(target);
    if (!temporary.opened()) throw Error(path.string() + ": " + reason("cannot create a file in its folder", errno));
    try {
        FileSink sink(temporary.fd());
        produce(sink);
        sink.flush();
    } catch (const Error& error) {
        throw Error(path.string() + ": " + error.what());
    } catch (const std::bad_alloc&) {
        throw Error(path.string() + ": not enough memory to write this picture");
    }
    if (replacing) carryOver(temporary.fd(), previous);
    // The data must be on the disk before the rename makes it the file:
    // otherwise a crash soon after could leave an empty file where the good
    // one was. A new file replaces nothing, so it needs no such wait.
    if ((replacing && ::fsync(temporary.fd()) != 0) || temporary.close() != 0)
        throw Error(path.string() + ": " + reason("cannot write the file", errno));

    std::filesystem::path backupName;
    bool movedToBackup = false;
    if (replacing && backup) {
        backupName = backup(target);
        if (backupName != target) movedToBackup = renameWithoutReplacing(target, backupName);
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        const int error = errno;
        if (movedToBackup) renameWithoutReplacing(backupName, target);
        throw Error(path.string() + ": " + reason("cannot replace the file", error));
    }
    temporary.keep();
}

}  // namespace qm::codecs
