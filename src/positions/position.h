#pragma once

#include "board/board_state.h"
#include "positions/board_text.h"

#include <string>

namespace boardmime {

// A board and the side to move, as text gives them.
struct Position {
    CellGrid cells{};
    Turn to_move = Turn::black;
    friend bool operator==(const Position&, const Position&) = default;
};

// A square of the board: column 0 is 'a', row 0 is '1', the top row.
struct Square {
    int column = 0;
    int row = 0;
    friend constexpr bool operator==(Square, Square) = default;
};

// "a1" for the top-left square, "h8" for the bottom-right.
std::string square_name(Square square);

constexpr Turn opponent(Turn side) { return side == Turn::black ? Turn::white : Turn::black; }
constexpr CellCode disc_of(Turn side) { return side == Turn::black ? CellCode::black : CellCode::white; }

// The cells row by row from the top-left, as board_cells spells them.
std::string board_cells(const Position& position);

// The number of cells holding `code`.
int count(const Position& position, CellCode code);

// The position the window shows for a recounted board.
Position position_of(const BoardState& board_state, Turn to_move);

} // namespace boardmime
