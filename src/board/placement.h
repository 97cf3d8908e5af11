#pragma once

#include "board/board.h"
#include "picture/geometry.h"

#include <optional>

namespace boardmime {

struct Cell {
    int column = 0;
    int row = 0;
    friend constexpr bool operator==(Cell, Cell) = default;
};

// The board cell under a pointer position, or nothing outside 123 <= x <= 425, 71 <= y <= 373.
std::optional<Cell> cell_at(Point pointer);

// Stamps the disc of the side to move at the cell's top-left and recounts.
void place_disc(Board& board, Cell cell);

// A click on the board picture at the last pointer position: stamps the disc of the side to move
// on the cell under it and recounts. Returns whether a disc was placed.
bool click_board(Board& board, Point pointer);

} // namespace boardmime
