#pragma once

#include "board/find_window.h"
#include "board/read_window.h"
#include "board/window_looks.h"
#include "picture/picture.h"

namespace boardmime {

// Reads the window where find_window found it, stretched and perhaps re-encoded: each cell,
// counter, turn indicator and the banner is compared with each look it can have, stretched alike,
// and takes the look nearest it when that look is clearly nearest. `exact` when every sign was
// read so and they agree; `warned` when they agree but a sign's nearest look was only a little
// nearer than the next (the detail names each with its margin); `inconsistent` when a sign is
// near no look or the signs disagree.
WindowReading read_placed_window(const Picture& picture, const WindowLooks& looks, const FoundWindow& found);

// How near a look must be, and how much nearer than the next, for the reading to take it (root
// mean square differences of a channel, against the place's own difference from the screenshot).
struct Tolerance {
    // A look is near enough when its difference is at most this many times the place's, plus the
    // allowance: a pointer over a cell adds to it, JPEG adds to everything.
    double times_place = 3.0;
    double allowance = 8.0;
    // Clearly nearest: the next look's difference at least this many times the nearest's, plus
    // the allowance; below `warn_ratio` times it is read with a warning.
    double least_ratio = 1.5;
    double warn_ratio = 3.0;
};

} // namespace boardmime
