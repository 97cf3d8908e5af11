#pragma once

#include "commands/program.h"

#include <array>
#include <filesystem>

namespace boardmime {

// "Save": writes the board picture as the next free snapshot above the series' number, never
// over a file; the picture then shows that snapshot. Returns the path written.
std::filesystem::path save_snapshot(Program& program);

// The first part of "Clear 1st 4": paints out the centre discs and writes "QX000W.bmp" with White
// to move and "QX000B.bmp" with Black to move. Returns the paths written; start-up runs next.
std::array<std::filesystem::path, 2> write_templates(Program& program);

// "Move Data": writes the picture of the last count as "MoveData.bmp", 32 bits per pixel,
// replacing any file of that name. Returns the path written.
std::filesystem::path write_move_data(const Program& program);

} // namespace boardmime
