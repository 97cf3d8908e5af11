#pragma once

#include "board/program_state.h"

namespace boardmime {

// The part of start-up that acts on the program's state, run when the window is created, on
// "Reload Last" and after "Clear 1st 4": read the panel colour, set the pen width, recount the
// picture shown, then reload the last snapshot.
void run_start_up(ProgramState& state);

// Start-up without the reload: the panel colour, the pen width and the recount of the picture shown.
void start_up_without_reload(ProgramState& state);

} // namespace boardmime
