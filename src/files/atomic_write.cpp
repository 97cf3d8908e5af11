#include "files/atomic_write.h"

#include "picture/error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace boardmime {

namespace {

[[noreturn]] void fail(const char* action, const std::filesystem::path& path, int error)
{
    throw UserError(std::string("Cannot ") + action + " \"" + display_name(path) + "\": " + std::strerror(error));
}

// Owns a temporary file until it has been moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        // Hidden, beside the target, so the final move stays within one file system.
        std::string name = ".";
        name += target.filename().string();
        name += ".XXXXXX";
        std::string pattern = (folder / name).string();
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0)
            fail("write", target, errno);
        path_ = pattern;
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Returns 0, or the errno of the first failure.
    int write_all_and_close(std::span<const std::uint8_t> bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += std::size_t(n);
        }
        // mkstemp makes the file private; a picture is shared like any other file the user writes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
        // Delayed allocation can report a full disk only now, and the new file must be on disk
        // before its name replaces the old one, or a crash could leave an empty file.
        if (::fsync(fd_) != 0)
            return errno;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

    const std::string& path() const { return path_; }
    void release() { path_.clear(); }

private:
    int fd_ = -1;
    std::string path_;
};

// Moves the finished file to `path` only if nothing holds that name. Returns 0, EEXIST, or another errno.
int move_if_free(const std::string& from, const std::filesystem::path& path)
{
    if (::link(from.c_str(), path.c_str()) == 0)
        return 0;
    const int link_error = errno;
    if (link_error != EPERM && link_error != EOPNOTSUPP && link_error != ENOSYS)
        return link_error;
    // File systems without hard links still offer an exclusive rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

} // namespace

std::string display_name(const std::filesystem::path& path)
{
    // Files in the current directory are named as the user knows them, without "./".
    return path.parent_path() == "." ? path.filename().string() : path.string();
}

bool write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Placement placement)
{
    TemporaryFile temporary(path);
    if (const int error = temporary.write_all_and_close(bytes))
        fail("write", path, error);

    if (placement == Placement::replace) {
        if (::rename(temporary.path().c_str(), path.c_str()) != 0)
            fail("write", path, errno);
        temporary.release();
        return true;
    }
    const int error = move_if_free(temporary.path(), path);
    if (error == EEXIST)
        return false;
    if (error != 0)
        fail("write", path, error);
    return true; // the temporary name is unlinked by its destructor, or already gone after a rename
}

std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path, std::uint64_t max_size)
{
    // O_NONBLOCK keeps a fifo of that name from hanging the program; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("open", path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        fail("open", path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw UserError("Cannot open \"" + display_name(path) + "\": it is not a regular file");
    }
    // Refused before allocating: an oversized file would otherwise fail as a nameless out-of-memory error.
    if (std::uint64_t(info.st_size) > max_size) {
        ::close(fd);
        throw UserError("Cannot read \"" + display_name(path) + "\": the file is too large");
    }
    std::vector<std::uint8_t> bytes(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            fail("read", path, error);
        }
        if (n == 0)
            break; // the file shrank while we read it: decode what is there
        done += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

} // namespace boardmime
