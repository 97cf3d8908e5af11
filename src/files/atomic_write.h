#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace boardmime {

enum class Placement {
    replace,      // the new file takes the name whether or not a file holds it
    only_if_free, // the name must still be free when the finished file is moved in
};

enum class Durability {
    flush_now, // the file reaches the disk before it takes its name, and the name right after
    later,     // nothing is flushed; the caller flushes a whole batch with flush_to_disk
};

// Writes `bytes` in full to a temporary file beside `path`, then moves it into place, so that
// no reader ever sees a partial file and a failed write leaves what was there untouched.
// Returns false only for Placement::only_if_free when the name was taken meanwhile.
// Placement::replace refuses a file the user may not write, keeps the mode of the file it
// replaces, and writes through a symbolic link to its target, beside that target, unless another
// user placed the link in a shared sticky folder such as /tmp (the kernel's rule for links there).
// Throws UserError naming the file and the reason; the temporary file is removed on every failure.
bool write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Placement placement, Durability durability = Durability::flush_now);

// The same, with the bytes made in parts: `produce` hands each part in order to the sink it is
// given, so a large file need never be held whole. An exception from `produce` ends the write
// and removes the temporary file.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;
bool write_file_atomically(const std::filesystem::path& path, const std::function<void(const ByteSink&)>& produce,
                           Placement placement, Durability durability = Durability::flush_now);

// Flushes each file, then the folder that names them, to disk: what Durability::later left to do.
// Throws UserError naming the file or folder that failed.
void flush_to_disk(std::span<const std::filesystem::path> files, const std::filesystem::path& folder);

// Removes a file this program has just written, when what belongs with it could not be written.
// Throws UserError naming the file and the reason.
void remove_written_file(const std::filesystem::path& path);

// A file's name as messages show it: without "./" for files in the current directory, and a
// path of more than 210 bytes cut in the middle to its start and its end, joined by "…".
std::string display_name(const std::filesystem::path& path);

// Reads a whole regular file of at most `max_size` bytes. Throws UserError naming the file and the reason.
std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path,
                                          std::uint64_t max_size = UINT64_MAX);
// The same into `bytes`, whose storage is reused: a loop over many files then neither allocates
// nor clears a buffer for each.
void read_whole_file(const std::filesystem::path& path, std::uint64_t max_size, std::vector<std::uint8_t>& bytes);

} // namespace boardmime
