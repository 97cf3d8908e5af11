#pragma once

#include "board/board.h"

namespace boardmime {

// The indicators of one side to move, on a picture. Black: framed disc box with the black disc
// beside Black's panel, "Opponent's Turn" on Black's panel, White's label area blanked, the greyed
// resign button. White, mirrored: "Your Turn" and the usable resign button.
void draw_turn_indicators(Picture& picture, Colour panel, Turn turn);

// Every way of choosing the side to move ends here. Nothing happens when the turn already
// has that value; otherwise the indicators are redrawn once. Returns whether it changed.
bool set_turn(Board& board, Turn turn);

// The side to move that a picture shows: Black when the left disc box holds an exactly
// black pixel at the probe point, White otherwise.
Turn probe_turn(const Picture& picture);

} // namespace boardmime
