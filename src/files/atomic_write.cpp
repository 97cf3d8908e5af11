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
        // Hidden, beside the target, so the final move stays within one file system. Created with
        // the usual 0666 less the umask, as any file the user writes, and never over another file.
        static unsigned serial = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = ".";
            name += target.filename().string();
            name += '.';
            name += std::to_string(::getpid());
            name += '-';
            name += std::to_string(++serial);
            const std::string candidate = (folder / name).string();
            fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                path_ = candidate;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        fail("write", target, errno);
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
    int write_all_and_close(std::span<const std::uint8_t> bytes, Placement placement)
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
        // A replacement must be on disk before its name moves, or a crash could leave an empty file
        // where a good one was. A new name puts nothing that existed at risk, so it skips the wait.
        if (placement == Placement::replace && ::fsync(fd_) != 0)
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

// Moves the finished file to `path` only if nothing holds that name. Returns 0, EEXIST, or another
// errno; `renamed` tells whether the temporary name is gone or still to be removed.
int move_if_free(const std::string& from, const std::filesystem::path& path, bool& renamed)
{
    renamed = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
    if (renamed)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // File systems without an exclusive rename still refuse to link over an existing name.
    return ::link(from.c_str(), path.c_str()) == 0 ? 0 : errno;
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
    if (const int error = temporary.write_all_and_close(bytes, placement))
        fail("write", path, error);

    if (placement == Placement::replace) {
        if (::rename(temporary.path().c_str(), path.c_str()) != 0)
            fail("write", path, errno);
        temporary.release();
        return true;
    }
    bool renamed = false;
    const int error = move_if_free(temporary.path(), path, renamed);
    if (renamed)
        temporary.release();
    if (error == EEXIST)
        return false;
    if (error != 0)
        fail("write", path, error);
    return true; // a linked temporary name is removed by its destructor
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
