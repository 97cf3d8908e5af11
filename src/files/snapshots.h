#pragma once

#include "board/program_state.h"
#include "files/atomic_write.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace boardmime {

// The decimal digits of n after width - digits zeros, of which at most six are ever added.
std::string padded_number(std::int32_t n, int width);

// "QX001.bmp" for 1, "QX1000.bmp" for 1000.
std::string snapshot_name(std::int32_t n);

// A snapshot exists when a regular file of its name is in the folder; a directory is no snapshot.
bool snapshot_exists(const std::filesystem::path& folder, std::int32_t n);

// The last number of the unbroken run of snapshots from 1, or 0 when there is no "QX001.bmp".
std::int32_t find_last_snapshot(const std::filesystem::path& folder);

// Finds the last snapshot and, when there is one, loads it as the board picture, recounts and
// sets the turn from it. A snapshot that cannot be loaded throws with the number kept.
void reload_last_snapshot(ProgramState& state);

// Writes the board picture under the first free number above the current one, never over a file.
// A failed write throws and leaves the number at the one that failed, as does a name held by
// anything but a regular file (a folder, a fifo, a link to nothing), which is left alone.
void save_snapshot(ProgramState& state, Durability durability = Durability::flush_now);

} // namespace boardmime
