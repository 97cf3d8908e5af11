#pragma once

#include "board/board_state.h"

#include <string>

namespace boardmime {

// The board as text: eight lines of eight cells, top row first, 'X' for a black disc, 'O' for a
// white one and '-' for an empty cell, then "X to move" or "O to move"; every line ends in '\n'.
std::string board_text(const BoardState& board_state, Turn turn);

} // namespace boardmime
