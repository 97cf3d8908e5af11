#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace boardmime {

// The hidden temporary a write starts in, beside the file it is for: ".QX001.bmp.1234-5", the
// writing process's id and a serial number of that process after the file's name.
std::string temporary_name(std::string_view file_name, pid_t pid, unsigned serial);

// What a name made by temporary_name tells: the file it was for and the process that wrote it.
// Nothing for any other name.
struct TemporaryOf {
    std::string file_name;
    pid_t pid = 0;
};
std::optional<TemporaryOf> parse_temporary_name(std::string_view name);

// Where no exclusive move exists, the name is first reserved by an empty file of no permissions,
// which the finished temporary then replaces: this tells such a reservation.
bool is_reservation(const std::filesystem::path& path);

// Tidies what killed writes left in `folder`: each of our temporaries (a regular file of
// temporary_name's form, of this user) whose process no longer runs is removed, or, when a kill
// came between a reservation and the move, moved onto its reservation, since it is complete and
// flushed by then. Nothing else is touched, and a file that cannot be removed is left. Returns how
// many temporaries were tidied. The process test holds on this machine only: a folder shared
// over the network with a writer on another machine is not to be tidied from here.
std::size_t remove_stale_temporaries(const std::filesystem::path& folder);

} // namespace boardmime
