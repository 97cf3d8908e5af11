#pragma once

#include "board/board_state.h"

#include <array>

namespace boardmime {

// A board to render and the side to move, as text gives them.
struct Position {
    // Indexed [column][row] like BoardState, column 0 at the left, row 0 at the top.
    std::array<std::array<CellCode, 8>, 8> cells{};
    Turn to_move = Turn::black;
    friend bool operator==(const Position&, const Position&) = default;
};

} // namespace boardmime
