#pragma once

#include "commands/program.h"

#include <cstdint>

namespace boardmime {

// The start-up sequence, run when the window is created, on "Reload Last" and after
// "Clear 1st 4": read the panel colour, set the pen width, recount the picture shown, tidy the
// temporaries of killed writes in the folder, then reload the last snapshot.
void start_up(Program& program);

// Start-up without the reload: the panel colour, the pen width and the recount of the picture shown.
void start_up_without_reload(Board& board);

// Searches the series and shows its last snapshot, when there is one. With none, the picture
// stays and shows no snapshot. A snapshot that cannot be loaded throws as show_snapshot does.
void reload_last_snapshot(Program& program);

// Shows snapshot `number` of the series: the picture loaded from it, recounted, with the turn it
// shows. The one way a snapshot reaches the screen (start-up, reload and the series walk), with
// one failure contract: the series' number moves to `number`, so that the next save or step goes
// on past it, and a snapshot that cannot be loaded throws UserError naming it and changes
// nothing else: neither the picture nor which snapshot is shown.
void show_snapshot(Program& program, std::int32_t number);

} // namespace boardmime
