/*
 * Small helpers for Position: square names, the cell text, the count of one cell code, and a
 * Position made from a BoardState's cells and a given side.
 */
#include "positions/position.h"

namespace boardmime {

std::string square_name(Square square) { return {char('a' + square.column), char('1' + square.row)}; }

std::string board_cells(const Position& position) { return board_cells(position.cells); }

int count(const Position& position, CellCode code)
{
    int n = 0;
    for (const auto& column : position.cells)
        for (const CellCode cell : column)
            n += cell == code;
    return n;
}

Position position_of(const BoardState& board_state, Turn to_move) { return Position{board_state.cells, to_move}; }

} // namespace boardmime
