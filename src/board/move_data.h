#pragma once

#include "board/board_state.h"
#include "picture/picture.h"

namespace boardmime {

// The 304 x 304 picture of a board state: disc pictures on a red field, a black cross at the middle.
Picture render_move_data(const BoardState& count);

} // namespace boardmime
