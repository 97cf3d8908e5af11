#pragma once

#include "board/board_state.h"
#include "picture/colour.h"
#include "picture/picture.h"

#include <cstdint>

namespace boardmime {

// Text sizes in points become pixels at this resolution; the window takes its screen's.
inline constexpr int default_text_dpi = 96;

// The snapshot of the folder's series that the picture is, as it was loaded or saved (0 for none,
// as for the built-in screenshot), and whether the picture was edited since. Undo and redo bring
// it back with the picture, so that the status, the series walk and Save go on from what is shown.
struct ShownSnapshot {
    std::int32_t number = 0;
    bool edited = false;
    bool operator==(const ShownSnapshot&) const = default;
};

// What the game window's picture shows and what the board commands keep about it: the picture,
// the colour that blanks areas, what the last recount read, and the side to move.
struct Board {
    Picture picture;
    Colour panel_colour = colours::black;
    BoardState last_count;
    Turn turn = Turn::black;
    // The logical resolution the counts and the banner are drawn at.
    int text_dpi = default_text_dpi;
    ShownSnapshot shown;
};

// Marks the picture edited when a command changed it: it then no longer is the snapshot it was
// loaded or saved as.
void note_edit(Board& board);

// The built-in screenshot with Black to move, before start-up has read the panel colour.
Board initial_board(int text_dpi);

// The panel colour that the built-in pictures carry: pixel (1, 1) of the "Your Turn" label.
Colour builtin_panel_colour();

} // namespace boardmime
