/*
 * Maps the cell letters of the supported formats to cells and writes the board as text.
 * board_cells walks cells[column][row] row by row from the top, giving 64 letters; board_text cuts
 * them into eight lines and adds the side-to-move line.
 */
#include "positions/board_text.h"

namespace boardmime {

std::optional<CellCode> cell_code(char c)
{
    switch (c) {
    // Each case names a distinct character, so the canonical 'X', 'O' and '-' sit beside the other
    // tools' spellings.
    case cell_letter(CellCode::black):
    case 'x':
    case 'B':
    case 'b':
    case '*':
        return CellCode::black;
    case cell_letter(CellCode::white):
    case 'o':
    case 'W':
    case 'w':
        return CellCode::white;
    case cell_letter(CellCode::empty):
    case '.':
        return CellCode::empty;
    default:
        return std::nullopt;
    }
}

std::optional<Turn> side_code(char c)
{
    const auto code = cell_code(c);
    if (!code || *code == CellCode::empty)
        return std::nullopt;
    return *code == CellCode::black ? Turn::black : Turn::white;
}

std::string board_cells(const CellGrid& cells)
{
    std::string text;
    text.reserve(64);
    for (std::size_t row = 0; row < 8; ++row)
        for (std::size_t column = 0; column < 8; ++column)
            text += cell_letter(cells[column][row]);
    return text;
}

std::string board_text(const BoardState& board_state, Turn turn)
{
    const std::string cells = board_cells(board_state.cells);
    std::string text;
    for (std::size_t row = 0; row < 8; ++row)
        text.append(cells, row * 8, 8) += '\n';
    text += side_letter(turn);
    text += ' ';
    text += side_to_move_words;
    text += '\n';
    return text;
}

} // namespace boardmime
