#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace boardmime {

enum class Placement {
    replace,      // the new file takes the name whether or not a file holds it
    only_if_free, // the name must still be free when the finished file is moved in
};

// Writes `bytes` in full to a temporary file beside `path`, then moves it into place, so that
// no reader ever sees a partial file and a failed write leaves what was there untouched.
// Returns false only for Placement::only_if_free when the name was taken meanwhile.
// Throws UserError naming the file and the reason; the temporary file is removed on every failure.
bool write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Placement placement);

// A file's name as messages show it: without "./" for files in the current directory.
std::string display_name(const std::filesystem::path& path);

// Reads a whole regular file of at most `max_size` bytes. Throws UserError naming the file and the reason.
std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path,
                                          std::uint64_t max_size = UINT64_MAX);

} // namespace boardmime
