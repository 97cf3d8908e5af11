#include "positions/position.h"

namespace boardmime {

std::string square_name(Square square) { return {char('a' + square.column), char('1' + square.row)}; }

char side_letter(Turn side) { return side == Turn::black ? 'X' : 'O'; }

std::string board_cells(const std::array<std::array<CellCode, 8>, 8>& cells)
{
    std::string text;
    text.reserve(64);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            text += cells[column][row] == CellCode::black ? 'X' : cells[column][row] == CellCode::white ? 'O' : '-';
    return text;
}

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
