#pragma once

#include "files/atomic_write.h"
#include "picture/picture.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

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

// The file format of a series' pictures. Each format is numbered on its own: QX001.png may sit
// beside a QX001.bmp of another run. JPEG is written for re-encoded snapshots only.
enum class PictureFormat { bmp, png, jpeg };

// What a name of the series is for: a snapshot, or the move-data picture beside it.
enum class SeriesPart { snapshot, move_data };

// The decimal digits of n after width - digits zeros, of which at most six are ever added.
std::string padded_number(std::int32_t n, int width);

// Every name of the series: "QX001.bmp" for 1, "QX1000.bmp" for 1000, "QX001.png", and
// "QX001-move.bmp" for the move data beside QX001.bmp.
std::string series_name(std::int32_t n, PictureFormat format = PictureFormat::bmp,
                        SeriesPart part = SeriesPart::snapshot);

// Appends series_name(n, format, part) to `text`: for searches that try many names, where a
// fresh string for each costs more than the look at the file.
void append_series_name(std::string& text, std::int32_t n, PictureFormat format = PictureFormat::bmp,
                        SeriesPart part = SeriesPart::snapshot);

// The window's snapshot name, series_name(n): "QX001.bmp" for 1.
inline std::string snapshot_name(std::int32_t n) { return series_name(n); }

// A snapshot exists when a regular file of its name is in the folder; a directory is no snapshot.
bool snapshot_exists(const std::filesystem::path& folder, std::int32_t n, PictureFormat format = PictureFormat::bmp);

// The last number of the unbroken run of snapshots of that format from 1, or 0 when there is no
// "QX001.bmp" (or "QX001.png").
std::int32_t find_last_snapshot(const std::filesystem::path& folder, PictureFormat format = PictureFormat::bmp);

// Searches the folder for the length of the series' unbroken run and keeps it; returns it.
std::int32_t search_series(Series& series);

// Writes the picture under the first free number above the series' number, never over a file,
// and leaves the number at the one written; a write that continues the unbroken run lengthens
// it. A failed write throws and leaves the number at the
// one that failed, as does a name held by anything but a regular file (a folder, a fifo, a link
// to nothing), which is left alone.
void save_next_snapshot(Series& series, const Picture& picture, Durability durability = Durability::flush_now);

// The one writer of the series' next free name, for a snapshot already encoded in `format`:
// `file` is written under the first free number of that format above the series' number, with
// the search, placement and failures of save_next_snapshot. Returns the path written.
std::filesystem::path write_next_snapshot(Series& series, std::span<const std::uint8_t> file,
                                          PictureFormat format = PictureFormat::bmp,
                                          Durability durability = Durability::flush_now);

// What a write beside the current snapshot did with its name.
struct BesideWrite {
    std::filesystem::path path;
    // False when the name was taken: what holds it was left as it was.
    bool written = false;
};
using MoveDataWrite = BesideWrite;

// Writes `file` as the move data beside the series' current snapshot, "QXnnn-move.bmp" (or
// .png), only while that name is free. Throws UserError naming the file when it cannot be written.
MoveDataWrite write_move_data_beside(const Series& series, std::span<const std::uint8_t> file,
                                     PictureFormat format = PictureFormat::bmp,
                                     Durability durability = Durability::flush_now);

// Writes `file` beside the series' current snapshot as "QXnnn" followed by `suffix` (".json"),
// only while that name is free. Throws UserError naming the file when it cannot be written.
BesideWrite write_beside(const Series& series, std::span<const std::uint8_t> file, std::string_view suffix,
                         Durability durability = Durability::flush_now);

} // namespace boardmime
