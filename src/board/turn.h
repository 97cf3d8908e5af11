#pragma once

#include "board/program_state.h"

namespace boardmime {

// The indicators of Black to move: framed disc box with the black disc beside Black's panel,
// "Opponent's Turn" on Black's panel, White's label area blanked, the greyed resign button.
void draw_black_turn_indicators(Picture& picture, Colour panel);
// The indicators of White to move, mirrored: "Your Turn" and the usable resign button.
void draw_white_turn_indicators(Picture& picture, Colour panel);

// Redraws the indicators of the current turn.
void on_turn_changed(ProgramState& state);

// Every way of choosing the side to move ends here. Nothing happens when the turn already
// has that value; otherwise the indicators are redrawn once. Returns whether it changed.
bool set_turn(ProgramState& state, Turn turn);

// The side to move that a picture shows: Black when the left disc box holds an exactly
// black pixel at (85, 219), White otherwise.
Turn probe_turn(const Picture& picture);

} // namespace boardmime
