#include "files/start_up.h"

#include "assets/builtin_pictures.h"
#include "board/recount.h"
#include "files/snapshots.h"

namespace boardmime {

void run_start_up(ProgramState& state)
{
    state.panel_colour = builtin_pictures().image5.pixel(1, 1);
    state.board.set_pen_width(1);
    recount(state.board, state.panel_colour, state.board_state);
    reload_last_snapshot(state);
}

} // namespace boardmime
