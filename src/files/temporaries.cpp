/*
 * Names, recognises and tidies the hidden temporaries that writes start in. temporary_name builds
 * a name of the form ".name.pid-serial", and parse_temporary_name reads the file name and the
 * process back out of it. remove_stale_temporaries uses both, with is_reservation, on leftovers of
 * processes that are gone: each is removed, or renamed onto the empty reservation it was written
 * for.
 */
#include "files/temporaries.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace boardmime {

std::string temporary_name(std::string_view file_name, pid_t pid, unsigned serial)
{
    std::string name = ".";
    name += file_name;
    name += '.';
    name += std::to_string(pid);
    name += '-';
    name += std::to_string(serial);
    return name;
}

namespace {

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Signal 0 only tests for the process. ESRCH means none exists, while a refusal such as EPERM
// counts as alive, so another user's running process is never taken for gone.
bool process_is_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

// Example: ".QX001.bmp.1234-5" has its last dot before "1234-5", so the file name keeps its own
// dot as "QX001.bmp" and pid 1234 is read. The serial must be digits but is not kept, and a pid
// that overflows or is 0 gives nothing.
std::optional<TemporaryOf> parse_temporary_name(std::string_view name)
{
    if (name.size() < 5 || name.front() != '.')
        return std::nullopt;
    const std::size_t dot = name.rfind('.');
    if (dot <= 1)
        return std::nullopt;
    const std::string_view numbers = name.substr(dot + 1);
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || !all_digits(numbers.substr(0, dash)) || !all_digits(numbers.substr(dash + 1)))
        return std::nullopt;
    TemporaryOf of;
    const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + dash, of.pid);
    if (error != std::errc() || of.pid <= 0)
        return std::nullopt;
    of.file_name = std::string(name.substr(1, dot - 1));
    return of;
}

bool is_reservation(const std::filesystem::path& path)
{
    struct stat info {};
    // lstat does not follow a link, so only an empty regular file counts, and only when all its
    // permission bits are zero, set-id and sticky bits included.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 &&
           (info.st_mode & 07777) == 0;
}

std::size_t remove_stale_temporaries(const std::filesystem::path& folder)
{
    std::size_t tidied = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return 0; // an unreadable folder fails with a better message where it is used
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const auto of = parse_temporary_name(name);
        // This process's own temporaries may still be in use, so they are skipped.
        if (!of || of->pid == ::getpid())
            continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            !process_is_gone(of->pid))
            continue;
        const std::filesystem::path target = folder / of->file_name;
        const bool done = is_reservation(target) ? ::rename(entry.path().c_str(), target.c_str()) == 0
                                                 : ::unlink(entry.path().c_str()) == 0;
        tidied += done;
    }
    return tidied;
}

} // namespace boardmime
