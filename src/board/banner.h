#pragma once

#include "board/board.h"

#include <string>

namespace boardmime {

// "White Wins!", "Black Wins!" or "Draw..." from the counts of a recount.
std::string result_text(const BoardState& count);

// "Which Wins?": stamps the result panel over the middle of the board with the winner of the
// last count. Does not recount.
void show_result(Board& board);

} // namespace boardmime
