#include "files/atomic_write.h"

#include "files/temporaries.h"
#include "picture/error.h"

#include <atomic>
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

std::filesystem::path folder_of(const std::filesystem::path& path)
{
    return path.has_parent_path() ? path.parent_path() : ".";
}

// Owns a temporary file until it has been moved into place.
class TemporaryFile {
public:
    // `shown` is the name failures report: the one the user gave, which may be a link to `target`.
    TemporaryFile(const std::filesystem::path& target, const std::filesystem::path& shown)
    {
        const std::filesystem::path folder = folder_of(target);
        // Hidden, beside the target, so the final move stays within one file system, and named
        // with our process id, so that the temporaries of a killed run can be told. Created with
        // the usual 0666 less the umask, as any file the user writes, and never over another file.
        // Atomic: files may be written from several threads.
        static std::atomic<unsigned> serial = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate =
                (folder / temporary_name(target.filename().string(), ::getpid(), ++serial)).string();
            fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                path_ = candidate;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        fail("write", shown, errno);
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

    // Gives the file the mode of the one it will replace. Returns 0 or an errno.
    int set_mode(mode_t mode) { return ::fchmod(fd_, mode) == 0 ? 0 : errno; }

    // Returns 0, or the errno of the first failure.
    int write_all(std::span<const std::uint8_t> bytes)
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
        return 0;
    }
    int close(bool flush)
    {
        // On disk before it takes its name, or a crash could leave an empty file under that name.
        if (flush && ::fsync(fd_) != 0 && errno != EINVAL)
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

bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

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
    if (::link(from.c_str(), path.c_str()) == 0)
        return 0;
    if (!unsupported(errno))
        return errno;
    // Nor hard links (many network and FUSE mounts): an exclusive create reserves the name, and
    // the finished file replaces only that reservation. The reservation has no permissions, so a
    // kill before the move leaves a mark that remove_stale_temporaries knows: it then moves the
    // finished temporary, named with the dead process, onto it.
    const int reservation = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0);
    if (reservation < 0)
        return errno;
    ::close(reservation);
    renamed = ::rename(from.c_str(), path.c_str()) == 0;
    if (renamed)
        return 0;
    const int error = errno;
    ::unlink(path.c_str());
    return error;
}

// Anyone may place a link in a sticky folder that everyone may write (/tmp), to send a write of
// ours anywhere. The kernel follows such a link only for its owner or the folder's owner
// (fs.protected_symlinks), but our rename onto the link's target is no following of it, so the
// same rule is applied here.
void refuse_planted_link(const std::filesystem::path& link, const struct stat& link_info,
                         const std::filesystem::path& shown)
{
    struct stat folder {};
    if (::stat(folder_of(link).c_str(), &folder) != 0)
        return; // the write itself will fail and say why
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (!shared || link_info.st_uid == folder.st_uid || link_info.st_uid == ::geteuid())
        return;
    throw UserError(
        "Cannot write \"" + display_name(shown) + "\": \"" + display_name(link) +
        "\" is a symbolic link that another user (uid " + std::to_string(link_info.st_uid) +
        ") placed in a folder everyone may write to, so it is not followed; remove it or choose another folder");
}

// Where writing to `path` lands: the file at the end of any chain of symbolic links.
std::filesystem::path follow_links(const std::filesystem::path& path)
{
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return at;
        refuse_planted_link(at, info, path);
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error)
            fail("write", path, error.value());
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    fail("write", path, ELOOP);
}

// Makes a name just moved into the folder survive a crash. Returns 0 or an errno.
int flush_folder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // EINVAL: the file system has nothing to flush for a folder.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

