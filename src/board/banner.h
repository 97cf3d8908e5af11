#pragma once

#include "board/program_state.h"

#include <string>

namespace boardmime {

// "White Wins!", "Black Wins!" or "Draw..." from the counts of the last recount.
std::string result_text(const BoardState& board_state);

// Stamps the result panel over the middle of the board with the winner. Does not recount.
void show_result(Picture& picture, const BoardState& board_state);

} // namespace boardmime
