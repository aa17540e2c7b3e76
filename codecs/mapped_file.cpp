/*
 * Maps a picture file read-only into memory after making sure it is a regular, readable, non-empty
 * file of at most 4 GiB, turning each failure into a sentence for the user. whyNotReadable judges
 * a path without opening it; the MappedFile constructor runs it, then repeats the type check and
 * adds the size check on the opened descriptor before mapping. The destructor unmaps.
 */
#include "codecs/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/error.h"

namespace qm::codecs {

namespace {

// Far beyond any picture within the pixel limit, even uncompressed.
constexpr std::uint64_t kMaxFileSize = std::uint64_t(4) << 30;

std::string openFailure(int error) {
    // Common errno values get their own wording; any other falls back to strerror's text.
    switch (error) {
        case ENOENT: return "the file does not exist";
        case EACCES:
        case EPERM: return "permission to read the file is denied";
        case ELOOP: return "the file's symbolic links form a loop";
        case ENOTDIR: return "part of the file's path is not a folder";
        case ENAMETOOLONG: return "the file's name is too long";
        default: return std::string("cannot open the file: ") + std::strerror(error);
    }
}

std::string typeFailure(mode_t mode) {
    // An empty string means a regular file, the only type accepted.
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder, not a picture";
    if (S_ISFIFO(mode)) return "is not a regular file but a named pipe";
    if (S_ISSOCK(mode)) return "is not a regular file but a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is not a regular file but a device";
    return "is not a regular file";
}

std::string sizeFailure(std::uint64_t size) {
    if (size == 0) return "the file is empty";
    if (size > kMaxFileSize) return "the file is too large to be a picture this program opens";
    return {};
}

}  // namespace

std::string whyNotReadable(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows symbolic links, so a link is judged by what it points to; its failures share
    // the wording of opening.
    if (::stat(path.c_str(), &info) != 0) return openFailure(errno);
    if (std::string why = typeFailure(info.st_mode); !why.empty()) return why;
    // access checks read permission without opening, so nothing can block here.
    if (::access(path.c_str(), R_OK) != 0) return openFailure(errno);
    return {};
}

MappedFile::MappedFile(const std::filesystem::path& path) {
    // The type is checked before opening, since opening a FIFO blocks until
    // a writer comes; O_NONBLOCK covers one swapped in between, and the
    // type is checked again on what was opened.
    if (const std::string why = whyNotReadable(path); !why.empty()) throw Error(why);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw Error(openFailure(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // errno is saved before close, which could overwrite it.
        const int error = errno;
        ::close(fd);
        throw Error(std::string("cannot read the file: ") + std::strerror(error));
    }
    std::string why = typeFailure(info.st_mode);
    // Size is checked only once the type passed; zero-length files cannot be mapped, so they are
    // refused along with oversized ones.
    if (why.empty()) why = sizeFailure(std::uint64_t(info.st_size));
    if (!why.empty()) {
        ::close(fd);
        throw Error(why);
    }
    size_ = std::size_t(info.st_size);
    void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    // errno is taken right after mmap, before close can change it.
    const int error = errno;
    ::close(fd);  // the mapping keeps the file
    if (mapped == MAP_FAILED) throw Error(std::string("cannot read the file: ") + std::strerror(error));
    ::madvise(mapped, size_, MADV_SEQUENTIAL);
    data_ = static_cast<const std::uint8_t*>(mapped);
}

MappedFile::~MappedFile() {
    // data_ is set only after a successful mapping, and the mapping is released with the size it
    // was made with.
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace qm::codecs
