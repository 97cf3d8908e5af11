#pragma once

#include "board/board.h"

namespace boardmime {

// Reads the 8 x 8 board from the picture's sample points (exactly black or exactly white),
// keeps it as the board's last count and rewrites both counts under the board in panel-colour
// boxes, each count clipped to its box, so that no resolution leaves pixels outside them. Leaves
// the pen in the panel colour and the brush clear.
void recount(Board& board);

} // namespace boardmime