std::string display_name(const std::filesystem::path& path)
{
    // Files in the current directory are named as the user knows them, without "./".
    std::string name = path.parent_path() == "." ? path.filename().string() : path.string();
    // A path of thousands of characters would make a message no one can read: its start and its
    // end, which names the file, are kept.
    constexpr std::size_t head = 60, tail = 120;
    if (name.size() <= head + tail + 30)
        return name;
    std::size_t cut_from = head, cut_to = name.size() - tail;
    while (cut_from > 0 && (static_cast<unsigned char>(name[cut_from]) & 0xC0) == 0x80)
        --cut_from; // not inside a character
    while (cut_to < name.size() && (static_cast<unsigned char>(name[cut_to]) & 0xC0) == 0x80)
        ++cut_to;
    return name.substr(0, cut_from) + "…" + name.substr(cut_to);
}

namespace {

// Writes each part to the temporary file, failing with the name the user gave.
ByteSink sink(TemporaryFile& temporary, const std::filesystem::path& shown)
{
    return [&temporary, &shown](std::span<const std::uint8_t> part) {
        if (const int error = temporary.write_all(part))
            fail("write", shown, error);
    };
}

} // namespace

bool write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Placement placement, Durability durability)
{
    return write_file_atomically(path, [bytes](const ByteSink& sink) { sink(bytes); }, placement, durability);
}

bool write_file_atomically(const std::filesystem::path& path, const std::function<void(const ByteSink&)>& produce,
                           Placement placement, Durability durability)
{
    const bool flush = durability == Durability::flush_now;
    if (placement == Placement::replace) {
        const std::filesystem::path target = follow_links(path);
        struct stat existing {};
        const bool exists = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
        // A file without write permission was protected on purpose; root passes the access
        // check, so a file with no write bit at all is refused too.
        if (exists && (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 || (existing.st_mode & 0222) == 0))
            throw UserError("Cannot write \"" + display_name(path) + "\": the file is read-only");
        TemporaryFile temporary(target, path);
        if (exists) {
            if (const int error = temporary.set_mode(existing.st_mode & 07777))
                fail("write", path, error);
        }
        produce(sink(temporary, path));
        if (const int error = temporary.close(flush))
            fail("write", path, error);
        if (::rename(temporary.path().c_str(), target.c_str()) != 0)
            fail("write", path, errno);
        temporary.release();
        if (flush) {
            if (const int error = flush_folder(folder_of(target)))
                fail("write", path, error);
        }
        return true;
    }
    TemporaryFile temporary(path, path);
    produce(sink(temporary, path));
    if (const int error = temporary.close(flush))
        fail("write", path, error);
    bool renamed = false;
    const int error = move_if_free(temporary.path(), path, renamed);
    if (renamed)
        temporary.release();
    if (error == EEXIST)
        return false;
    if (error != 0)
        fail("write", path, error);
    if (flush) {
        if (const int failed = flush_folder(folder_of(path)))
            fail("write", path, failed);
    }
    return true; // a linked temporary name is removed by its destructor
}

void flush_to_disk(std::span<const std::filesystem::path> files, const std::filesystem::path& folder)
{
    // Writing every file back first lets the file system allocate and commit them together;
    // flushed one by one from the start, each file cost a commit of its own (1.2-1.8 s for a
    // thousand small files against 0.15-0.5 s). A file this fails on is named by its fsync below.
    for (const std::filesystem::path& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            ::close(fd);
        }
    }
    for (const std::filesystem::path& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            fail("flush", file, errno);
        const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
        ::close(fd);
        if (error)
            fail("flush", file, error);
    }
    if (const int error = flush_folder(folder))
        fail("flush", folder, error);
}

void remove_written_file(const std::filesystem::path& path)
{
    if (::unlink(path.c_str()) != 0)
        fail("remove", path, errno);
}

std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path, std::uint64_t max_size)
{
    std::vector<std::uint8_t> bytes;
    read_whole_file(path, max_size, bytes);
    return bytes;
}

void read_whole_file(const std::filesystem::path& path, std::uint64_t max_size, std::vector<std::uint8_t>& bytes)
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
    bytes.resize(std::size_t(info.st_size)); // clears only what is new: read overwrites it all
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
}

} // namespace boardmime
