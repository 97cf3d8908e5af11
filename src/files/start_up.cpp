/*
 * Reads the panel colour from a built-in picture before the recount that takes it, sets a pen
 * width of one, and in the full start-up then reloads the last snapshot.
 */
#include "files/start_up.h"

#include "assets/builtin_pictures.h"
#include "board/recount.h"
#include "files/snapshots.h"

namespace boardmime {

void start_up_without_reload(ProgramState& state)
{
    state.panel_colour = builtin_pictures().image5.pixel(1, 1);
    state.board.set_pen_width(1);
    recount(state.board, state.panel_colour, state.board_state);
}

void run_start_up(ProgramState& state)
{
    start_up_without_reload(state);
    reload_last_snapshot(state);
}

} // namespace boardmime
