#pragma once

#include "files/atomic_write.h"
#include "picture/picture.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace boardmime {

// The numbered series of snapshots QX001.bmp, QX002.bmp … in one folder: the number of the
// snapshot last found or written there, or last tried (where the next save and step go on from),
// and the length of the unbroken run from QX001.bmp as last searched or lengthened by a write,
// which tells of the series without looking at the folder again.
struct Series {
    std::filesystem::path folder = ".";
    std::int32_t number = 0;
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

// Writes the picture under the first free number above the series' number, never over a file,
// and leaves the number at the one written; a write that continues the unbroken run lengthens
// it. A failed write throws and leaves the number at the
// one that failed, as does a name held by anything but a regular file (a folder, a fifo, a link
// to nothing), which is left alone.
void save_next_snapshot(Series& series, const Picture& picture, Durability durability = Durability::flush_now);

// The same for a snapshot already encoded as a BMP file: `file` is written under the first free
// number, with the same search, placement and failures.
void write_next_snapshot(Series& series, std::span<const std::uint8_t> file,
                         Durability durability = Durability::flush_now);

} // namespace boardmime
