#pragma once

#include "commands/program.h"

namespace boardmime {

// The start-up sequence, run when the window is created, on "Reload Last" and after
// "Clear 1st 4": read the panel colour, set the pen width, recount the picture shown, tidy the
// temporaries of killed writes in the folder, then reload the last snapshot.
void start_up(Program& program);

// Start-up without the reload: the panel colour, the pen width and the recount of the picture shown.
void start_up_without_reload(Board& board);

// Finds the last snapshot of the series and, when there is one, loads it as the board picture,
// recounts and sets the turn from it. A snapshot that cannot be loaded throws with the number kept.
void reload_last_snapshot(Program& program);

} // namespace boardmime
