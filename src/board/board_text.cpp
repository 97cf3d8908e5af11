/*
 * Writes a recount's cells as text, row by row, followed by the side to move.
 */
#include "board/board_text.h"

namespace boardmime {

std::string board_text(const BoardState& board_state, Turn turn)
{
    std::string text;
    for (int row = 0; row < 8; ++row) {
        // Rows run outer and columns inner because cells are indexed [column][row], so each line
        // reads one row left to right.
        for (int column = 0; column < 8; ++column) {
            switch (board_state.cells[std::size_t(column)][std::size_t(row)]) {
            case CellCode::black: text += 'X'; break;
            case CellCode::white: text += 'O'; break;
            // Empty cells, and any other code, print as '-'.
            default: text += '-'; break;
            }
        }
        text += '\n';
    }
    text += turn == Turn::black ? "X to move\n" : "O to move\n";
    return text;
}

} // namespace boardmime
