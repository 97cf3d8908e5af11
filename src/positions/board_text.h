#pragma once

#include "board/board_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace boardmime {

// The board as text, written and read here: 'X' a black disc, 'O' a white one, '-' an empty cell.
constexpr char cell_letter(CellCode code)
{
    return code == CellCode::black ? 'X' : code == CellCode::white ? 'O' : '-';
}

// 'X' for Black, 'O' for White.
constexpr char side_letter(Turn side) { return cell_letter(side == Turn::black ? CellCode::black : CellCode::white); }

// The words after the side's letter on the board text's last line: "X to move".
inline constexpr std::string_view side_to_move_words = "to move";

// The cell a letter stands for in any of the published formats: the letters above, engines' 'x'
// and 'o', GGF's '*', other tools' B and W, and '.' for empty; nothing for any other character.
std::optional<CellCode> cell_code(char c);

// The side a disc letter stands for; nothing for an empty cell or another character.
std::optional<Turn> side_code(char c);

// The cells row by row from the top-left: the manifest's and the position line's spelling.
std::string board_cells(const CellGrid& cells);

// The window's board text (Ctrl+Shift+C): eight lines of eight cells, top row first, then
// "X to move" or "O to move"; every line ends in '\n'. The notation reader reads it back.
std::string board_text(const BoardState& board_state, Turn turn);

} // namespace boardmime
