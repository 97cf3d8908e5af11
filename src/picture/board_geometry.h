#pragma once

#include "geometry.h"

namespace boardmime::board_geometry {

inline constexpr Point origin{122, 70};
inline constexpr int pitch = 38;
inline constexpr int cells = 8;

constexpr Point cell_top_left(int column, int row) { return {origin.x + pitch * column, origin.y + pitch * row}; }
// Where the recount reads a cell: its top-left plus (19, 19).
constexpr Point sample_point(int column, int row)
{
    return {cell_top_left(column, row).x + 19, cell_top_left(column, row).y + 19};
}

} // namespace boardmime::board_geometry
