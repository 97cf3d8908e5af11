#pragma once

#include <functional>
#include <string>

namespace boardmime {

// The two sides of the reading goal, each reading and replaying (no pictures) the same 2 000
// random complete games: a WTHOR year, its score bytes checked, and the same games as a plain
// move-list file, a game a line. Both go through the input reader that boardmime-render uses.
struct ReadingSides {
    std::function<void()> wthor;
    std::function<void()> move_list;
    // Nonzero when the two sides did not see the same games and positions.
    std::function<std::string()> check;
};

ReadingSides reading_sides();

} // namespace boardmime
