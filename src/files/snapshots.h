#pragma once

#include "files/atomic_write.h"
#include "picture/picture.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace boardmime {

// The numbered series of snapshots QX001.bmp, QX002.bmp … in one folder, and the length of its
// unbroken run from QX001.bmp as last searched or extended by a write: what the window tells of
// the series without looking at the folder again.
struct Series {
    std::filesystem::path folder = ".";
    std::int32_t length = 0;
};

// The decimal digits of n after width - digits zeros, of which at most six are ever added.
std::string padded_number(std::int32_t n, int width);

// "QX001.bmp" for 1, "QX1000.bmp" for 1000.
std::string snapshot_name(std::int32_t n);

// A snapshot exists when a regular file of its name is in the folder; a directory is no snapshot.
bool snapshot_exists(const std::filesystem::path& folder, std::int32_t n);

// The last number of the unbroken run of snapshots from 1, or 0 when there is no "QX001.bmp".
std::int32_t find_last_snapshot(const std::filesystem::path& folder);

// Searches the folder for the length of the series' unbroken run and keeps it; returns it.
std::int32_t search_series(Series& series);

// Writes the picture under the first free number above `after`, never over a file, and returns
// the number written; a write that continues the unbroken run lengthens it. A failed write
// throws, as does a name held by anything but a regular file (a folder, a fifo, a link to
// nothing), which is left alone.
std::int32_t save_next_snapshot(Series& series, std::int32_t after, const Picture& picture,
                                Durability durability = Durability::flush_now);

// The same for a snapshot already encoded as a BMP file: `file` is written under the first free
// number above `after`, with the same search, placement and failures.
std::int32_t write_next_snapshot(Series& series, std::int32_t after, std::span<const std::uint8_t> file,
                                 Durability durability = Durability::flush_now);

} // namespace boardmime
