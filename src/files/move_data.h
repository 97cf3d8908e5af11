#pragma once

#include "board/program_state.h"

namespace boardmime {

// The 304 x 304 picture of a board state: disc pictures on a red field, a black cross at the middle.
Picture render_move_data(const BoardState& board_state);

// "Move Data": writes the picture of the last recount's board state as "MoveData.bmp",
// 32 bits per pixel, replacing any file of that name.
void write_move_data(const ProgramState& state);

} // namespace boardmime
