#include "commands/start_up.h"

#include "board/recount.h"
#include "board/turn.h"
#include "files/picture_file.h"

#include <utility>

namespace boardmime {

void start_up_without_reload(Board& board)
{
    board.panel_colour = builtin_panel_colour();
    board.picture.set_pen_width(1);
    recount(board);
}

void show_snapshot(Program& program, std::int32_t number)
{
    // Built beside the board and swapped in whole, so that nothing changes unless all of it worked.
    Board shown = program.board;
    shown.picture = load_picture(program.series.folder / snapshot_name(number));
    recount(shown);
    set_turn(shown, probe_turn(shown.picture));
    shown.shown = {number, false};
    program.board = std::move(shown);
}

void reload_last_snapshot(Program& program)
{
    const std::int32_t last = search_series(program.series);
    if (last > 0)
        show_snapshot(program, last);
    else
        program.board.shown.number = 0;
}

void start_up(Program& program)
{
    start_up_without_reload(program.board);
    reload_last_snapshot(program);
}

} // namespace boardmime
