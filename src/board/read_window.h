#pragma once

#include "board/board_state.h"
#include "board/window_looks.h"
#include "picture/picture.h"

#include <array>
#include <optional>
#include <string>

namespace boardmime {

enum class Verdict {
    exact,        // every sign read exactly and all of them agree
    inconsistent, // a picture of the window whose signs disagree or cannot all be read
    rejected,     // not a picture of the window
};

// What a picture of the window shows, read from its pixels, and whether it agrees with itself.
struct WindowReading {
    Verdict verdict = Verdict::rejected;
    // Indexed [column][row] like BoardState: 'X', 'O', '-' as the recount reads the cell, '?' for a
    // cell the banner hides, one that shows neither a disc nor an empty cell, or any cell of a
    // rejected picture.
    std::array<std::array<char, 8>, 8> cells = unknown_cells();
    // Nothing when the turn indicators disagree or show neither side.
    std::optional<Turn> side;
    // The numbers drawn in the two counters; nothing when a counter holds no number the window draws.
    std::optional<int> black_count;
    std::optional<int> white_count;
    // "-" without a banner, the banner's text, or "?" when it cannot be read or the picture was rejected.
    std::string banner = "?";
    // In words for the user: what disagrees, or why the picture was rejected; empty when exact.
    std::string detail;

    static std::array<std::array<char, 8>, 8> unknown_cells();
};

// Reads a picture of the window exactly: never guesses, and says `exact` only when the board, the
// two counts, the turn indicators and any banner were all read and agree.
WindowReading read_window(const Picture& picture, const WindowLooks& looks);

} // namespace boardmime
