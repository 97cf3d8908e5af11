#pragma once

#include "board/board_state.h"
#include "board/window_looks.h"
#include "picture/picture.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace boardmime {

enum class Verdict {
    exact,        // every sign read exactly and all of them agree
    warned,       // every sign read and all agree, but some only a little nearer their look than another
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

// The checks of a reading whose signs were read: the drawn counts against the discs in sight
// (`hidden` cells under a banner; `cells_known` when every cell in sight was read) and the
// banner's text against the counts. Each disagreement is added to `problems` in words.
void check_signs(const WindowReading& reading, int hidden, bool cells_known, std::vector<std::string>& problems);

// A cell's name, "c4", and a list of names in words: "c4", "c4 and d5", "c4, d5, e6 and 3 more".
std::string square(int column, int row);
std::string list_of(const std::vector<std::string>& names);

} // namespace boardmime
