#pragma once

#include "board/program_state.h"

namespace boardmime {

// Reads the 8 x 8 board from the picture's sample points (exactly black or exactly white),
// stores it in `board_state` and rewrites both counts under the board in `panel` boxes.
// Leaves the pen in the panel colour and the brush clear.
void recount(Picture& picture, Colour panel, BoardState& board_state);

} // namespace boardmime
