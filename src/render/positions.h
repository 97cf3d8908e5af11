#pragma once

#include "positions/position.h"

#include <string>
#include <string_view>
#include <variant>

namespace boardmime {

// Blank lines (spaces, tabs and a carriage return count as blank) and lines starting with '#'.
bool is_skipped_line(std::string_view line);

// One position line: 64 cells row by row from the top-left ('X' black, 'O' white, '-' or '.'
// empty), one or more spaces or tabs, then 'X' or 'O' for the side to move. Trailing spaces, tabs and a
// carriage return are ignored. Anything else gives the reason the line is not a position.
std::variant<Position, std::string> parse_position(std::string_view line);

} // namespace boardmime
