#pragma once

#include "board/board_state.h"
#include "picture/colour.h"
#include "picture/picture.h"

namespace boardmime {

// Text sizes in points become pixels at this resolution; the window takes its screen's.
inline constexpr int default_text_dpi = 96;

// What the game window's picture shows and what the board commands keep about it: the picture,
// the colour that blanks areas, what the last recount read, and the side to move.
struct Board {
    Picture picture;
    Colour panel_colour = colours::black;
    BoardState last_count;
    Turn turn = Turn::black;
    // The logical resolution the counts and the banner are drawn at.
    int text_dpi = default_text_dpi;
};

// The built-in screenshot with Black to move, before start-up has read the panel colour.
Board initial_board(int text_dpi);

// The panel colour that the built-in pictures carry: pixel (1, 1) of the "Your Turn" label.
Colour builtin_panel_colour();

} // namespace boardmime
